#include "common/TextFile.h"

#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QSaveFile>

namespace vx::textfile {

QStringList splitLines(const QByteArray& bytes)
{
    QStringList out;
    // Ctrl-Z ends a text file for the siblings' runtime, and DOS-era editors
    // leave one behind the last line.
    const qsizetype eof = bytes.indexOf('\x1A');
    const qsizetype size = eof < 0 ? bytes.size() : eof;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0 || end > size)
            end = size;
        qsizetype stop = end;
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
    const auto parsed = fs.parse(pathText);
    int err = ErrPathNotFound;
    const QString host = parsed ? fs.resolveHost(*parsed, false, &err) : QString();
    if (host.isNull())
        throw IoError(err, pathText);
    if (fs.facts(pathText).readOnly)
        throw IoError(ErrAccessDenied, pathText);
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += toCp1250(l);
        bytes += "\r\n";
    }
    QSaveFile out(host);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(ErrPathNotFound, pathText, out.errorString());
    out.write(bytes);
    if (!out.commit())
        throw IoError(ErrAccessDenied, pathText, out.errorString());
    fs.noteChanged(host);
}

} // namespace vx::textfile
