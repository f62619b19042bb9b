#pragma once

#include <QString>

namespace vx::backup {

// A byte count or size as the main window's figures show it: fixed notation
// with "." as the decimal mark and no grouping, right-aligned to `width`
// (wider values are not cut).
QString SizeText(int width, int decimals, double value);

} // namespace vx::backup
