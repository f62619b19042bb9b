#pragma once

class QFile;

namespace vx {

// An advisory lock between the workstations that share a work folder, held on
// one byte far beyond any data: a file server that enforces byte-range locks
// (as Windows does, and Samba for its Windows clients) then never refuses a
// read or write of a program that does not lock. POSIX record locks on Linux
// (carried to the server by Samba and NFS), LockFileEx on Windows. Waits until
// the lock is free. A file system without locks gives an unlocked span, as
// before locking existed; other failures return false with a Windows error
// number in *error.
bool lockFile(QFile& file, int* error);
void unlockFile(QFile& file);

} // namespace vx
