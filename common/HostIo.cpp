/*
 * Builds temporary files, a plain reading file and hard-link placement on the sys:: calls, with
 * errors as Windows numbers. TempFile::create draws names from tempName until one is made
 * exclusively, write loops until every byte is out, close flushes, and discard or the destructor
 * removes a file not renamed away. linkInto uses the same names to replace a target through a link
 * and a rename.
 */
#include "common/HostIo.h"

#include "common/IoError.h"
#include "common/host/HostSys.h"

#include <atomic>
#include <cerrno>

namespace vx::hostio {

namespace {

// "<finalHost>.<process>-<count>.vxtmp": unique within the process by the
// count, among processes by the process id, which is asked once.
QString tempName(const QString& finalHost)
{
    static const QString process = QString::number(sys::processId());
    static std::atomic<unsigned> counter{0};
    QString name;
    name.reserve(finalHost.size() + 24);
    name += finalHost;
    name += QLatin1Char('.');
    name += process;
    name += QLatin1Char('-');
    // Atomic, so two threads making temporaries at once never get the same count.
    name += QString::number(++counter);
    name += QStringView(kTempSuffix);
    return name;
}

} // namespace

TempFile::~TempFile()
{
    discard();
}

int TempFile::create(const QString& finalHost, bool guarded)
{
    discard();
    // A name already taken is skipped for the next count; after 100 taken names the creation fails
    // with ErrFileExists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString host = tempName(finalHost);
        const int e = sys::createExclusive(host, &m_fd, guarded);
        if (e == ErrFileExists)
            continue;
        if (e != 0) {
            m_fd = -1;
            return e;
        }
        // Set only on success, so discard removes nothing this object did not make.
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
        // A partial write continues with the rest: 10 bytes with 4 taken loops on the remaining 6.
        // Zero bytes taken counts as a full disk.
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
    const int rc = sys::closeWritten(m_fd);
    // The descriptor is dropped even when closing fails; the file keeps its name, so discard still
    // removes it.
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

ReadFile::~ReadFile()
{
    close();
}

int ReadFile::open(const QString& hostPath)
{
    close();
    const int e = sys::openRead(hostPath, &m_fd);
    if (e != 0)
        m_fd = -1;
    return e;
}

qint64 ReadFile::read(char* data, qint64 count)
{
    return m_fd < 0 ? -1 : sys::readSome(m_fd, data, count);
}

void ReadFile::close()
{
    if (m_fd >= 0)
        sys::closeFile(m_fd);
    m_fd = -1;
}

int linkInto(const QString& existing, const QString& finalHost, bool replace)
{
    if (!replace)
        return sys::hardLink(existing, finalHost);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = tempName(finalHost);
        int e = sys::hardLink(existing, temp);
        if (e == ErrFileExists)
            continue;
        if (e != 0)
            return e;
        // The target is replaced in one step, never missing meanwhile.
        e = renameReplacing(temp, finalHost);
        // A rename between two names of one file leaves both: the temporary
        // one must go either way.
        sys::removePath(temp);
        return e;
    }
    return ErrFileExists;
}

} // namespace vx::hostio
