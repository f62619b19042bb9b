/*
 * Verification::run checks a backup folder against its manifest. Each listed file is checksummed
 * and counted as whole, missing, unreadable or changed; the siblings' subfolders are then walked
 * for files the list does not hold; optionally each entry's source is compared with its recorded
 * size and write time. Progress and each finding go to the UI log, and the counts come back in
 * VerifyResult. The manifest and the walk use '/'-separated paths relative to rootPrefix, and
 * asText turns them into backslash form for the log.
 */
#include "backup/engine/Verify.h"

#include "backup/engine/BackupUi.h"
#include "backup/engine/Catalogue.h"
#include "backup/engine/Checksum.h"
#include "backup/engine/Manifest.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QSet>

#include <algorithm>

namespace vx::backup {

namespace {

const QString kRule = QStringLiteral("---------------------");

QString asText(const QString& rel)
{
    // Manifest paths use '/'; the log shows them with '\', e.g. A/B.DAT as A\B.DAT.
    return QString(rel).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

VerifyResult Verification::run(const QString& targetText, bool againstSource)
{
    VerifyResult r;
    QString folder = targetText;
    // The trailing backslash makes the folder + relative path texts below well formed.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    QString rootHost;
    // locate resolves the Windows-style text to a host path; a target that is missing or is not a
    // folder throws path-not-found.
    const FileFacts root = m_fs.locate(folder, &rootHost);
    if (!root.exists || !root.isFolder)
        throw IoError(ErrPathNotFound, folder);
    // rootPrefix ends in '/', so mid(rootPrefix.size()) gives a path relative to the root.
    const QString rootPrefix =
        rootHost.endsWith(QLatin1Char('/')) ? rootHost : rootHost + QLatin1Char('/');

    m_ui.logClear();
    m_ui.logAdd(folder + QStringLiteral(" ellenőrzése"));
    m_ui.logAdd(kRule);
    m_ui.logSelectLast();

    int error = 0;
    const std::optional<Manifest> list = Manifest::read(rootHost, &error);
    // A manifest that exists but cannot be read throws; a missing one comes back empty with no
    // error.
    if (error)
        throw IoError(error, folder + QString::fromUtf16(kManifestName));
    if (!list) {
        m_ui.logAdd(QStringLiteral("Ebben a mappában nincs ellenőrző lista (%1): a mentés a "
                                   "program korábbi változatával készült, nincs mit ellenőrizni.")
                        .arg(QString::fromUtf16(kManifestName)));
        m_ui.logAdd(kRule);
        m_ui.logAdd(QStringLiteral("Az ellenőrzés befejeződött"));
        m_ui.logSelectLast();
        return r;
    }
    r.listFound = true;

    const QList<ManifestEntry> entries = list->entries();
    r.files = int(entries.size());
    int done = 0;
    // Files read back under their listed names, per first folder: when the
    // siblings' folders hold just as many files, none is unlisted.
    QHash<QString, int> presentIn;
    bool foundOtherwise = false;
    m_ui.setFoCsik(0, r.files);
    for (const ManifestEntry& e : entries) {
        // Built only for a line of the log or a second look.
        const auto text = [&] { return folder + asText(e.path); };
        if (m_ui.showsFileName())
            m_ui.setFileName(asText(e.path) + QLatin1Char(' '));
        // The first try reads the listed spelling directly under the host root.
        FileChecksum sum = checksumFile(pathtext::joinHost(rootHost, e.path), &m_ui, e.size);
        if (sum.opened) {
            // Counted under the first path segment, e.g. A/B.DAT under A, and only when the file
            // was found under its listed name.
            ++presentIn[e.path.section(QLatin1Char('/'), 0, 0)];
        } else if (sum.error == ErrFileNotFound) {
            // The disk may spell the name otherwise than the list does.
            QString host;
            // locate finds the disk's own spelling; a file found this way is read again, and
            // foundOtherwise forces a full walk of every folder later.
            const FileFacts f = m_fs.locate(text(), &host);
            if (f.exists && !f.isFolder) {
                sum = checksumFile(host, &m_ui, e.size);
                foundOtherwise = true;
            }
        }
        // A file still not found after the second look counts as missing.
        if (!sum.opened && sum.error == ErrFileNotFound) {
            ++r.missing;
            m_ui.logAdd(QStringLiteral("Hiányzik: ") + text());
            m_ui.logSelectLast();
        } else if (!sum.opened || sum.error) {
            // What cannot be read back is as good as changed.
            ++r.changed;
            m_ui.logAdd(QStringLiteral("Nem olvasható: ") + text());
            m_ui.logSelectLast();
        } else if (sum.hex != e.hex || (e.size >= 0 && sum.size != e.size)) {
            ++r.changed;
            m_ui.logAdd(QStringLiteral("Megváltozott: ") + text());
            m_ui.logSelectLast();
        } else {
            ++r.whole;
            // Only whole files add to the byte total.
            r.bytes += sum.size;
        }
        m_ui.setFoCsik(++done, r.files);
    }

    // The backup's own files are those under the siblings' folders; the
    // target may also be the program's folder, whose other files are not.
    QSet<QString> subs;
    for (const SlotInfo& info : slotCatalogue())
        subs.insert(QString::fromUtf16(info.targetSub).remove(QLatin1Char('\\')));
    QStringList unlisted;
    const QString temp = QString::fromUtf16(hostio::kTempSuffix);
    // Walks a sibling's folder; with lookUp every file is looked up in the
    // list, otherwise only counted.
    auto walk = [&](const QString& subHost, bool lookUp) {
        int files = 0;
        QStringList pending{subHost};
        while (!pending.isEmpty()) {
            const QString dir = pending.takeLast();
            hostio::list(dir, [&](const QString& name, hostio::EntryKind kind) {
                // Entries whose kind the listing cannot tell are checked with stat to decide
                // between folder and file.
                if (kind == hostio::EntryKind::Unknown)
                    kind = hostio::stat(pathtext::joinHost(dir, name)).isDir
                               ? hostio::EntryKind::Folder
                               : hostio::EntryKind::File;
                if (kind == hostio::EntryKind::Folder) {
                    // Subfolders are pushed and taken from the end, a depth-first walk without
                    // recursion.
                    pending << pathtext::joinHost(dir, name);
                    return;
                }
                // A killed run's leftover, which the next backup removes.
                if (name.endsWith(temp))
                    return;
                ++files;
                if (!lookUp)
                    return;
                // Made relative to the root with '/' separators, the form the manifest holds.
                const QString rel = pathtext::joinHost(dir, name).mid(rootPrefix.size());
                if (!list->contains(rel))
                    unlisted << rel;
            });
        }
        return files;
    };
    for (const QString& sub : std::as_const(subs)) {
        QString subHost;
        const FileFacts f = m_fs.locate(folder + sub, &subHost);
        if (!f.exists || !f.isFolder)
            continue;
        // Each listed file read back under its own name is one file of the
        // folder; found under another spelling, two entries may be one.
        const int listed = presentIn.value(subHost.mid(rootPrefix.size()), 0);
        // The cheap count is enough when it equals the files read back; any difference, or a name
        // found under another spelling, walks again and looks up each file.
        if (foundOtherwise || walk(subHost, false) != listed)
            walk(subHost, true);
    }
    // Sorted, so the log lists unlisted files in a stable order.
    std::sort(unlisted.begin(), unlisted.end());
    for (const QString& rel : std::as_const(unlisted)) {
        ++r.unlisted;
        m_ui.logAdd(QStringLiteral("Nincs a listában: ") + folder + asText(rel));
    }
    if (!unlisted.isEmpty())
        m_ui.logSelectLast();

    if (againstSource) {
        for (const ManifestEntry& e : entries) {
            // Entries with no recorded source are skipped.
            if (e.source.isEmpty())
                continue;
            const FileFacts f = m_fs.facts(e.source);
            if (!f.exists || f.isFolder) {
                ++r.sourceGone;
                m_ui.logAdd(QStringLiteral("A mentés óta eltűnt a forrásból: ") + e.source);
            } else if ((e.size >= 0 && f.size != e.size) ||
                       (e.sourceTimeNs != kUnknownTime && f.lastWriteNs != e.sourceTimeNs)) {
                ++r.sourceChanged;
                m_ui.logAdd(QStringLiteral("A mentés óta megváltozott a forrásban: ") + e.source);
            }
        }
        m_ui.logSelectLast();
    }

    // Clears the file name and resets the bar before the summary.
    m_ui.setFileName(QString());
    m_ui.setFoCsik(0, r.files);
    m_ui.logAdd(kRule);
    m_ui.logAdd(QStringLiteral("Össz. %1 file, %2 byte: %3 ép, %4 hiányzik, %5 megváltozott, "
                               "%6 nincs a listában")
                    .arg(r.files)
                    .arg(r.bytes)
                    .arg(r.whole)
                    .arg(r.missing)
                    .arg(r.changed)
                    .arg(r.unlisted));
    if (againstSource)
        m_ui.logAdd(QStringLiteral("A forrásban a mentés óta %1 fájl megváltozott, %2 eltűnt")
                        .arg(r.sourceChanged)
                        .arg(r.sourceGone));
    // allWhole decides which final verdict is logged.
    m_ui.logAdd(r.allWhole() ? QStringLiteral("Az ellenőrzés befejeződött: a mentés ép")
                             : QStringLiteral("Az ellenőrzés befejeződött: a mentés HIBÁS"));
    m_ui.logSelectLast();
    return r;
}

} // namespace vx::backup
