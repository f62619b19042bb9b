#include "common/HostIo.h"

#include "common/IoError.h"
#include "common/host/HostSys.h"

#include <atomic>
#include <cerrno>

namespace vx::hostio {

TempFile::~TempFile()
{
    discard();
}

int TempFile::create(const QString& finalHost)
{
    discard();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString host = finalHost
                             + QStringLiteral(".%1-%2").arg(sys::processId()).arg(++counter)
                             + QString::fromUtf16(kTempSuffix);
        const int e = sys::createExclusive(host, &m_fd);
        if (e == ErrFileExists)
            continue;
        if (e != 0) {
            m_fd = -1;
            return e;
        }
        m_host = host;
        return 0;
    }
    m_fd = -1;
    return ErrFileExists;
}

int TempFile::write(const char* data, qint64 count)
{
    while (count > 0) {
        const qint64 n = sys::writeSome(m_fd, data, count);
        if (n <= 0)
            return n == 0 ? int(ErrDiskFull) : winErrorFromErrno(errno);
        data += n;
        count -= n;
    }
    return 0;
}

int TempFile::close()
{
    if (m_fd < 0)
        return 0;
    const int rc = sys::closeFile(m_fd);
    m_fd = -1;
    return rc;
}

void TempFile::discard()
{
    if (m_fd >= 0) {
        sys::closeFile(m_fd);
        m_fd = -1;
    }
    if (!m_host.isEmpty())
        sys::removePath(m_host);
    m_host.clear();
}

} // namespace vx::hostio
