#pragma once

#include <QString>

// The few calls of the host that differ per platform under the shared parts
// of the host I/O (common/HostIo.cpp). Errors are Windows error numbers.
namespace vx::hostio::sys {

// Creates a new file for writing, held for this writer alone; ErrFileExists
// when the name is taken.
int createExclusive(const QString& hostPath, int* fd);
// Bytes written, or -1 with errno set (0 sets ENOSPC).
qint64 writeSome(int fd, const char* data, qint64 count);
int closeFile(int fd);
void removePath(const QString& hostPath);
int processId();

} // namespace vx::hostio::sys
