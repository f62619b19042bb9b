#pragma once

#include <QString>

// The few calls of the host that differ per platform under the shared parts
// of the host I/O (common/HostIo.cpp). Errors are Windows error numbers.
namespace vx::hostio::sys {

// Creates a new file for writing, held for this writer alone when guarded;
// ErrFileExists when the name is taken.
int createExclusive(const QString& hostPath, int* fd, bool guarded);
// Bytes written, or -1 with errno set (0 sets ENOSPC).
qint64 writeSome(int fd, const char* data, qint64 count);
int closeFile(int fd);
// Opens an existing file for reading; 0 or the error.
int openRead(const QString& hostPath, int* fd);
// Bytes read (0 at the end), or -1 with errno set.
qint64 readSome(int fd, char* data, qint64 count);
// Closes a file that was written, after it has reached the disk where the
// platform flushes file by file; 0 or the error.
int closeWritten(int fd);
// A hard link; ErrFileExists when newHost is taken.
int hardLink(const QString& existing, const QString& newHost);
void removePath(const QString& hostPath);
int processId();

} // namespace vx::hostio::sys
