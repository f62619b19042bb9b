/*
 * Builds the yyyy.MM.dd date texts and the version texts of updates, compares version texts as
 * plain text, and reads the first line of a version file. The functions keep no shared state and
 * can be called in any order.
 */
#include "common/update/VersionText.h"

#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/TextFile.h"

namespace vx::update {

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

QString versionText(const QString& number, const QString& dateText)
{
    return number + QLatin1Char('.') + dateText.mid(5, 2) + dateText.mid(8, 2);
}

bool isNewerVersion(const QString& candidate, const QString& installed)
{
    return !candidate.isEmpty() && QString::compare(candidate, installed, Qt::CaseSensitive) > 0;
}

std::optional<QString> readVersionFile(FileSystem& fs, const QString& pathText, bool remove)
{
    if (!fs.fileExists(pathText))
        return std::nullopt;
    QString line;
    int error = 0;
    if (!textfile::readFirstLine(fs, pathText, &line, &error))
        throw IoError(error, pathText);
    // The file is deleted only after a successful read, so a read that throws leaves it where it
    // was.
    if (remove)
        fs.remove(pathText);
    return line;
}

} // namespace vx::update
