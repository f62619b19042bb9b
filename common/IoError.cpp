/*
 * Maps host errno values onto the Windows error numbers that messages show, and builds an
 * IoError's user-facing text. ioErrorReason checks the host error before the Windows number,
 * because winErrorFromErrno folds several distinct causes into one number. message() then joins
 * the number, path, reason and detail.
 */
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
    // Writing to a read-only drive, to a directory, or without rights all end up as the same
    // access-denied number.
    case EISDIR: return ErrAccessDenied;
    case EBUSY:
    case ETXTBSY: return ErrSharingViolation;
    case EEXIST: return ErrFileExists;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT // not in the Windows C run-time: a quota arrives there as 1816
    case EDQUOT:
#endif
        return ErrDiskFull;
    // Any errno not listed above, including one a platform adds, becomes ErrGeneral (31), so only
    // the host number passed to ioErrorReason keeps the real cause.
    default: return ErrGeneral;
    }
}

QString ioErrorReason(int winError, int hostError)
{
    // The host error is asked first because ENOSPC, EFBIG and EDQUOT all map to 112. For EFBIG
    // this gives the file-size text, where 112 alone would wrongly report a full disk. A hostError
    // of 0 matches no case here and falls through to the Windows number.
    switch (hostError) {
    case ENOSPC: return QStringLiteral("Megtelt a lemez: nincs elég szabad hely.");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Elfogyott a felhasználónak engedélyezett lemezterület (kvóta).");
#endif
    case EFBIG:
        return QStringLiteral("A fájl nagyobb lenne, mint amekkorát a rendszer itt megenged.");
    case EROFS: return QStringLiteral("A meghajtó csak olvasható.");
    case EACCES:
    case EPERM: return QStringLiteral("Nincs jogosultság a fájl vagy a mappája írásához.");
    default: break;
    }
    switch (winError) {
    case ErrDiskFull:
    case 39: // handle disk full
        return QStringLiteral("Megtelt a lemez: nincs elég szabad hely.");
    case 1816: // not enough quota
        return QStringLiteral("Elfogyott a felhasználónak engedélyezett lemezterület (kvóta).");
    case 19: // write protected
        return QStringLiteral("A meghajtó írásvédett.");
    case ErrAccessDenied:
        return QStringLiteral("Nincs jogosultság hozzá, vagy a fájl csak olvasható.");
    // An empty reason makes message() add no reason line.
    default: return {};
    }
}

QString IoError::message() const
{
    // For example, code 5 with path C:\A.DTA gives "I/O hiba=5 Fájl: C:\A.DTA", then the
    // access-denied reason on its own line.
    QString text = QStringLiteral("I/O hiba=%1").arg(m_code);
    if (!m_path.isEmpty())
        text += QStringLiteral(" Fájl: ") + m_path;
    if (const QString why = reason(); !why.isEmpty())
        text += QStringLiteral("\n") + why;
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n") + m_detail;
    return text;
}

} // namespace vx
