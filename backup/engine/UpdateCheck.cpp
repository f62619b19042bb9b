#include "backup/engine/UpdateCheck.h"

#include "common/DFuggvenyek.h"

#include "common/FileSystem.h"
#include "common/Siblings.h"
#include "common/update/VersionText.h"

namespace vx::backup {

namespace {

const QString kVersionNumber = QStringLiteral("25.01");

QString versionFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("\\vaultixver.txt");
}

QString monthDay(const QString& dateText)
{
    return dateText.mid(5, 2) + dateText.mid(8, 2);
}

} // namespace

QString ownExeDateText(FileSystem& fs, const QString& programFolder)
{
    const FileFacts exe = fs.facts(programFolder + QLatin1Char('\\') + executableName(Product::Backup, 0));
    if (!exe.exists || exe.isFolder)
        return QStringLiteral("2025.01.01");
    return update::dateText(exe.lastWrite().date());
}

QString ownVersionText(FileSystem& fs, const QString& programFolder)
{
    return update::versionText(kVersionNumber, ownExeDateText(fs, programFolder));
}

bool updateCheckDue(const QString& todayText, const QString& exeDateText)
{
    return monthDay(todayText) != monthDay(exeDateText);
}

QString takeServerVersion(FileSystem& fs, const QString& programFolder)
{
    return update::readVersionFile(fs, versionFile(programFolder), true).value_or(QString());
}

UpdateNotice automaticUpdateCheck(FileSystem& fs, const QString& programFolder,
                                  const QString& todayText, bool offline,
                                  const ListFetch& listFetch)
{
    const QString own = ownVersionText(fs, programFolder);
    bool fetched = false;
    if (updateCheckDue(todayText, ownExeDateText(fs, programFolder)) && !offline) {
        listFetch();
        fetched = true;
    }
    const QString server = takeServerVersion(fs, programFolder);
    UpdateNotice notice;
    if (update::isNewerVersion(server, own)) {
        notice.kind = fetched ? UpdateNotice::Dialog : UpdateNotice::Notice;
        notice.labelNet = server + QStringLiteral(" verzió");
    }
    return notice;
}

ButtonOutcome updateButtonCheck(FileSystem& fs, const QString& programFolder, const QString& marker,
                                bool offline, const ListFetch& listFetch)
{
    ButtonOutcome outcome;
    if (IsDevelopmentTarget(programFolder, marker))
        return outcome;
    const bool unreachable = !offline && listFetch();
    const QString server = takeServerVersion(fs, programFolder);
    if (offline) {
        outcome.kind = ButtonOutcome::Offline;
        return outcome;
    }
    // The dialog would show a bare " verzió" and, at "&Letöltés", a missing
    // or stale list: tell the user what really happened.
    if (unreachable) {
        outcome.kind = ButtonOutcome::Unreachable;
        return outcome;
    }
    outcome.kind = ButtonOutcome::Dialog;
    outcome.labelNet = server + QStringLiteral(" verzió");
    return outcome;
}

QString unreachableServerText()
{
    return QStringLiteral("A frissítési kiszolgáló nem érhető el. Próbálja meg később!");
}

} // namespace vx::backup
