#pragma once

#include <QString>

#include <functional>
#include <memory>

// The host's file system, one implementation per platform (common/host/).
// Paths here are host paths; errors are Windows error numbers.
namespace vx::hostio {

struct Stat
{
    bool ok = false;
    bool isDir = false;
    bool readOnly = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    int error = 0;
};

Stat stat(const QString& hostPath);

// A folder held open, so that its files' facts are asked by name alone.
using FolderHandle = std::shared_ptr<int>;
FolderHandle openFolder(const QString& hostFolder);
Stat statIn(const FolderHandle& folder, const QString& hostFolder, QStringView name);
// The facts of the held folder itself (asked by its path when none is held).
Stat statOf(const FolderHandle& folder, const QString& hostFolder);

enum class EntryKind { Unknown, File, Folder };
// Calls each for every name but "." and ".."; the kind when the listing tells
// it without a look at the entry. False when the folder cannot be read.
bool list(const QString& hostFolder, const std::function<void(const QString&, EntryKind)>& each);
// The same with each name lent as a view for the call alone: a listing that
// keeps its names in one text of its own makes no string per name.
bool listViews(const QString& hostFolder, const std::function<void(QStringView, EntryKind)>& each);
// The same through the held folder, without walking its path again.
bool listViews(const FolderHandle& folder, const QString& hostFolder,
               const std::function<void(QStringView, EntryKind)>& each);

int makeFolder(const QString& hostPath);      // 0 or the error
int removeFile(const QString& hostPath);      // 0 or the error
int removeFolder(const QString& hostPath);    // 0 or the error
int renameReplacing(const QString& from, const QString& to); // replaces an existing target
// Makes finalHost a second name of the existing file (a hard link); 0 or the
// error. With replace, an existing finalHost is replaced through a link under
// a temporary name and a rename, so that it is never missing meanwhile. File
// systems without links (FAT, exFAT), another drive and a link limit fail.
int linkInto(const QString& existing, const QString& finalHost, bool replace);
// Puts everything written to the file system of hostFolder on the disk; 0 or
// the error (a disk that fails to take the data). Where the platform cannot
// flush a whole file system, each temporary file is flushed as it closes.
int flushFileSystem(const QString& hostFolder);
qint64 freeBytes(const QString& hostFolder);
// Whether the file opens (sharing reading and writing), then closes it again.
bool canOpen(const QString& hostPath, bool readWrite);
// The same for a name in a folder held open, asked by the name alone.
bool canOpenIn(const FolderHandle& folder, const QString& hostFolder, QStringView name,
               bool readWrite);

// Makes a write beyond the process's file-size limit fail with an error
// instead of ending the process.
void ignoreFileSizeSignal();

// A file made under a name of its own beside its final place and held
// exclusively while it is written, so that a clean-up of leftovers by
// another run passes it by.
class TempFile
{
public:
    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates "<finalHost>.<unique>.vxtmp"; 0 or the error. Unguarded, the
    // file is not held against a clean-up by another run: for a writer whose
    // folder is already held for its run (FolderLock), which keeps such a
    // clean-up out anyway.
    int create(const QString& finalHost, bool guarded = true);
    int handle() const { return m_fd; }
    const QString& hostPath() const { return m_host; }
    // 0 or the error of the write; a short write is the error.
    int write(const char* data, qint64 count);
    // Flushes and closes; 0 or the error.
    int close();
    // Removes the file (when it was not renamed away).
    void discard();
    // It was renamed into place: nothing is left to remove.
    void renamed() { m_host.clear(); }

private:
    int m_fd = -1;
    QString m_host;
};

// A file opened for reading alone, sharing reading and writing with other
// programs, with nothing asked about it on the way: the hot path of a backup's
// copies and of its check.
class ReadFile
{
public:
    ReadFile() = default;
    ~ReadFile();
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    // 0 or the error.
    int open(const QString& hostPath);
    // Up to count bytes; 0 at the end, -1 on an error (errno tells).
    qint64 read(char* data, qint64 count);
    void close();

private:
    int m_fd = -1;
};

// The name part every temporary file ends in.
inline constexpr char16_t kTempSuffix[] = u".vxtmp";

// Removes a leftover temporary file unless a live writer holds it; true when removed.
bool removeLeftoverTemp(const QString& hostPath);

// Holds a folder for one run at a time among processes; released when the
// object goes (or the process ends, however it ends).
class FolderLock
{
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when taken; false when another holder has it (*busy true) or the
    // folder cannot be opened (*busy false).
    bool tryLock(const QString& hostFolder, bool* busy);
    bool isLocked() const { return m_fd >= 0; }
    void unlock();

private:
    int m_fd = -1;
#ifdef Q_OS_WIN
    QString m_lockFile;
#endif
};

} // namespace vx::hostio
