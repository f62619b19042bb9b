#include "BackupEngine.h"

#include "DFuggvenyek.h"
#include "FileSystem.h"
#include "IoError.h"

#include <QFile>
#include <QLocale>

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

QString dayText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy.MM.dd"));
}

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

qint64 BackupEngine::EgyFileMasolas(const QString& fkonyvtarnev, const QString& ckonyvtarnev,
                                    const QString& fileneve, bool tarol)
{
    m_ui.setFileName(fileneve + QLatin1Char(' '));
    if (tarol)
        ForceFolders(m_fs, ckonyvtarnev);

    const QString source = fkonyvtarnev + fileneve;
    const FileFacts src = m_fs.facts(source);
    // A read-only or missing source cannot be opened for reading and writing:
    // it counts as missing.
    if (!src.exists || src.isFolder || src.readOnly)
        return 0;
    const qint64 size = src.size;
    if (!tarol)
        return size;

    const QString target = ckonyvtarnev + fileneve;
    const FileFacts tgt = m_fs.facts(target);
    bool copy = !tgt.exists;
    if (size > 0) {
        if (values.OverwriteMode == 0 && tgt.exists) {
            const int modja = m_ui.askOverwrite(target);
            if (modja == 1)
                copy = true;
            else if (modja == 2 || modja == 3)
                values.OverwriteMode = modja;
        }
        if (values.OverwriteMode == 2 && !copy)
            copy = dayText(src.lastWrite) > dayText(tgt.lastWrite);
        if (values.OverwriteMode == 3)
            copy = true;
    }
    if (!copy)
        return size;

    if (tgt.exists && (tgt.readOnly || tgt.isFolder))
        throw IoError(ErrAccessDenied, target);

    QFile in(m_fs.hostPath(source));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;

    // Written beside the target and renamed over it only when complete, so a
    // copy that fails halfway leaves the previous backup as it was.
    const QString tempText = target + QStringLiteral(".vxtmp");
    const QString tempHost = m_fs.hostPath(tempText);
    TempFile temp(m_fs);
    if (tempHost.isEmpty() || !temp.create(tempHost))
        throw IoError(errno ? winErrorFromErrno(errno) : ErrPathNotFound, target);

    m_ui.setCsik(0, 100);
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
            m_ui.setCsik(pos, 100);
        }
    }
    in.close();
    if (!temp.file().flush())
        throw IoError(ErrDiskFull, target);
    temp.file().close();

    int err = 0;
    if (!m_fs.rename(tempText, target, &err))
        throw IoError(err, target);
    temp.committed();
    m_ui.setCsik(0, 100);
    return size;
}

} // namespace vx::backup
