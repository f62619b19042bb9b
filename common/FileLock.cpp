/*
 * Takes and frees one exclusive byte-range lock at kLockOffset. On Windows this goes through
 * LockFileEx and elsewhere through fcntl record locks; both wait until the byte is free.
 */
#include "common/FileLock.h"

#include "common/IoError.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vx {

namespace {
// Files of fixed-size records stay far below 2 GiB; 32-bit offsets keep old
// file servers happy.
constexpr qint64 kLockOffset = 0x7FFFFF00;
} // namespace

#ifdef Q_OS_WIN

namespace {
HANDLE nativeHandle(QFile& file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}
OVERLAPPED lockPlace()
{
    OVERLAPPED ov{};
    // The offset is split into its low and high 32-bit halves; for this value the high half is 0.
    ov.Offset = DWORD(kLockOffset & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(kLockOffset >> 32);
    return ov;
}
} // namespace

bool lockFile(QFile& file, int* error)
{
    // Buffered data is written out before the lock changes, so what was written under the lock is
    // in the file before another workstation can take it.
    file.flush();
    OVERLAPPED ov = lockPlace();
    if (LockFileEx(nativeHandle(file), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov))
        return true;
    const DWORD err = GetLastError();
    // These two codes mean the file system has no locks, and the caller goes on unlocked.
    if (err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION)
        return true;
    if (error)
        *error = int(err);
    return false;
}

void unlockFile(QFile& file)
{
    file.flush();
    OVERLAPPED ov = lockPlace();
    UnlockFileEx(nativeHandle(file), 0, 1, 0, &ov);
}

#else

namespace {
int setLock(int fd, short type, bool wait)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    int rc;
    // A wait cut short by a signal is tried again. The result is 0, or the errno of the failure.
    do
        rc = fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl);
    while (rc == -1 && errno == EINTR);
    return rc == -1 ? errno : 0;
}
} // namespace

bool lockFile(QFile& file, int* error)
{
    file.flush();
    const int err = setLock(file.handle(), F_WRLCK, true);
    // A file system without locks reads as success; any other errno is turned into a Windows error
    // number.
    if (err == 0 || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS)
        return true;
    if (error)
        *error = winErrorFromErrno(err);
    return false;
}

void unlockFile(QFile& file)
{
    file.flush();
    setLock(file.handle(), F_UNLCK, false);
}

#endif

} // namespace vx
