/*
 * Carries out Pruner's removals under one base folder. It lists the base once and first finishes
 * any removals that a killed run left as renamed folders. It then asks decide() which dated
 * backups the policy keeps and removes the rest. A folder counts as a backup only when it is a
 * real folder whose checksum list starts with a manifest line. A removal renames the folder first
 * and deletes the list last, so an interrupted removal is recognized and finished on the next run.
 * Outside a dry run the base stays locked for the whole run, and each doomed folder is probed with
 * a lock of its own.
 */
#include "backup/engine/Prune.h"

#include "common/FileSystem.h"
#include "common/HostIo.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QFileInfo>

#include <algorithm>

namespace vx::backup {

using namespace retention;

namespace {

// A link to a folder is removed as a link: what it points at is not ours.
bool isRealFolder(const QString& host)
{
    const QFileInfo fi(host);
    return fi.isDir() && !fi.isSymLink() && !fi.isJunction();
}

// Empty means the listing callback was never called.
bool isEmptyFolder(const QString& host)
{
    bool empty = true;
    hostio::list(host, [&](const QString&, hostio::EntryKind) { empty = false; });
    return empty;
}

} // namespace

Pruner::Pruner(FileSystem& fs, QString base, Policy policy, QDate today)
    : m_fs(fs), m_base(std::move(base)), m_policy(policy), m_today(today)
{
    // Trailing backslashes are dropped, but a three-character drive root keeps its one, so
    // "D:\Mentes\\" becomes "D:\Mentes" while "D:\" stays.
    while (m_base.endsWith(QLatin1Char('\\')) && m_base.size() > 3)
        m_base.chop(1);
}

bool Pruner::ours(const QString& folderText) const
{
    // At most 256 bytes of the first line are read; a list that is missing or cannot be opened
    // means the folder is not a backup.
    WinFile f;
    if (!f.open(m_fs, WinPath::join(folderText, QString::fromUtf16(kManifestName)),
                WinFile::Read))
        return false;
    return isManifestFirstLine(QString::fromUtf8(f.qfile().readLine(256)));
}

void Pruner::removeTree(const QString& hostFolder)
{
    // Every failure throws IoError with the path in its user-facing form, which stops the removal
    // where it stands.
    auto fail = [&](int code, const QString& host) {
        throw IoError(code, m_fs.pathTextOf(host));
    };
    // The checksum list goes last: a folder that still has content keeps the
    // mark that makes it ours, and the next run can finish it.
    const QString manifest = QString::fromUtf16(kManifestName);
    // Recursively empties a folder; the checksum list is skipped only at the top level, so a file
    // of the same name deeper down is removed like any other.
    std::function<void(const QString&, bool)> empty = [&](const QString& folder, bool top) {
        QStringList names;
        QList<hostio::EntryKind> kinds;
        // A folder that cannot be listed stops the removal as not found.
        if (!hostio::list(folder, [&](const QString& n, hostio::EntryKind k) {
                names << n;
                kinds << k;
            }))
            fail(ErrPathNotFound, folder);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (top && names[i] == manifest)
                continue;
            const QString host = pathtext::joinHost(folder, names[i]);
            // Real subfolders are emptied and then removed; files and links go through removeFile.
            if (kinds[i] != hostio::EntryKind::File && isRealFolder(host)) {
                empty(host, false);
                if (const int e = hostio::removeFolder(host))
                    fail(e, host);
            } else if (const int e = hostio::removeFile(host)) {
                // A link to a folder on Windows goes as a folder.
                if (hostio::removeFolder(host) != 0)
                    fail(e, host);
            }
        }
    };
    empty(hostFolder, true);
    const QString list = pathtext::joinHost(hostFolder, manifest);
    // The list may already be gone when an earlier run was killed after deleting it, hence the
    // check before removing it.
    if (QFileInfo::exists(list))
        if (const int e = hostio::removeFile(list))
            fail(e, list);
    if (const int e = hostio::removeFolder(hostFolder))
        fail(e, hostFolder);
}

