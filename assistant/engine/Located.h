#pragma once

#include <QString>

namespace vx::assistant {

// A record as it lies now in its file: the record and its number there. A
// number alone names no record for long: the workstations of an office share
// the files, and a delete on one of them moves the later records down.
template <class Rec> struct Located
{
    Rec record;
    qint64 pozicio = -1;
};

// Added to the message of a record that left its file while a window showed
// it: the change made to it was not written anywhere.
inline const QString kNemRogzitve = QStringLiteral("A módosítást nem rögzítettem.");

} // namespace vx::assistant
