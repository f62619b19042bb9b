/*
 * Reads the update file list and compares its dates. parseFileList splits the bytes into lines,
 * strips a CR before each LF, drops empty lines and hands each line to parseFileListLine. That
 * function cuts at the first two TABs and decodes every field from code page 1250; only a line
 * with both TABs is complete.
 */
#include "common/update/FileList.h"

#include "common/CodePage.h"

namespace vx::update {

FileListEntry parseFileListLine(QByteArrayView line)
{
    FileListEntry e;
    const qsizetype t1 = line.indexOf('\t');
    // With no TAB the whole line is the server name, e.g. "a.txt" gives server name "a.txt" and
    // complete stays false.
    if (t1 < 0) {
        e.serverName = fromCp1250(line.data(), line.size());
        return e;
    }
    e.serverName = fromCp1250(line.data(), t1);
    const QByteArrayView rest = line.sliced(t1 + 1);
    const qsizetype t2 = rest.indexOf('\t');
    if (t2 < 0) {
        e.localName = fromCp1250(rest.data(), rest.size());
        return e;
    }
    e.localName = fromCp1250(rest.data(), t2);
    const QByteArrayView date = rest.sliced(t2 + 1);
    e.date = fromCp1250(date.data(), date.size());
    e.complete = true;
    return e;
}

QList<FileListEntry> parseFileList(const QByteArray& bytes)
{
    QList<FileListEntry> out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        if (stop > start)
            out << parseFileListLine(QByteArrayView(bytes).sliced(start, stop - start));
        // A last line without an LF ends at the buffer's end, so start moves past size and the
        // loop stops.
        start = end + 1;
    }
    return out;
}

bool isAlwaysFetched(const QString& date)
{
    return date == QStringLiteral("0000.00.00");
}

bool needsFetch(const QString& listDate, const QString& localDate)
{
    // A plain code-unit comparison, so equal dates fetch nothing unless the list's date is the
    // always-fetched one.
    return QString::compare(listDate, localDate, Qt::CaseSensitive) > 0 || isAlwaysFetched(listDate);
}

bool isProgramFile(const QString& localName)
{
    return localName.toUpper().contains(QStringLiteral(".EX"));
}

} // namespace vx::update
