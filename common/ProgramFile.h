#pragma once

#include <QString>

namespace vx {

// The host folder of the running program file, known before any Qt
// application object exists.
QString programFileFolder(const char* argv0);

} // namespace vx
