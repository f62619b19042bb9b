/*
 * Opens a QFile under Windows-like rules and wraps its reads and writes. open first asks
 * FileSystem::locate for the file's facts and refuses in a fixed order, storing a Windows error
 * number in m_error for error(). Only then does it open the host file. read, readExactly and write
 * throw IoError instead of returning failure.
 */
#include "common/WinFile.h"

#include "common/FileSystem.h"
#include "common/IoError.h"

#include <cerrno>

namespace vx {

WinFile::~WinFile()
{
    close();
}

bool WinFile::open(FileSystem& fs, const QString& pathText, Mode mode)
{
    // Reopening an object first releases any file it already holds.
    close();
    m_fs = &fs;
    m_pathText = pathText;
    m_error = 0;
    int err = 0;
    const FileFacts f = fs.locate(pathText, &m_hostPath, &err);
    // No host path means the folder could not be resolved at all.
    if (m_hostPath.isNull()) {
        m_error = ErrPathNotFound;
        return false;
    }
    if (f.isFolder) {
        m_error = ErrAccessDenied;
        return false;
    }
    if (mode != Create && !f.exists) {
        // An error from locate is preferred to a generic file-not-found.
        m_error = err ? err : ErrFileNotFound;
        return false;
    }
    if (mode != Read && f.exists && f.readOnly) {
        m_error = ErrAccessDenied;
        return false;
    }
    m_file.setFileName(m_hostPath);
    // A file that vanished since it was looked at must not come back empty.
    QIODevice::OpenMode om = QIODevice::ReadOnly | QIODevice::ExistingOnly;
    if (mode == ReadWrite)
        om = QIODevice::ReadWrite | QIODevice::ExistingOnly;
    else if (mode == Create)
        om = QIODevice::ReadWrite | QIODevice::Truncate;
    // errno is cleared so that a stale value is not taken as the cause of this failure.
    errno = 0;
    if (!m_file.open(om)) {
        m_error = errno ? winErrorFromErrno(errno) : ErrAccessDenied;
        // Create cannot miss the file itself, so a not-found here means a missing folder.
        if (mode == Create && m_error == ErrFileNotFound)
            m_error = ErrPathNotFound;
        return false;
    }
    // Only a file that did not exist before is reported, split at the last '/' into folder and
    // name.
    if (mode == Create && !f.exists) {
        const qsizetype cut = m_hostPath.lastIndexOf(QLatin1Char('/'));
        fs.noteCreated(m_hostPath.left(cut), m_hostPath.mid(cut + 1));
    }
    return true;
}

void WinFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 WinFile::read(char* data, qint64 max)
{
    const qint64 n = m_file.read(data, max);
    if (n < 0)
        throw IoError(ErrGeneral, m_pathText, m_file.errorString());
    return n;
}

void WinFile::readExactly(char* data, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const qint64 n = read(data + done, count - done);
        // A zero-byte read before count is reached counts as end of file.
        if (n == 0)
            throw IoError(ErrHandleEof, m_pathText);
        done += n;
    }
}

void WinFile::write(const char* data, qint64 count)
{
    errno = 0;
    const qint64 n = m_file.write(data, count);
    // A short write with no errno set is reported as a full disk.
    if (n != count) {
        const int host = errno;
        const int code = host ? winErrorFromErrno(host) : ErrDiskFull;
        throw IoError(code, m_pathText, m_file.errorString()).withHostError(host);
    }
}

} // namespace vx
