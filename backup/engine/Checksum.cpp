#include "backup/engine/Checksum.h"

#include "backup/engine/BackupUi.h"
#include "common/IoError.h"

#include <QFile>

#include <cmath>

#include <xxhash.h>

namespace vx::backup {

struct Checksum::State
{
    XXH3_state_t* state = XXH3_createState();
    ~State() { XXH3_freeState(state); }
};

Checksum::Checksum() : m_state(std::make_unique<State>())
{
    XXH3_128bits_reset(m_state->state);
}

Checksum::~Checksum() = default;

void Checksum::add(const char* data, qint64 count)
{
    XXH3_128bits_update(m_state->state, data, size_t(count));
}

QByteArray Checksum::hex() const
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state->state));
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest)
        .toHex();
}

char* copyBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[kCopyBlock]);
    return buffer.get();
}

FileChecksum checksumFile(const QString& hostPath, BackupUi* ui)
{
    FileChecksum out;
    QFile in(hostPath);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        out.error = in.error() == QFileDevice::OpenError && !QFile::exists(hostPath)
                        ? int(ErrFileNotFound)
                        : int(ErrAccessDenied);
        return out;
    }
    out.opened = true;
    const qint64 size = in.size();
    Checksum sum;
    char* buffer = copyBuffer();
    int shown = 0;
    if (ui)
        ui->setCsik(0, 100);
    for (;;) {
        const qint64 n = in.read(buffer, kCopyBlock);
        if (n < 0) {
            out.error = ErrGeneral;
            break;
        }
        if (n == 0)
            break;
        sum.add(buffer, n);
        out.size += n;
        // A short read at the size the file had when it opened is its end:
        // no further call to be told so.
        const bool atEnd = n < kCopyBlock && out.size >= size;
        if (ui && size > 0) {
            const int pos = int(std::lround(double(out.size) / double(size) * 100.0));
            if (pos != shown) {
                shown = pos;
                ui->setCsik(pos, 100);
            }
        }
        if (atEnd)
            break;
    }
    if (ui)
        ui->setCsik(0, 100);
    out.hex = sum.hex();
    return out;
}

} // namespace vx::backup
