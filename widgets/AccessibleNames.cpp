/*
 * Ties labels to the controls they name, and registers widget classes that accessibility should
 * report as windows. The first call to publishMainWindowAsWindow installs one factory for the
 * whole process and adds the class to a shared list. The factory then checks the class of each
 * object it is asked about against that list.
 */
#include "widgets/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <QList>

namespace vx {

namespace {

// The classes published as windows; the factory is a plain function, so it
// finds them here.
QList<const QMetaObject*>& windowClasses()
{
    static QList<const QMetaObject*> classes;
    return classes;
}

// Returns null for an object that is not a widget or that derives from no listed class, which
// leaves it to the other factories and to Qt's default interfaces.
QAccessibleInterface* mainWindowInterface(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    for (const QMetaObject* windowClass : windowClasses()) {
        if (object->metaObject()->inherits(windowClass))
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void labelFor(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    if (qobject_cast<QAbstractItemView*>(control)) {
        QString text = label->text().simplified();
        // Mnemonic markers are dropped, so "&Name" is read as "Name".
        text.remove(QLatin1Char('&'));
        control->setAccessibleName(text);
    }
}

void publishMainWindowAsWindow(const QMetaObject& windowClass)
{
    // The static initializer runs only once, so repeated calls never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&mainWindowInterface);
        return true;
    }();
    Q_UNUSED(installed);
    if (!windowClasses().contains(&windowClass))
        windowClasses().append(&windowClass);
}

} // namespace vx
