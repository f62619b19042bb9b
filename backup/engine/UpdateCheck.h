#pragma once

#include "common/update/SelfUpdate.h"

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::backup {

// The backup tool's update of itself, without its windows. Its files lie in
// the tool's own folder (a path text without trailing "\").

// How the tool updates itself: in its own folder, the version file deleted
// once read, the failed attempts counted in "inthiba.dta".
update::SelfUpdateRules selfUpdateRules(const QString& programFolder);

// yyyy.mm.dd of "Vaultix.exe" in the own folder; 2025.01.01 when it is missing.
QString ownExeDateText(FileSystem& fs, const QString& programFolder);
// "25.01" and the month and day of the executable: 25.01.0115.
QString ownVersionText(FileSystem& fs, const QString& programFolder);
// Due when today's month and day differ from the executable's; the year
// takes no part.
bool updateCheckDue(const QString& todayText, const QString& exeDateText);

// The dialog marks a newer version when the first nine characters of the
// installed version label are lower than those of the server's.
bool serverLabelNewer(const QString& labelLocal, const QString& labelNet);

// What the automatic check found.
struct UpdateNotice
{
    enum Kind {
        None,
        Dialog, // fetched now and newer: the download dialog with LabelNet
        Notice, // newer, left from an earlier fetch: the "frishelp.txt" notice
    };
    Kind kind = None;
    QString labelNet; // server version + " verzió" for Dialog
};

// The dialog's list fetch ("vaultixver.txt" and "filelist.txt" into the own
// folder); it may throw IoError, which ends the check.
using ListFetch = update::ListFetcher;

// VanElerhetoFrissites without its windows. An update server that cannot be
// reached, or that publishes nothing, is passed over in silence, as being
// offline is.
UpdateNotice automaticUpdateCheck(FileSystem& fs, const QString& programFolder,
                                  const QString& todayText, bool offline,
                                  const ListFetch& listFetch);

// What the button found.
struct ButtonOutcome
{
    enum Kind {
        Nothing,     // development folder
        Offline,     // "Nincs internet"
        Unreachable, // unreachableServerText(), no dialog: it would know nothing
        Dialog,      // the dialog with LabelNet (unknownVersionLabel when nothing is published)
    };
    Kind kind = Nothing;
    QString labelNet;
};

ButtonOutcome updateButtonCheck(FileSystem& fs, const QString& programFolder, const QString& marker,
                                bool offline, const ListFetch& listFetch);

QString unreachableServerText();
// The dialog's LabelNet while no version on the server is known.
QString unknownVersionLabel();

} // namespace vx::backup
