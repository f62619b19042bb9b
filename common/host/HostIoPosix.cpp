#include "common/HostIo.h"

#include "common/host/HostSys.h"

#include "common/IoError.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vx::hostio {

namespace {

QByteArray enc(const QString& hostPath)
{
    return QFile::encodeName(hostPath.isEmpty() ? QStringLiteral("/") : hostPath);
}

Stat fromStat(const struct stat& st)
{
    Stat s;
    s.ok = true;
    s.isDir = S_ISDIR(st.st_mode);
    s.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

Stat failed()
{
    Stat s;
    s.error = winErrorFromErrno(errno);
    return s;
}

int result(int rc)
{
    return rc == 0 ? 0 : winErrorFromErrno(errno);
}

} // namespace

Stat stat(const QString& hostPath)
{
    struct stat st;
    if (::stat(enc(hostPath).constData(), &st) != 0)
        return failed();
    return fromStat(st);
}

FolderHandle openFolder(const QString& hostFolder)
{
    const int fd = ::open(enc(hostFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return FolderHandle(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });
}

namespace {

// A name in a host folder as the system takes it. The hot path of a run: an
// ASCII name needs no encoder and no allocation.
class NameBytes
{
public:
    explicit NameBytes(QStringView name)
    {
        const qsizetype n = name.size();
        const char16_t* u = name.utf16();
        bool ascii = n < qsizetype(sizeof m_buf);
        for (qsizetype i = 0; ascii && i < n; ++i) {
            ascii = u[i] > 0 && u[i] < 128;
            m_buf[i] = char(u[i]);
        }
        if (ascii)
            m_buf[n] = 0;
        else
            m_encoded = QFile::encodeName(name.toString());
    }
    const char* data() const { return m_encoded.isNull() ? m_buf : m_encoded.constData(); }

private:
    char m_buf[256];
    QByteArray m_encoded;
};

} // namespace

Stat statIn(const FolderHandle& folder, const QString& hostFolder, QStringView name)
{
    if (!folder)
        return stat(hostFolder + QLatin1Char('/') + name.toString());
    struct stat st;
    if (::fstatat(*folder, NameBytes(name).data(), &st, 0) != 0)
        return failed();
    return fromStat(st);
}

namespace {

// Hands one entry of a folder to `each`, but "." and "..".
void handEntry(const char* n, unsigned char type, const std::function<void(QStringView, EntryKind)>& each)
{
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
        return;
    const EntryKind kind = type == DT_DIR   ? EntryKind::Folder
                           : type == DT_REG ? EntryKind::File
                                            : EntryKind::Unknown;
    // Most names are ASCII: widened here, without a string of their own.
    char16_t wide[sizeof(dirent::d_name)];
    const size_t len = std::strlen(n);
    unsigned char high = 0;
    for (size_t i = 0; i < len && i < std::size(wide); ++i) {
        const auto c = static_cast<unsigned char>(n[i]);
        high |= c;
        wide[i] = char16_t(c);
    }
    if (high < 128 && len <= std::size(wide))
        each(QStringView(wide, qsizetype(len)), kind);
    else
        each(QFile::decodeName(n), kind);
}

// Reads an open folder, then closes it.
bool readFolder(DIR* d, const std::function<void(QStringView, EntryKind)>& each)
{
    if (!d)
        return false;
    while (struct dirent* e = ::readdir(d))
        handEntry(e->d_name, e->d_type, each);
    ::closedir(d);
    return true;
}

#ifdef __linux__
// The same from a descriptor, a buffer of entries at a time: a run reads
// hundreds of folders, and the directory stream would ask the descriptor's
// facts and flags again and lock itself for every entry.
bool readFolderFd(int fd, const std::function<void(QStringView, EntryKind)>& each)
{
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
            handEntry(e->d_name, e->d_type, each);
            at += e->d_reclen;
        }
    }
    ::close(fd);
    return true;
}
#endif

} // namespace

bool listViews(const QString& hostFolder, const std::function<void(QStringView, EntryKind)>& each)
{
    return readFolder(::opendir(enc(hostFolder).constData()), each);
}

