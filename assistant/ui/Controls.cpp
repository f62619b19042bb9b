/*
 * Makes push buttons and line edits named from a Latin-1 C string; buttons never auto-default, and
 * edits get the given length cap.
 */
#include "assistant/ui/Controls.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx::assistant {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* namedEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace vx::assistant
