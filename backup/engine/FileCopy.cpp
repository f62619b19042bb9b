#include "FileCopy.h"

#include "BackupUi.h"
#include "FileSystem.h"
#include "IoError.h"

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

// The Part-given block of 2048 bytes is how finely the bar moves, not how the
// data move: big blocks keep a backup as fast as a plain copy, and the bar
// still gets every position it would have got.
constexpr qint64 kChunk = 8 * 1024 * 1024;

class TempFile
{
public:
    explicit TempFile(FileSystem& fs) : m_fs(fs) {}
    ~TempFile()
    {
        if (!m_committed && !m_host.isEmpty()) {
            m_file.close();
            QFile::remove(m_host);
            m_fs.noteChanged(m_host);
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
        m_fs.noteChanged(host);
        return true;
    }
    QFile& file() { return m_file; }
    void committed() { m_committed = true; }

private:
    FileSystem& m_fs;
    QFile m_file;
    QString m_host;
    bool m_committed = false;
};

} // namespace

bool copyThroughTemp(FileSystem& fs, BackupUi& ui, const QString& source, const QString& target,
                     qint64 size)
{
    QFile in(fs.hostPath(source));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;

    const QString tempText = target + QStringLiteral(".vxtmp");
    const QString tempHost = fs.hostPath(tempText);
    TempFile temp(fs);
    if (tempHost.isEmpty() || !temp.create(tempHost))
        throw IoError(errno ? winErrorFromErrno(errno) : ErrPathNotFound, target);

    ui.setCsik(0, 100);
    qint64 total = 0;
    int shown = 0;
    std::vector<char> buffer;
    while (total < size) {
        const qint64 want = std::min(kChunk, size - total);
        qint64 n = -1;
#ifdef Q_OS_LINUX
        n = ::copy_file_range(in.handle(), nullptr, temp.file().handle(), nullptr, size_t(want), 0);
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            n = -2;
        else if (n < 0)
            throw IoError(winErrorFromErrno(errno), errno == EBADF ? source : target);
#endif
        if (n == -1 || n == -2) {
            if (buffer.empty())
                buffer.resize(size_t(std::min(kChunk, size)));
            n = in.read(buffer.data(), want);
            if (n < 0)
                throw IoError(ErrGeneral, source, in.errorString());
            if (n > 0) {
                errno = 0;
                if (temp.file().write(buffer.data(), n) != n)
                    throw IoError(errno ? winErrorFromErrno(errno) : ErrDiskFull, target);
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
    if (!temp.file().flush())
        throw IoError(ErrDiskFull, target);
    temp.file().close();

    int err = 0;
    if (!fs.rename(tempText, target, &err))
        throw IoError(err, target);
    temp.committed();
    ui.setCsik(0, 100);
    return true;
}

} // namespace vx::backup
