/*
 * Turns Windows path texts into a drive letter and a list of names and back, folds names for
 * case-blind look-ups, and splits or joins host paths on "/", all on text alone. parse changes "/"
 * to "\", takes the drive from the text or else from the current folder, then walks the names. It
 * drops empty names and ".", and lets ".." remove the last kept name, so ParsedPath::text rebuilds
 * a path with none of them.
 */
#include "common/PathText.h"

namespace vx {

QString foldName(const QString& name)
{
    // Most names are plain ASCII: folded here without Unicode's tables, which
    // a run listing tens of thousands of names would feel.
    const qsizetype n = name.size();
    const auto* in = reinterpret_cast<const char16_t*>(name.utf16());
    qsizetype i = 0;
    // The scan stops at the first uppercase ASCII letter or non-ASCII character; a name with
    // neither, such as "abc.dta", comes back as it is, with no copy made.
    while (i < n && in[i] < 128 && !(in[i] >= u'A' && in[i] <= u'Z'))
        ++i;
    if (i == n)
        return name;
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = in[k];
        // A non-ASCII character anywhere drops the partial copy and folds the whole name with Qt's
        // Unicode tables.
        if (c >= 128)
            return name.toCaseFolded();
        // Adding 32 maps 'A' to 'Z' onto 'a' to 'z': 'D' (68) becomes 'd' (100).
        o[k] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    return out;
}

QString ParsedPath::text() const
{
    // An empty parts list gives just the root, "C:\".
    QString t = QString(drive) + QStringLiteral(":\\");
    t += parts.join(QLatin1Char('\\'));
    return t;
}

namespace pathtext {

bool hasDrive(QStringView text)
{
    return text.size() >= 2 && text.at(1) == u':' && text.at(0).unicode() < 128
           && text.at(0).isLetter();
}

bool isAbsoluteDrivePath(QStringView text)
{
    return hasDrive(text) && text.size() >= 3 && (text.at(2) == u'\\' || text.at(2) == u'/');
}

bool isPlainName(QStringView n)
{
    return !n.isEmpty() && n != u"." && n != u".." && !n.contains(u'\\') && !n.contains(u'/');
}

std::optional<ParsedPath> parse(const QString& pathText, const QString& currentFolder)
{
    QString text = pathText;
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ParsedPath p;
    QString rest;
    if (hasDrive(text)) {
        // Only a drive taken from the text is upper-cased; one taken from currentFolder is used as
        // it stands.
        p.drive = text.at(0).toUpper();
        rest = text.mid(2);
    } else if (currentFolder.size() >= 2) {
        p.drive = currentFolder.at(0);
        if (text.startsWith(QLatin1Char('\\')))
            rest = text;
        else
            rest = currentFolder.mid(2) + QLatin1Char('\\') + text;
    } else {
        return std::nullopt;
    }
    const auto names = rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& n : names) {
        if (n == QStringLiteral("."))
            continue;
        if (n == QStringLiteral("..")) {
            // ".." at the root is ignored, so "C:\..\B" parses as "C:\B".
            if (!p.parts.isEmpty())
                p.parts.removeLast();
            continue;
        }
        p.parts << n;
    }
    return p;
}

QString joinHost(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QString hostParent(const QString& hostPath)
{
    const qsizetype i = hostPath.lastIndexOf(QLatin1Char('/'));
    // No "/" or only a leading one gives an empty parent: "/a" has none, while "/a/b" gives "/a".
    return i <= 0 ? QString() : hostPath.left(i);
}

QString hostName(const QString& hostPath)
{
    // With no "/", lastIndexOf gives -1, and -1 + 1 = 0 returns the whole text.
    return hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace pathtext

} // namespace vx
