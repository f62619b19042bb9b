#pragma once

#include <functional>

class QWidget;

namespace vx {

// The general error box of both programs: runs an action and, when it ends
// with an error of any kind, shows the error's text in a modal error box.
// Nothing is thrown on into Qt's event loop; the window stays usable and what
// the action did so far stays done. Returns whether the action completed.
bool runWithErrorBox(QWidget* parent, const std::function<void()>& action);

// Shows the error in flight; call it only inside a catch block.
void showCurrentError(QWidget* parent);

} // namespace vx
