/*
 * Reads and writes line-based text files in Windows-1250. readLines opens the file through WinFile
 * and hands all its bytes to splitLines, which decodes each line with fromCp1250; readFirstLine is
 * built on readLines. writeLines encodes each line with toCp1250, ends it with CR LF and passes
 * the whole text to FileSystem::writeFile in one call.
 */
#include "common/TextFile.h"

#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/WinFile.h"


namespace vx::textfile {

QStringList splitLines(const QByteArray& bytes)
{
    QStringList out;
    // Ctrl-Z ends a text file for the siblings' runtime, and DOS-era editors
    // leave one behind the last line.
    const qsizetype eof = bytes.indexOf('\x1A');
    // Bytes from the first Ctrl-Z on are dropped, including any line breaks that follow it.
    const qsizetype size = eof < 0 ? bytes.size() : eof;
    qsizetype start = 0;
    // A final line break leaves no empty last line: "A\r\nB\n" (5 bytes) gives "A" (CR dropped,
    // start 3), then "B" (start 5), and the loop ends. Empty input gives an empty list.
    while (start < size) {
        qsizetype end = bytes.indexOf('\n', start);
        // A newline found after the Ctrl-Z is ignored, so the line stops at the Ctrl-Z.
        if (end < 0 || end > size)
            end = size;
        qsizetype stop = end;
        // Only a CR directly before the line end is removed; a CR inside a line is kept.
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        out << fromCp1250(bytes.constData() + start, stop - start);
        start = end + 1;
    }
    return out;
}

bool readLines(FileSystem& fs, const QString& pathText, QStringList* lines, int* error)
{
    WinFile f;
    if (!f.open(fs, pathText, WinFile::Read)) {
        // *lines is left untouched on failure.
        if (error)
            *error = f.error();
        return false;
    }
    *lines = splitLines(f.qfile().readAll());
    return true;
}

bool readFirstLine(FileSystem& fs, const QString& pathText, QString* line, int* error)
{
    QStringList lines;
    if (!readLines(fs, pathText, &lines, error))
        return false;
    *line = lines.isEmpty() ? QString() : lines.first();
    return true;
}

void writeLines(FileSystem& fs, const QString& pathText, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += toCp1250(l);
        // The last line gets CR LF too, so an empty list writes an empty file.
        bytes += "\r\n";
    }
    fs.writeFile(pathText, bytes);
}

} // namespace vx::textfile
