#pragma once

#include "common/update/UpdateDownload.h"

#include <QList>
#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::backup {

// The backup tool's update download, without its window.

// "inthiba.dta": download attempts without a program file since the last
// one that brought one. A missing or short file counts 0.
qint32 readFailureCounter(FileSystem& fs, const QString& programFolder);
// Rewritten as a one-record file; throws IoError.
void writeFailureCounter(FileSystem& fs, const QString& programFolder, qint32 count);
void removeFailureCounter(FileSystem& fs, const QString& programFolder);

// The dialog marks a newer version when the first nine characters of the
// installed version label are lower than those of the server's.
bool serverLabelNewer(const QString& labelLocal, const QString& labelNet);

// The arguments of the renaming program: Vaultix.ex Vaultix.exe vissza
// Vaultix.exe, then a pair (staged file, its place) per loaded file that
// waits to be swapped in with the program, as host paths.
QStringList renamerArguments(FileSystem& fs, const QList<update::StagedFile>& staged);

// Starts the renaming program "Zelkora.exe" of the own folder, with the own
// folder as working folder and renamerArguments. It waits for the process
// waitPid (this one) to end before it swaps. False when it could not be
// started.
bool startRenamer(FileSystem& fs, const QString& programFolder, qint64 waitPid,
                  const QList<update::StagedFile>& staged);

} // namespace vx::backup
