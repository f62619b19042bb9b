#pragma once

#include <QtGlobal>

namespace vx {

// On Windows the programs belong to the GUI subsystem and start without a
// console window. Started from a console (a command prompt, a scheduled
// task's script), a program takes its parent's, so that what it prints shows
// there; output already sent to a file or a pipe stays where it goes.
// Elsewhere there is nothing to do.
#ifdef Q_OS_WIN
void attachParentConsole();
#else
inline void attachParentConsole() {}
#endif

} // namespace vx
