/*
 * Builds the support texts about the installation: the version text and install date, both taken
 * from the last-write date of the program file, a folder's display path, and the user's own sender
 * address and name, kept as two lines of a text file. The version and the date both go through
 * programFileDate, which yields nothing when the file is missing or is a folder, so each text then
 * falls back to a fixed value. Reading and writing the sender both strip control characters, so
 * what is read can be written back as exactly two lines.
 */
#include "assistant/engine/SupportFiles.h"

#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "common/update/VersionText.h"

#include <QDate>

#include <optional>

namespace vx::assistant {

namespace {

const QString kVersionNumber = QStringLiteral("25.01");
const QString kProgramFile = QStringLiteral("\\Orvexassist.exe");

// Nothing when the path is absent or names a folder; otherwise the day part of its last-write
// time.
std::optional<QDate> programFileDate(FileSystem& fs, const QString& folder)
{
    const FileFacts exe = fs.facts(folder + kProgramFile);
    if (!exe.exists || exe.isFolder)
        return std::nullopt;
    return exe.lastWrite().date();
}

// Keeps every character from the space upward except DEL, so a tab, a carriage return or any other
// code below 0x20 disappears.
QString withoutControls(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    }
    return out;
}

} // namespace

QString folderText(QString folder)
{
    // The size test keeps a drive root intact: "C:\" has three characters and stays, while
    // "C:\ADAT\\" becomes "C:\ADAT".
    while (folder.size() > 3 && folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

QString aboutVersionText(FileSystem& fs, const QString& programFolder, const QString& marker)
{
    // From the development folder, the date of the installed program file is used instead of the
    // file beside the developer's build.
    const QString folder = IsDevelopmentTarget(programFolder, marker) ? kInstallFolder : programFolder;
    const auto date = programFileDate(fs, folder);
    if (!date)
        return kVersionNumber + QStringLiteral(".0000");
    return update::versionText(kVersionNumber, update::dateText(*date));
}

QString installDateText(FileSystem& fs, const QString& programFolder)
{
    const auto date = programFileDate(fs, programFolder);
    return date ? update::dateText(*date) : QStringLiteral("0000.00.00");
}

QString ownSenderFile(const QString& programFolder)
{
    return WinPath::join(programFolder, u"sajattxt.txt");
}

bool readOwnSender(FileSystem& fs, const QString& programFolder, OwnSender* sender)
{
    QStringList lines;
    if (!textfile::readLines(fs, ownSenderFile(programFolder), &lines))
        return false;
    // lines.value gives an empty text for a line that is not there, so an empty or one-line file
    // yields empty fields rather than a failure.
    sender->address = withoutControls(lines.value(0));
    sender->name = withoutControls(lines.value(1));
    return true;
}

void writeOwnSender(FileSystem& fs, const QString& programFolder, const OwnSender& sender)
{
    // Stripping again on write keeps a control character typed into the edits from breaking the
    // file into more than two lines.
    textfile::writeLines(fs, ownSenderFile(programFolder),
                         {withoutControls(sender.address), withoutControls(sender.name)});
}

} // namespace vx::assistant
