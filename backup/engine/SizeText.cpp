#include "backup/engine/SizeText.h"

#include "common/DFuggvenyek.h"

#include <algorithm>

namespace vx::backup {

QString SizeText(int width, int decimals, double value)
{
    // Fixed notation in the C locale: "." as decimal mark, no grouping.
    return PadLeft(QString::number(value, 'f', std::clamp(decimals, 0, 18)), width);
}

} // namespace vx::backup
