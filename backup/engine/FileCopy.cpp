#include "backup/engine/FileCopy.h"

#include "backup/engine/BackupUi.h"
#include "backup/engine/Checksum.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace vx::backup {

bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const CopyEnds& ends, qint64 size,
                     CopyOutcome* outcome)
{
    hostio::ReadFile in;
    if (ends.sourceHost.isEmpty() || in.open(ends.sourceHost) != 0)
        return false;
    if (ends.targetHost.isEmpty())
        throw IoError(ErrPathNotFound, ends.target);

    // The temporary file is never entered in the layer's listings: it is gone
    // (renamed or removed) before anything could look for it.
    TempWrite temp(fs, ends.target, ends.targetHost, ends.heldFolder);

    // The 2048-byte block the users know is how finely the bar moves, not how
    // the data move.
    ui.setCsik(0, 100);
    Checksum sum;
    char* buffer = copyBuffer();
    qint64 total = 0;
    int shown = 0;
    while (total < size) {
        const qint64 n = in.read(buffer, std::min(kCopyBlock, size - total));
        if (n < 0)
            throw IoError(winErrorFromErrno(errno), ends.source).withHostError(errno);
        if (n == 0)
            break; // the source shrank while it was copied
        sum.add(buffer, n);
        temp.write(buffer, n);
        total += n;
        const int pos = int(std::lround(double(total) / double(size) * 100.0));
        if (pos != shown) {
            shown = pos;
            ui.setCsik(pos, 100);
        }
    }
    in.close();
    temp.commit();
    ui.setCsik(0, 100);
    if (outcome) {
        outcome->written = total;
        outcome->hex = sum.hex();
    }
    return true;
}

bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const QString& source, const QString& target,
                     qint64 size)
{
    CopyEnds ends;
    ends.source = source;
    ends.target = target;
    fs.locate(source, &ends.sourceHost);
    ends.targetExists = fs.locate(target, &ends.targetHost).exists;
    return copyThroughTemp(fs, ui, ends, size);
}

} // namespace vx::backup
