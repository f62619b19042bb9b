/*
 * Makes the backup tool's main window a window to accessibility tools, and ties labels to
 * controls. The factory is installed at most once, on the first call, and answers only for TFoform
 * objects.
 */
#include "backup/ui/AccessibleNames.h"

#include "backup/ui/FoformUnit.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>

namespace vx::backup {

namespace {

QAccessibleInterface* mainWindowInterface(const QString& /*className*/, QObject* object)
{
    if (auto* form = qobject_cast<TFoform*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    // Returning null leaves every other object to Qt's own interfaces.
    return nullptr;
}

} // namespace

void labelFor(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    if (qobject_cast<QAbstractItemView*>(control)) {
        // Whitespace runs collapse and each ampersand goes, so "&Napló" names the view "Napló".
        QString text = label->text().simplified();
        text.remove(QLatin1Char('&'));
        control->setAccessibleName(text);
    }
}

void publishMainWindowAsWindow()
{
    // A function-local static runs its initialiser once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&mainWindowInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vx::backup