Pruner::Outcome Pruner::run(bool dryRun, bool allLines, const Lines& line)
{
    Outcome out;
    // This check comes before any lock, so a missing base fails a dry run too.
    if (!m_fs.folderExists(m_base))
        throw IoError(ErrPathNotFound, m_base, QStringLiteral("A mentések mappája nem létezik."));
    // A dry run takes no lock, so it can report while another run is removing.
    hostio::FolderLock lock;
    if (!dryRun) {
        // One removal at a time under a base; a backup holds only its own
        // dated folder, so it never waits for this.
        if (!m_fs.lockFolder(m_base, lock, &out.busy)) {
            // A lock failure without contention is an access error; contention returns an empty
            // Outcome with busy set, and applyRetention then logs no summary.
            if (!out.busy)
                throw IoError(ErrAccessDenied, m_base);
            line(QStringLiteral("A régi mentéseket most egy másik futás törli ebben a mappában: %1")
                     .arg(m_base));
            return out;
        }
    }
    const QString baseHost = m_fs.hostPath(m_base);
    auto text = [&](const QString& name) { return WinPath::join(m_base, name); };

    QStringList dated;
    QStringList leftovers;
    // Names go into two piles: names that are a date, and names exactly eight characters longer
    // than the suffix whose first eight are a date; std::size counts the suffix's terminating
    // zero, hence the minus one.
    hostio::list(baseHost, [&](const QString& name, hostio::EntryKind) {
        if (dateOfName(name))
            dated << name;
        else if (name.size() == 8 + int(std::size(kRemovingSuffix)) - 1
                 && name.endsWith(QString::fromUtf16(kRemovingSuffix)) && dateOfName(name.left(8)))
            leftovers << name;
    });
    std::sort(dated.begin(), dated.end());
    std::sort(leftovers.begin(), leftovers.end());

    for (const QString& name : std::as_const(leftovers)) {
        const QString host = pathtext::joinHost(baseHost, name);
        // A leftover is finished only if it is a real folder that either still holds the checksum
        // list or is already empty, which is what removeTree leaves just before its last step.
        if (!isRealFolder(host) || !(ours(text(name)) || isEmptyFolder(host))) {
            if (allLines)
                line(QStringLiteral("Kihagyva, nem Vaultix-mentés: %1").arg(text(name)));
            continue;
        }
        if (dryRun) {
            line(QStringLiteral("Félbemaradt törlés, befejezendő: %1").arg(text(name)));
        } else {
            removeTree(host);
            line(QStringLiteral("Félbemaradt törlés befejezve: %1").arg(text(name)));
        }
        // finished counts leftovers in a dry run too, meaning those that would be finished.
        ++out.finished;
    }

    QList<QDate> days;
    // Only verified backups reach decide(), so other dated folders neither count toward the keep
    // quotas nor get removed.
    for (const QString& name : std::as_const(dated)) {
        if (isRealFolder(pathtext::joinHost(baseHost, name)) && ours(text(name)))
            days << *dateOfName(name);
        else if (allLines)
            line(QStringLiteral("Kihagyva, nem Vaultix-mentés (nincs benne %1): %2")
                     .arg(QString::fromUtf16(kManifestName), text(name)));
    }

    std::vector<Verdict> verdicts = decide(m_policy, days, m_today);
    // The folder this run wrote gets ThisRun among its reasons and so is kept; an invalid
    // m_thisRun matches no day.
    for (Verdict& v : verdicts)
        if (v.date == m_thisRun)
            v.reasons |= ThisRun;
    std::reverse(verdicts.begin(), verdicts.end()); // oldest first, as a listing reads
    for (const Verdict& v : verdicts) {
        const QString name = nameOfDate(v.date);
        if (v.keep()) {
            ++out.kept;
            if (allLines)
                line(QStringLiteral("Megmarad (%1): %2").arg(reasonText(v.reasons), text(name)));
            continue;
        }
        if (dryRun) {
            ++out.removed;
            line(QStringLiteral("Törlendő: %1").arg(text(name)));
            continue;
        }
        hostio::FolderLock inUse;
        bool busy = false;
        // If a backup holds the folder, it is counted as kept; any other lock failure falls
        // through and the removal is tried anyway.
        if (!m_fs.lockFolder(text(name), inUse, &busy) && busy) {
            ++out.kept;
            line(QStringLiteral("Kihagyva, egy mentés éppen dolgozik benne: %1").arg(text(name)));
            continue;
        }
        // The probe lock is released at once; it only tested whether a backup held the folder.
        inUse.unlock();
        const QString going = name + QString::fromUtf16(kRemovingSuffix);
        // A suffixed folder of the same name that the leftover pass did not finish blocks the
        // rename, so the dated backup is kept.
        if (m_fs.exists(text(going))) {
            ++out.kept;
            line(QStringLiteral("Kihagyva, mert már van %1 nevű mappa: %2").arg(going, text(name)));
            continue;
        }
        int err = 0;
        // Renaming first means a crash partway through leaves a suffixed folder for the next run's
        // leftover pass, rather than a half-emptied dated backup.
        if (!m_fs.rename(text(name), text(going), &err))
            throw IoError(err, text(name));
        removeTree(pathtext::joinHost(baseHost, going));
        // Cached listings are dropped after each removal because the tree just changed; they are
        // dropped once more at the end for a run that removed nothing.
        m_fs.forgetListings();
        ++out.removed;
        line(QStringLiteral("Törölve: %1").arg(text(name)));
    }
    m_fs.forgetListings();
    return out;
}

} // namespace vx::backup
