#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vx::update {

// One line of "filelist.txt": server name, local name and date, separated by
// TAB characters. The date runs to the end of the line, so any further TABs
// belong to it.
struct FileListEntry
{
    QString serverName;
    QString localName;
    QString date;
    // Fewer than three fields: the line names nothing that can be fetched.
    bool complete = false;
};

// One line without its line end, in the ANSI code page.
FileListEntry parseFileListLine(QByteArrayView line);
// A whole list, lines ended by CR LF or LF; blank lines are dropped.
QList<FileListEntry> parseFileList(const QByteArray& bytes);

// "0000.00.00": the file is fetched on every update.
bool isAlwaysFetched(const QString& date);
// A file is fetched when the list's date is greater than the local one (text
// comparison; "0000.00.00" for a missing local file) or always fetched.
bool needsFetch(const QString& listDate, const QString& localDate);
// A local name containing ".EX" in any letter case is a program file.
bool isProgramFile(const QString& localName);

} // namespace vx::update
