#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vx {

// A Windows path text taken apart: drive letter and names, with empty names
// (a doubled backslash), "." and ".." already settled.
struct ParsedPath
{
    QChar drive;
    QStringList parts;
    QString text() const; // "C:\A\B", the root as "C:\"
};

// Windows path texts and host paths as plain text: no file is looked at.
namespace pathtext {

// "C:" followed by anything: a letter of the Latin alphabet and a colon.
bool hasDrive(QStringView text);
// "C:\..." (or "C:/..."): a path that names its drive and starts at its root.
bool isAbsoluteDrivePath(QStringView text);
// One name, neither empty nor "." nor "..", with no separator in it.
bool isPlainName(QStringView name);
// Relative texts are taken from currentFolder (a path text with a drive);
// "\X" from its drive. Nothing when neither the text nor the current folder
// names a drive.
std::optional<ParsedPath> parse(const QString& pathText, const QString& currentFolder);

// Host paths use "/" on every platform (as Qt does).
QString joinHost(const QString& folder, const QString& name);
QString hostParent(const QString& hostPath);
QString hostName(const QString& hostPath);

} // namespace pathtext

// Case-folding of a name for look-ups (Unicode, so the Hungarian letters of
// Windows-1250 fold as expected).
QString foldName(const QString& name);

} // namespace vx
