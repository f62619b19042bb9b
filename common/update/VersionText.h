#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::update {

// yyyy.mm.dd, the date form of file lists and of the programs' date texts.
QString dateText(const QDate& date);

// The version number ("25.01"), ".", then the month and day of a date text
// (characters 6-7 and 9-10 of yyyy.mm.dd): 25.01.0115.
QString versionText(const QString& number, const QString& dateText);

// Version texts are compared as text, character by character; the greater one
// is newer. An empty candidate is never newer.
bool isNewerVersion(const QString& candidate, const QString& installed);

// The first line of a version file; nothing when the file does not exist. With
// remove the file is deleted once read. A file that exists but cannot be read
// throws IoError.
std::optional<QString> readVersionFile(FileSystem& fs, const QString& pathText, bool remove);

} // namespace vx::update
