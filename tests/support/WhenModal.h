#pragma once

#include <QWidget>

#include <functional>

namespace vx::test {

// Runs action once the dialog is up as the modal window, so that exec() on it
// returns instead of waiting for a user.
void whenModal(QWidget* dialog, std::function<void()> action);

} // namespace vx::test
