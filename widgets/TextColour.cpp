/*
 * Copies the widget's palette, changes only its WindowText role, then sets it back.
 */
#include "widgets/TextColour.h"

#include <QPalette>
#include <QWidget>

namespace vx {

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace vx
