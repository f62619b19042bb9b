#pragma once

class QWidget;

namespace vx {

// Asks the window manager for a title bar without buttons: the window can be
// moved by its title, but not closed, minimised or maximised from its frame.
// Call it once the native window exists and before it is mapped (showEvent).
void titleBarWithoutButtons(QWidget* window);

} // namespace vx
