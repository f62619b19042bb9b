#pragma once

#include "common/WinPath.h"

#include <QByteArray>
#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::backup {

class BackupUi;

// A folder of a copy: its text as the recipes build it (what messages and
// logs show, byte for byte) and the same parsed once, for the look-ups of
// every file in it.
struct CopyFolder
{
    QString text;
    WinPath path;
};

// Where a copy reads and writes: the path texts for messages, the host paths
// for the work (the target's as found, or where it is to be created).
struct CopyEnds
{
    QString source;
    QString sourceHost;
    QString target;
    QString targetHost;
    bool targetExists = false;
    // The target's folder is held for the run (a backup): its temporary file
    // needs no guard of its own.
    bool heldFolder = false;
};

// What a copy wrote: its size and its checksum (Checksum).
struct CopyOutcome
{
    qint64 written = 0;
    QByteArray hex;
};

// Copies the source (of `size` bytes) over the target through a temporary file
// beside the target, renamed into place only when complete, so that a copy
// that fails halfway leaves the old target as it was, and an existing target
// is replaced, never written into (it may be a link shared with an older
// snapshot). The data are read once: each block is checksummed on its way.
// Moves Csik from 0 to 100 and back to 0. Returns false, having written
// nothing, when the source cannot be opened; throws IoError naming the target
// when it cannot be written.
bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const CopyEnds& ends, qint64 size,
                     CopyOutcome* outcome = nullptr);
bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const QString& source, const QString& target,
                     qint64 size);

} // namespace vx::backup
