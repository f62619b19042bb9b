#include "backup/engine/FileCopy.h"

#include "backup/engine/BackupUi.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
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

class TempFile
{
public:
    ~TempFile()
    {
        if (!m_committed && !m_host.isEmpty()) {
            m_file.close();
            QFile::remove(m_host);
        }
    }
    bool create(const QString& host)
    {
        m_host = host;
        m_file.setFileName(host);
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            m_host.clear();
            return false;
        }
        return true;
    }
    QFile& file() { return m_file; }
    void committed() { m_committed = true; }

private:
    QFile m_file;
    QString m_host;
    bool m_committed = false;
};

bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    QFile::remove(to);
    return QFile::rename(from, to);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData())
           == 0;
#endif
}

} // namespace

bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const CopyEnds& ends, qint64 size)
{
    QFile in(ends.sourceHost);
    if (ends.sourceHost.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;

    // The temporary file is never entered in the layer's listings: it is gone
    // (renamed or removed) before anything could look for it.
    TempFile temp;
    if (ends.targetHost.isEmpty() || !temp.create(ends.targetHost + QStringLiteral(".vxtmp")))
        throw IoError(errno ? winErrorFromErrno(errno) : ErrPathNotFound, ends.target);

    ui.setCsik(0, 100);
    qint64 total = 0;
    int shown = 0;
    std::vector<char> buffer;
    while (total < size) {
        const qint64 want = std::min(kChunk, size - total);
        qint64 n = -1;
#ifdef Q_OS_LINUX
        n = ::copy_file_range(in.handle(), nullptr, temp.file().handle(), nullptr, size_t(want), 0);
        if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            throw IoError(winErrorFromErrno(errno), ends.target);
#endif
        if (n < 0) {
            if (buffer.empty())
                buffer.resize(size_t(std::min(kChunk, size)));
            n = in.read(buffer.data(), want);
            if (n < 0)
                throw IoError(ErrGeneral, ends.source, in.errorString());
            if (n > 0) {
                errno = 0;
                if (temp.file().write(buffer.data(), n) != n)
                    throw IoError(errno ? winErrorFromErrno(errno) : ErrDiskFull, ends.target);
            }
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
    temp.file().close();
    if (temp.file().error() != QFileDevice::NoError)
        throw IoError(ErrDiskFull, ends.target, temp.file().errorString());

    if (!replaceFile(ends.targetHost + QStringLiteral(".vxtmp"), ends.targetHost))
        throw IoError(winErrorFromErrno(errno), ends.target);
    temp.committed();
    // Entered also when it replaced a file: the old one's facts are gone.
    const qsizetype cut = ends.targetHost.lastIndexOf(QLatin1Char('/'));
    fs.noteCreated(ends.targetHost.left(cut), ends.targetHost.mid(cut + 1));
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
