#include "backup/engine/FileCopy.h"

#include "backup/engine/BackupUi.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace vx::backup {

namespace {

// The 2048-byte block the users know is how finely the bar moves, not how the
// data move: big blocks keep a backup as fast as a plain copy, and the bar
// still gets every position it would have got.
constexpr qint64 kChunk = 8 * 1024 * 1024;

} // namespace

bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const CopyEnds& ends, qint64 size)
{
    QFile in(ends.sourceHost);
    if (ends.sourceHost.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    if (ends.targetHost.isEmpty())
        throw IoError(ErrPathNotFound, ends.target);

    // The temporary file is never entered in the layer's listings: it is gone
    // (renamed or removed) before anything could look for it.
    TempWrite temp(fs, ends.target, ends.targetHost);

    ui.setCsik(0, 100);
    qint64 total = 0;
    int shown = 0;
    std::vector<char> buffer;
    while (total < size) {
        const qint64 want = std::min(kChunk, size - total);
        qint64 n = -1;
#ifdef Q_OS_LINUX
        n = ::copy_file_range(in.handle(), nullptr, temp.handle(), nullptr, size_t(want), 0);
        if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            temp.fail(winErrorFromErrno(errno), errno);
#endif
        if (n < 0) {
            if (buffer.empty())
                buffer.resize(size_t(std::min(kChunk, size)));
            n = in.read(buffer.data(), want);
            if (n < 0)
                throw IoError(ErrGeneral, ends.source, in.errorString());
            temp.write(buffer.data(), n);
        }
        if (n == 0)
            break; // the source shrank while it was copied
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
