#pragma once

#include <QFont>

namespace vx {

// The font of the log and the lists whose columns are laid out with blanks.
// The system's fixed font is not always fixed-pitch (some "Mono" fonts have
// wide letters), and the columns would not line up in it.
QFont fixedPitchFont();

} // namespace vx
