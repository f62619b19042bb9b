#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vx {

// A Windows path ("C:\LEDRAWIN\CEGEK.DTA") taken apart once: its drive letter
// (upper case) and its names, with doubled separators, "." and ".." settled
// and "/" taken as "\". A drive's root has no names and is written "C:\"; no
// other path ends in a separator. The path is what travels between the
// programs and the platform layer, so that a text is parsed once; its text is
// kept beside its names, since every look-up and every message wants it.
// Only FileSystem turns one into a host path.
class WinPath
{
public:
    // The null path: names no drive (a relative text with nothing to take the
    // drive from).
    WinPath() = default;
    // The root of a drive.
    explicit WinPath(QChar drive);

    // Relative texts are taken from `from`, "\X" from its drive. Null when
    // neither the text nor `from` names a drive.
    static WinPath parse(QStringView text, const WinPath& from = {});
    // The same from a current folder given as text.
    static WinPath parse(QStringView text, QStringView currentFolder);

    bool isNull() const { return m_drive.isNull(); }
    QChar drive() const { return m_drive; }
    const QStringList& parts() const { return m_parts; }
    bool isRoot() const { return !isNull() && m_parts.isEmpty(); }
    // "C:\A\B"; the root as "C:\"; empty for the null path.
    const QString& text() const { return m_text; }
    // The last name; empty for a root.
    QString fileName() const { return m_parts.isEmpty() ? QString() : m_parts.last(); }
    // The folder above; a root is its own parent.
    WinPath parent() const { return first(m_parts.size() - 1); }
    // The text of parent(), without making the path.
    QStringView parentText() const;
    // The folder of the first `count` names (0: the root); a negative count
    // is the root too.
    WinPath first(qsizetype count) const;

    // `relative` may hold several names, "." and "..", and separators at
    // either end ("\X.DTA" is a name in this folder, as the siblings' tables
    // write it). A text that names its own drive is taken as it is.
    WinPath joined(QStringView relative) const;
    WinPath operator/(QStringView relative) const { return joined(relative); }
    // The same rule for a folder kept as it was written (a setting, a table
    // entry, a folder that may be relative): one separator between the folder
    // and the name, whatever either brings ("C:\" and "X" make "C:\X", as do
    // "C:\A\" and "\X" "C:\A\X"). Nothing else in the texts is touched.
    static QString join(QStringView folder, QStringView name);

    // Same path without regard to letter case, accented letters included.
    bool sameAs(const WinPath& other) const;
    bool operator==(const WinPath& other) const { return m_text == other.m_text; }
    bool operator!=(const WinPath& other) const { return !(*this == other); }

private:
    void append(QStringView name);

    QChar m_drive;
    QStringList m_parts;
    QString m_text;
};

// Path texts and host paths as plain text: no file is looked at.
namespace pathtext {

// "C:" followed by anything: a letter of the Latin alphabet and a colon.
bool hasDrive(QStringView text);
// "C:\..." (or "C:/..."): a path that names its drive and starts at its root.
bool isAbsoluteDrivePath(QStringView text);
// One name, neither empty nor "." nor "..", with no separator in it.
bool isPlainName(QStringView name);

// Host paths use "/" on every platform (as Qt does).
QString joinHost(const QString& folder, const QString& name);
QString hostParent(const QString& hostPath);
QString hostName(const QString& hostPath);

} // namespace pathtext

// Case-folding of a name for look-ups (Unicode, so the Hungarian letters of
// Windows-1250 fold as expected).
QString foldName(const QString& name);
// A hash of foldName(name), made without the folded name when the name is
// plain ASCII: a run asks it for every name that is not there.
size_t foldedHash(QStringView name);
// The same of a plain name (pathtext::isPlainName), or nothing for any other:
// one walk of the name answers both, for a run that asks both of every file.
std::optional<size_t> plainFoldedHash(QStringView name);

} // namespace vx