bool listViews(const FolderHandle& folder, const QString& hostFolder,
               const std::function<void(QStringView, EntryKind)>& each)
{
    if (!folder)
        return listViews(hostFolder, each);
    // The held folder is opened for the reading by "." alone.
    const int fd = ::openat(*folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
#ifdef __linux__
    return readFolderFd(fd, each);
#else
    DIR* d = ::fdopendir(fd);
    if (!d)
        ::close(fd);
    return readFolder(d, each);
#endif
}

Stat statOf(const FolderHandle& folder, const QString& hostFolder)
{
    if (!folder)
        return stat(hostFolder);
    struct stat st;
    if (::fstat(*folder, &st) != 0)
        return failed();
    return fromStat(st);
}

bool list(const QString& hostFolder, const std::function<void(const QString&, EntryKind)>& each)
{
    return listViews(hostFolder, [&](QStringView name, EntryKind kind) {
        each(name.toString(), kind);
    });
}

int makeFolder(const QString& hostPath)
{
    return result(::mkdir(enc(hostPath).constData(), 0777));
}

int removeFile(const QString& hostPath)
{
    return result(::unlink(enc(hostPath).constData()));
}

int removeFolder(const QString& hostPath)
{
    return result(::rmdir(enc(hostPath).constData()));
}

int renameReplacing(const QString& from, const QString& to)
{
    return result(::rename(enc(from).constData(), enc(to).constData()));
}

int flushFileSystem(const QString& hostFolder)
{
    const int fd = ::open(enc(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return winErrorFromErrno(errno);
    // syncfs also reports a write-back that failed since the folder was opened
    // by anyone: a disk that lost data says so here.
    const int rc = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    return rc == 0 ? 0 : winErrorFromErrno(err);
}

qint64 freeBytes(const QString& hostFolder)
{
    struct statvfs v;
    if (::statvfs(enc(hostFolder).constData(), &v) != 0)
        return 0;
    return qint64(v.f_bavail) * qint64(v.f_frsize);
}

bool canOpen(const QString& hostPath, bool readWrite)
{
    const int fd = ::open(enc(hostPath).constData(), (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool canOpenIn(const FolderHandle& folder, const QString& hostFolder, QStringView name,
               bool readWrite)
{
    if (!folder)
        return canOpen(hostFolder + QLatin1Char('/') + name.toString(), readWrite);
    const int fd =
        ::openat(*folder, NameBytes(name).data(), (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace sys {

int createExclusive(const QString& hostPath, int* fd, bool guarded)
{
    *fd = ::open(enc(hostPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (*fd < 0)
        return errno == EEXIST ? int(ErrFileExists) : winErrorFromErrno(errno);
    // Taken before anything is written; a clean-up that finds the file in the
    // moment between leaves it to the writer's rename to fail.
    if (guarded)
        ::flock(*fd, LOCK_EX | LOCK_NB);
    return 0;
}

qint64 writeSome(int fd, const char* data, qint64 count)
{
    qint64 n;
    do
        n = ::write(fd, data, size_t(count));
    while (n < 0 && errno == EINTR);
    if (n == 0)
        errno = ENOSPC;
    return n;
}

int closeFile(int fd)
{
    return result(::close(fd));
}

int openRead(const QString& hostPath, int* fd)
{
    *fd = ::open(enc(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    return *fd < 0 ? winErrorFromErrno(errno) : 0;
}

qint64 readSome(int fd, char* data, qint64 count)
{
    qint64 n;
    do
        n = ::read(fd, data, size_t(count));
    while (n < 0 && errno == EINTR);
    return n;
}

// The file system is flushed once when a run ends (flushFileSystem).
int closeWritten(int fd)
{
    return closeFile(fd);
}

int hardLink(const QString& existing, const QString& newHost)
{
    if (::link(enc(existing).constData(), enc(newHost).constData()) == 0)
        return 0;
    return errno == EEXIST ? int(ErrFileExists) : winErrorFromErrno(errno);
}

void removePath(const QString& hostPath)
{
    ::unlink(enc(hostPath).constData());
}

int processId()
{
    return int(::getpid());
}

} // namespace sys

bool removeLeftoverTemp(const QString& hostPath)
{
    const QByteArray path = enc(hostPath);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

FolderLock::~FolderLock()
{
    unlock();
}

bool FolderLock::tryLock(const QString& hostFolder, bool* busy)
{
    unlock();
    *busy = false;
    // The folder itself is locked: no lock file is left in the backup, and
    // the lock goes with the process however it ends.
    const int fd = ::open(enc(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *busy = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FolderLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace vx::hostio
