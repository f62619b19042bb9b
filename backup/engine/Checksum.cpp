#include "backup/engine/Checksum.h"

#include "backup/engine/BackupUi.h"
#include "common/HostIo.h"
#include "common/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <xxhash.h>
// On x86 the library also picks the widest vector unit of the processor at
// run time (AVX2, AVX-512), which doubles the speed over the build's baseline.
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#define VX_XXH3_UPDATE XXH3_128bits_update_dispatch
#else
#define VX_XXH3_UPDATE XXH3_128bits_update
#endif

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
    VX_XXH3_UPDATE(m_state->state, data, size_t(count));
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

FileChecksum checksumFile(const QString& hostPath, BackupUi* ui, qint64 expectedSize)
{
    FileChecksum out;
    hostio::ReadFile in;
    if (const int e = in.open(hostPath)) {
        out.error = e == ErrPathNotFound ? int(ErrFileNotFound) : e;
        return out;
    }
    out.opened = true;
    const qint64 size = expectedSize >= 0 ? expectedSize : hostio::stat(hostPath).size;
    Checksum sum;
    char* buffer = copyBuffer();
    int shown = 0;
    if (ui)
        ui->setCsik(0, 100);
    for (;;) {
        const qint64 n = in.read(buffer, kCopyBlock);
        if (n < 0) {
            out.error = winErrorFromErrno(errno);
            break;
        }
        if (n == 0)
            break;
        sum.add(buffer, n);
        out.size += n;
        if (ui && size > 0) {
            const int pos =
                int(std::lround(double(std::min(out.size, size)) / double(size) * 100.0));
            if (pos != shown) {
                shown = pos;
                ui->setCsik(pos, 100);
            }
        }
        // A short read at the size the file should have is its end: no
        // further call to be told so. A longer file reads on and differs.
        if (n < kCopyBlock && out.size >= size)
            break;
    }
    if (ui)
        ui->setCsik(0, 100);
    out.hex = sum.hex();
    return out;
}

} // namespace vx::backup
