/*
 * Sets the backup tool's self-update rules and turns the results of update::checkVersion into what
 * the windows should show. Both checks build a CheckRequest from the own version text, which joins
 * the version number with the executable's month and day. They differ in when they fetch and in
 * how they treat failures: the automatic check fetches only when the month and day differ and
 * stays silent, while the button fetches whenever online and reports an unreachable server.
 * selfUpdate creates the engine's SelfUpdate on first use.
 */
#include "backup/engine/UpdateCheck.h"

#include "backup/engine/BackupEngine.h"
#include "common/FileSystem.h"
#include "common/Siblings.h"
#include "common/update/VersionText.h"

namespace vx::backup {

namespace {

const QString kVersionNumber = QStringLiteral("25.01");

QString monthDay(const QString& dateText)
{
    // Characters 5–6 and 8–9 of yyyy.mm.dd, so month 01 and day 15 give "0115".
    return dateText.mid(5, 2) + dateText.mid(8, 2);
}

} // namespace

update::SelfUpdateRules selfUpdateRules(const QString& programFolder)
{
    update::SelfUpdateRules rules;
    rules.product = Product::Backup;
    rules.folder = programFolder;
    rules.keepVersionFile = false;
    rules.failureCounter = QStringLiteral("inthiba.dta");
    rules.noListText = QStringLiteral("Nincs letölthető fájl lista.");
    rules.renamerFailedText = QStringLiteral("A %1 nem indítható el, az új verzió nem települt.")
                                  .arg(productInfo(Product::Backup).renamer);
    return rules;
}

update::SelfUpdate& BackupEngine::selfUpdate()
{
    // Made once the own folder is known; what it has downloaded waits in it
    // for the rest of the run.
    if (!m_selfUpdate)
        m_selfUpdate = std::make_unique<update::SelfUpdate>(m_fs, m_config, selfUpdateRules(values.ProgramFolder),
                                                            m_makeFetcher);
    return *m_selfUpdate;
}

QString ownExeDateText(FileSystem& fs, const QString& programFolder)
{
    const FileFacts exe = fs.facts(WinPath::join(programFolder, executableName(Product::Backup, 0)));
    if (!exe.exists || exe.isFolder)
        return QStringLiteral("2025.01.01");
    return update::dateText(exe.lastWrite().date());
}

QString ownVersionText(FileSystem& fs, const QString& programFolder)
{
    // Built from the file's write time, so replacing the executable changes the label.
    return update::versionText(kVersionNumber, ownExeDateText(fs, programFolder));
}

bool updateCheckDue(const QString& todayText, const QString& exeDateText)
{
    // Compares only month and day, e.g. "0115" against "0116" is due.
    return monthDay(todayText) != monthDay(exeDateText);
}

bool serverLabelNewer(const QString& labelLocal, const QString& labelNet)
{
    // Compared by character codes on the first nine characters; e.g. "25.01.011" against
    // "25.01.012" counts as newer, and any later characters are ignored.
    return QString::compare(labelLocal.left(9), labelNet.left(9), Qt::CaseSensitive) < 0;
}

UpdateNotice automaticUpdateCheck(FileSystem& fs, const QString& programFolder,
                                  const QString& todayText, bool offline,
                                  const ListFetch& listFetch)
{
    update::CheckRequest request;
    request.ownVersion = ownVersionText(fs, programFolder);
    request.runningFolder = programFolder;
    // When no check is due, or when offline, the check uses only what an earlier fetch left
    // behind.
    request.fetch = updateCheckDue(todayText, ownExeDateText(fs, programFolder)) && !offline;
    const update::VersionCheck c = update::checkVersion(fs, selfUpdateRules(programFolder), request, listFetch);
    UpdateNotice notice;
    if (c.newer) {
        // A newer version fetched just now opens the dialog; one known only from an earlier fetch
        // gets the notice instead.
        notice.kind = c.fetched ? UpdateNotice::Dialog : UpdateNotice::Notice;
        notice.labelNet = c.serverVersion + QStringLiteral(" verzió");
    }
    return notice;
}

ButtonOutcome updateButtonCheck(FileSystem& fs, const QString& programFolder, const QString& marker,
                                bool offline, const ListFetch& listFetch)
{
    update::CheckRequest request;
    request.ownVersion = ownVersionText(fs, programFolder);
    request.runningFolder = programFolder;
    request.fetch = !offline;
    request.developmentFolder = update::DevelopmentFolder::NotFetched;
    request.developmentMarker = marker;
    const update::VersionCheck c = update::checkVersion(fs, selfUpdateRules(programFolder), request, listFetch);
    ButtonOutcome outcome;
    // A skipped check, which the header lists as the development-folder case, returns Nothing.
    if (c.skipped)
        return outcome;
    // Once the check was not skipped, being offline takes precedence over any other result.
    if (offline) {
        outcome.kind = ButtonOutcome::Offline;
        return outcome;
    }
    // The dialog would show a bare " verzió" and, at "&Letöltés", a missing
    // or stale list: tell the user what really happened.
    if (c.connectionLost) {
        outcome.kind = ButtonOutcome::Unreachable;
        return outcome;
    }
    outcome.kind = ButtonOutcome::Dialog;
    // Nothing published is no failure: the dialog opens, knowing no version
    // on the server.
    outcome.labelNet = c.notPublished ? unknownVersionLabel() : c.serverVersion + QStringLiteral(" verzió");
    return outcome;
}

QString unknownVersionLabel()
{
    return QStringLiteral("Ismeretlen");
}

QString unreachableServerText()
{
    return QStringLiteral("A frissítési kiszolgáló nem érhető el. Próbálja meg később!");
}

} // namespace vx::backup
