/*
 * Runs an action inside a catch-all and reports any exception through the shared critical message
 * box, using the exception's error text.
 */
#include "widgets/ErrorBox.h"

#include "common/ErrorText.h"
#include "widgets/MsgBox.h"

namespace vx {

bool runWithErrorBox(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        showCurrentError(parent);
    }
    return false;
}

void showCurrentError(QWidget* parent)
{
    MsgBox::critical(parent, errorText(std::current_exception()));
}

} // namespace vx
