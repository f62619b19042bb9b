#pragma once

class QWidget;

namespace vx {

// Asks the window manager for a title bar without buttons: the window can be
// moved by its title, but not closed, minimised, maximised or resized from its
// frame. Call it once the native window exists and before it is mapped
// (showEvent). A window manager that keeps a close button whatever a window
// asks (Openbox) closes the dialog as Esc does, so the dialog's cancel must
// be safe.
void titleBarWithoutButtons(QWidget* window);

} // namespace vx
