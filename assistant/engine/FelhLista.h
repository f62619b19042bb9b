#pragma once

#include "assistant/engine/KezeloRekord.h"

#include <QString>

namespace vx::assistant {

// One line of the operator list: code, user name, rank and full name in fixed
// columns under the heading "SSz. User név   Státusz Kezelő neve", then the
// record number in brackets, which is how every later action finds the record.
QString FelhListaSor(const KezeloRekord& rec, qint64 recordNumber);

} // namespace vx::assistant
