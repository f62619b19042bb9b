/*
 * Windows side of hostio. Facts come from QFileInfo, and files are changed through wide Win32
 * calls and the CRT's _wsopen_s, with each result given as a Windows error number (0 on success).
 * No folder handle is ever made, so every handle-taking function falls back to its path form. sys
 * gives descriptor-level create, read, write and close. FolderLock holds a lock file that nobody
 * else can open.
 */
#include "common/HostIo.h"

#include "common/host/HostSys.h"

#include "common/IoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace vx::hostio {

namespace {

std::wstring native(const QString& hostPath)
{
    // Win32 calls want backslashes and a wide string.
    return QDir::toNativeSeparators(hostPath).toStdWString();
}

int lastError()
{
    const DWORD e = GetLastError();
    // A failure with no last error still returns non-zero, so callers that test for 0 never take
    // it as success.
    return e ? int(e) : ErrAccessDenied;
}

} // namespace

Stat stat(const QString& hostPath)
{
    Stat s;
    QFileInfo fi(hostPath);
    if (!fi.exists()) {
        // If the parent folder exists, the file is missing; if not, the path is. For example,
        // "C:/A/X" with C:/A present gives file-not-found.
        s.error = QFileInfo(fi.path()).isDir() ? ErrFileNotFound : ErrPathNotFound;
        return s;
    }
    s.ok = true;
    s.isDir = fi.isDir();
    // Read-only means not writable by this process, not just the file's attribute.
    s.readOnly = !fi.isWritable();
    s.size = fi.size();
    // Times are only millisecond-precise; the nanosecond part below that is always zero.
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    return s;
}

FolderHandle openFolder(const QString&)
{
    // A null handle makes statIn, statOf, listViews and canOpenIn use paths.
    return {};
}

Stat statIn(const FolderHandle&, const QString& hostFolder, QStringView name)
{
    return stat(hostFolder + QLatin1Char('/') + name.toString());
}

bool list(const QString& hostFolder, const std::function<void(const QString&, EntryKind)>& each)
{
    if (!QFileInfo(hostFolder).isDir())
        return false;
    // Hidden and system entries are listed too.
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Anything that is not a folder is reported as File; EntryKind::Unknown is never given
        // here.
        each(it.fileName(), it.fileInfo().isDir() ? EntryKind::Folder : EntryKind::File);
    }
    return true;
}

Stat statOf(const FolderHandle&, const QString& hostFolder)
{
    return stat(hostFolder);
}

bool listViews(const FolderHandle&, const QString& hostFolder,
               const std::function<void(QStringView, EntryKind)>& each)
{
    return listViews(hostFolder, each);
}

bool listViews(const QString& hostFolder, const std::function<void(QStringView, EntryKind)>& each)
{
    return list(hostFolder, [&](const QString& name, EntryKind kind) { each(name, kind); });
}

int makeFolder(const QString& hostPath)
{
    return CreateDirectoryW(native(hostPath).c_str(), nullptr) ? 0 : lastError();
}

int removeFile(const QString& hostPath)
{
    return DeleteFileW(native(hostPath).c_str()) ? 0 : lastError();
}

int removeFolder(const QString& hostPath)
{
    return RemoveDirectoryW(native(hostPath).c_str()) ? 0 : lastError();
}

int renameReplacing(const QString& from, const QString& to)
{
    // Write-through returns only once the move is on disk.
    return MoveFileExW(native(from).c_str(), native(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

int flushFileSystem(const QString&)
{
    // Each file was flushed as it closed (sys::closeWritten).
    return 0;
}

qint64 freeBytes(const QString& hostFolder)
{
    QStorageInfo info(hostFolder);
    // An unknown volume reads as no free space.
    return info.isValid() ? info.bytesAvailable() : 0;
}

bool canOpen(const QString& hostPath, bool readWrite)
{
    int fd = -1;
    // The probe shares everything, so it does not block other openers.
    if (_wsopen_s(&fd, native(hostPath).c_str(), (readWrite ? _O_RDWR : _O_RDONLY) | _O_BINARY,
                  _SH_DENYNO, 0)
        != 0)
        return false;
    _close(fd);
    return true;
}

bool canOpenIn(const FolderHandle&, const QString& hostFolder, QStringView name, bool readWrite)
{
    return canOpen(hostFolder + QLatin1Char('/') + name.toString(), readWrite);
}

void ignoreFileSizeSignal() {}

namespace sys {

int createExclusive(const QString& hostPath, int* fd, bool)
{
    // Shared with nobody while it is written: a clean-up cannot delete it.
    const errno_t e = _wsopen_s(fd, native(hostPath).c_str(),
                                _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (e != 0)
        return e == EEXIST ? int(ErrFileExists) : winErrorFromErrno(e);
    return 0;
}

qint64 writeSome(int fd, const char* data, qint64 count)
{
    // Counts above 1 << 30 are cut so they fit _write's unsigned count; the caller sees a short
    // write.
    return _write(fd, data, unsigned(std::min<qint64>(count, 1 << 30)));
}

int closeFile(int fd)
{
    return _close(fd) == 0 ? 0 : winErrorFromErrno(errno);
}

int openRead(const QString& hostPath, int* fd)
{
    const errno_t e = _wsopen_s(fd, native(hostPath).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT,
                                _SH_DENYNO, 0);
    return e == 0 ? 0 : winErrorFromErrno(e);
}

qint64 readSome(int fd, char* data, qint64 count)
{
    return _read(fd, data, unsigned(std::min<qint64>(count, 1 << 30)));
}

// Flushing a whole volume takes an administrator, so each written file is
// flushed before it is renamed into place.
int closeWritten(int fd)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    // If the flush fails, the descriptor is still closed, and the flush error is returned instead
    // of the close result.
    if (h != INVALID_HANDLE_VALUE && !FlushFileBuffers(h)) {
        const int e = lastError();
        _close(fd);
        return e;
    }
    return closeFile(fd);
}

int hardLink(const QString& existing, const QString& newHost)
{
    // CreateHardLinkW takes the new name first.
    if (CreateHardLinkW(native(newHost).c_str(), native(existing).c_str(), nullptr))
        return 0;
    const int e = lastError();
    return e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? int(ErrFileExists) : e;
}

void removePath(const QString& hostPath)
{
    // Failures are ignored.
    DeleteFileW(native(hostPath).c_str());
}

int processId()
{
    return _getpid();
}

} // namespace sys

bool removeLeftoverTemp(const QString& hostPath)
{
    // A file being written is open without delete sharing: the delete fails.
    return DeleteFileW(native(hostPath).c_str()) != 0;
}

FolderLock::~FolderLock()
{
    unlock();
}

bool FolderLock::tryLock(const QString& hostFolder, bool* busy)
{
    unlock();
    *busy = false;
    // A lock file shared with nobody and deleted when its last handle closes,
    // also when the process is killed.
    m_lockFile = hostFolder + QStringLiteral("/vaultix.lck");
    int fd = -1;
    // _SH_DENYRW makes a second locker fail with EACCES. _O_TEMPORARY deletes the file when the
    // last handle closes.
    const errno_t e = _wsopen_s(&fd, native(m_lockFile).c_str(),
                                _O_RDWR | _O_CREAT | _O_TEMPORARY | _O_NOINHERIT, _SH_DENYRW,
                                _S_IREAD | _S_IWRITE);
    if (e != 0) {
        *busy = e == EACCES && QFileInfo(hostFolder).isDir();
        return false;
    }
    m_fd = fd;
    return true;
}

void FolderLock::unlock()
{
    // Closing deletes the lock file; calling unlock again does nothing.
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
}

} // namespace vx::hostio
