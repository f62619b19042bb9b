/*
 * Helpers that create a parented button, line edit or label and set its object name from a Latin-1
 * string. The edit also takes a maximum length, and the button is made not auto-default.
 */
#include "widgets/NamedControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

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

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace vx
