#pragma once

#include <QString>
#include <QStringList>

namespace vx {

class FileSystem;

// Text files of the programs and the siblings: Windows-1250, lines ended by
// CR LF when written; CR LF and LF both accepted when read.
namespace textfile {
// False when the file cannot be opened; *error gets the Windows error number.
bool readLines(FileSystem& fs, const QString& pathText, QStringList* lines, int* error = nullptr);
// The first line, exactly as written but for its line end.
bool readFirstLine(FileSystem& fs, const QString& pathText, QString* line, int* error = nullptr);
// Written through a temporary file and a rename; throws IoError on failure.
void writeLines(FileSystem& fs, const QString& pathText, const QStringList& lines);
QStringList splitLines(const QByteArray& bytes);
} // namespace textfile

} // namespace vx
