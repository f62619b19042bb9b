#include "common/ProgramSwap.h"

#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Messenger.h"
#include "common/WinFile.h"

namespace vx {

namespace {

// Opens the current program for reading and writing, which fails while it
// runs (on Windows). Returns 0 or the Windows error of the last attempt.
int tryOpen(FileSystem& fs, const QString& current)
{
    WinFile f;
    if (f.open(fs, current, WinFile::ReadWrite))
        return ErrNone;
    if (f.error() != ErrFileNotFound)
        return f.error();
    WinFile created;
    if (!created.open(fs, current, WinFile::Create))
        return created.error();
    created.close();
    return f.open(fs, current, WinFile::ReadWrite) ? ErrNone : f.error();
}

} // namespace

SwapOutcome Atnevez(FileSystem& fs, Messenger& messenger, const QString& celdir, const QString& swapName,
                    const std::function<void(const QString&)>& progress)
{
    const QString base = WinPath::join(celdir, swapName);
    const QString current = base + QLatin1Char('e');
    const QString kept = base + QLatin1Char('_');
    if (!fs.fileExists(base))
        return SwapOutcome::NothingArrived;
    if (progress)
        progress(QStringLiteral("Régi program mentése, új másolása..."));

    for (int error = tryOpen(fs, current); error != ErrNone; error = tryOpen(fs, current)) {
        if (!messenger.confirm(QStringLiteral("Nem tudom átnevezni a programot! Hibakód: %1\nÚjrapróbáljam?")
                                   .arg(error)))
            return SwapOutcome::Declined;
    }

    int error = 0;
    if (fs.fileExists(kept) && !fs.remove(kept, &error))
        throw IoError(error, kept);
    if (!fs.rename(current, kept, &error))
        throw IoError(error, current);
    if (!fs.rename(base, current, &error)) {
        // Without this the sibling would be left with no program at all.
        fs.rename(kept, current);
        throw IoError(error, base);
    }
    return SwapOutcome::Swapped;
}

} // namespace vx
