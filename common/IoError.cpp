#include "common/IoError.h"

#include <cerrno>

namespace vx {

int winErrorFromErrno(int err)
{
    switch (err) {
    case 0: return ErrNone;
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ErrAccessDenied;
    case EBUSY:
    case ETXTBSY: return ErrSharingViolation;
    case EEXIST: return ErrFileExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ErrDiskFull;
    default: return ErrGeneral;
    }
}

QString IoError::message() const
{
    QString text = QStringLiteral("I/O hiba=%1").arg(m_code);
    if (!m_path.isEmpty())
        text += QStringLiteral(" Fájl: ") + m_path;
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n") + m_detail;
    return text;
}

} // namespace vx
