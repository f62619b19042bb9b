#pragma once

#include <QString>

namespace vx {

// Windows error numbers, as the messages show them to the user and as the
// siblings' users know them from their own programs.
enum WinError : int {
    ErrNone = 0,
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrAccessDenied = 5,
    ErrSharingViolation = 32,
    ErrHandleEof = 38,
    ErrFileExists = 80,
    ErrDiskFull = 112,
    ErrAlreadyExists = 183,
    ErrGeneral = 31,
};

int winErrorFromErrno(int err);
// A plain Hungarian reason for the common causes of a failed write (disk
// full, quota, file-size limit, read-only drive, no permission): from the
// host's error number when it is known, else from the Windows one; empty for
// the rest.
QString ioErrorReason(int winError, int hostError = 0);

// The one error type of a run's input/output failures. Thrown by the engines
// and caught in one place per program: the general error box.
class IoError
{
public:
    IoError(int code, QString pathText, QString detail = {})
        : m_code(code), m_path(std::move(pathText)), m_detail(std::move(detail))
    {
    }
    int code() const { return m_code; }
    const QString& path() const { return m_path; }
    const QString& detail() const { return m_detail; }
    // The reason the user reads under the error number.
    QString reason() const { return m_reason.isEmpty() ? ioErrorReason(m_code) : m_reason; }
    IoError& withHostError(int hostError)
    {
        m_reason = ioErrorReason(m_code, hostError);
        return *this;
    }
    // A reason known better than the error number tells it; empty keeps the number's.
    IoError& withReason(const QString& reason)
    {
        m_reason = reason;
        return *this;
    }
    // The text of the general error box: "I/O hiba=<number> Fájl: <path>",
    // then the reason and the detail, each on a line of its own.
    QString message() const;

private:
    int m_code;
    QString m_path;
    QString m_detail;
    QString m_reason;
};

} // namespace vx
