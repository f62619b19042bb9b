#pragma once

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// Where the assistant keeps its program file when a developer runs it from
// the development folder.
inline const QString kInstallFolder = QStringLiteral("C:\\Ruvizezadezozuva");

// A folder's path text without a trailing backslash; a drive's root keeps it.
QString folderText(QString folder);

// "25.01", a full stop, and the month and day of "Orvexassist.exe" in the
// program folder (25.01.0104); 25.01.0000 without the file. When the program
// folder holds the development marker, the installed program is asked.
QString aboutVersionText(FileSystem& fs, const QString& programFolder, const QString& marker);

// "Telepítés dátuma": yyyy.mm.dd of "Orvexassist.exe" in the program folder,
// "0000.00.00" without it.
QString installDateText(FileSystem& fs, const QString& programFolder);

// The user's own e-mail address and name, remembered in "sajattxt.txt".
struct OwnSender
{
    QString address;
    QString name;
};

QString ownSenderFile(const QString& programFolder);
// False when the file cannot be opened. Lines that are missing give empty
// texts; control characters (a file that holds something else than text) are
// dropped, so that what the edits show can be written back as two lines.
bool readOwnSender(FileSystem& fs, const QString& programFolder, OwnSender* sender);
// Throws IoError when the file cannot be written.
void writeOwnSender(FileSystem& fs, const QString& programFolder, const OwnSender& sender);

} // namespace vx::assistant
