/*
 * Moves focus to the next field on Enter, and to the previous one with Shift, inside one dialog.
 * install() attaches one filter, owned by the dialog, to every focusable non-button child that
 * exists at that moment. eventFilter() then walks the focus chain from the watched field.
 */
#include "assistant/ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

namespace vx::assistant {

EnterNavigation::EnterNavigation(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

void EnterNavigation::install(QWidget* dialog)
{
    auto* filter = new EnterNavigation(dialog);
    const QList<QWidget*> fields = dialog->findChildren<QWidget*>();
    for (QWidget* w : fields) {
        // Buttons get no filter, so Enter still presses them.
        if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QAbstractButton*>(w))
            w->installEventFilter(filter);
    }
}

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // An open drop-down takes Enter as the choice of its item.
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view()->isVisible())
        return false;
    const bool back = key->modifiers() & Qt::ShiftModifier;
    QWidget* field = qobject_cast<QWidget*>(watched);
    QWidget* next = back ? field->previousInFocusChain() : field->nextInFocusChain();
    // Skips widgets that take no Tab focus, are disabled or hidden, or lie outside the dialog;
    // coming back round to the field ends the walk.
    while (next && next != field
           && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible()
               || !m_dialog->isAncestorOf(next)))
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    if (next && next != field)
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // Enter is consumed even when no other field qualifies.
    return true;
}

} // namespace vx::assistant
