#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace vx::backup {

class BackupUi;

// XXH128 of a stream of bytes, written as `xxhsum -H2` writes it: 32
// lower-case hexadecimal digits. Fast enough to ride along with a copy.
class Checksum
{
public:
    Checksum();
    ~Checksum();
    Checksum(const Checksum&) = delete;
    Checksum& operator=(const Checksum&) = delete;

    void add(const char* data, qint64 count);
    QByteArray hex() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The block a copy or a check reads at a time: large enough to cost few
// calls, small enough to stay in the processor's cache between the read, the
// checksum and the write.
inline constexpr qint64 kCopyBlock = 256 * 1024;
// A buffer of kCopyBlock bytes reused by every copy and check of the thread.
char* copyBuffer();

struct FileChecksum
{
    bool opened = false;
    int error = 0; // the Windows error number when not opened or not read
    qint64 size = 0;
    QByteArray hex;
};

// Reads a whole host file once and checksums it; moves Csik with it when a
// ui is given. expectedSize, when known, saves asking the file for its size.
FileChecksum checksumFile(const QString& hostPath, BackupUi* ui = nullptr,
                          qint64 expectedSize = -1);

} // namespace vx::backup
