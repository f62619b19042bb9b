/*
 * Turns a local name from the file list into a path inside the install folder, or gives nothing
 * when the name could lead outside it. localPathInside first refuses names that are empty, rooted,
 * hold a drive colon or have parts of dots only. It then compares the parsed paths part by part
 * with case folded. Last, it resolves links on the host to check that the target's nearest
 * existing folder lies under the install folder's.
 */
#include "common/update/LocalPath.h"

#include "common/FileSystem.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vx::update {

namespace {

bool onlyDotsAndSpaces(const QString& name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// The nearest existing folder of a host path, with its links resolved.
QString canonicalExisting(QString host)
{
    // Walks up one part at a time until a path resolves; e.g. "/a/b/new/x" with only "/a/b"
    // existing gives the resolved "/a/b".
    while (!host.isEmpty()) {
        const QString c = QFileInfo(host).canonicalFilePath();
        if (!c.isEmpty())
            return c;
        const qsizetype i = host.lastIndexOf(QLatin1Char('/'));
        if (i <= 0)
            return QStringLiteral("/");
        host.truncate(i);
    }
    return QStringLiteral("/");
}

bool hostInside(const QString& inner, const QString& outer)
{
    // Every path lies inside the root.
    if (outer == QStringLiteral("/"))
        return true;
    // The slash is appended so that "/opt/app2" is not taken as lying inside "/opt/app".
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace

std::optional<QString> localPathInside(const FileSystem& fs, const QString& installFolder,
                                       const QString& localName)
{
    // A leading separator or any colon would name a root or a drive instead of a place below the
    // install folder, so such a name is refused.
    if (localName.isEmpty() || localName.startsWith(QLatin1Char('\\'))
        || localName.startsWith(QLatin1Char('/')) || localName.contains(QLatin1Char(':')))
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList names = localName.split(separators, Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& n : names) {
        if (n == QStringLiteral("."))
            continue;
        // A part made only of dots and blanks, such as "..", could climb out of the folder, so it
        // is refused rather than dropped.
        if (onlyDotsAndSpaces(n))
            return std::nullopt;
        kept << n;
    }
    // A trailing separator names a folder, not a file.
    if (kept.isEmpty() || localName.endsWith(QLatin1Char('\\')) || localName.endsWith(QLatin1Char('/')))
        return std::nullopt;

    const QString pathText = WinPath::join(installFolder, kept.join(QLatin1Char('\\')));
    const WinPath base = fs.parse(installFolder);
    const WinPath target = fs.parse(pathText);
    // The target must be on the same drive and at least one part deeper than the base, so the
    // install folder itself is refused.
    if (base.isNull() || target.isNull() || target.drive() != base.drive()
        || target.parts().size() <= base.parts().size())
        return std::nullopt;
    for (qsizetype i = 0; i < base.parts().size(); ++i) {
        // Parts are compared in folded form, since Windows names ignore letter case.
        if (foldName(base.parts().at(i)) != foldName(target.parts().at(i)))
            return std::nullopt;
    }

    // A link among the folders below the install folder could lead the file
    // elsewhere on the disk.
    const QString baseHost = fs.hostPath(base);
    const QString targetHost = fs.hostPath(target);
    if (baseHost.isEmpty() || targetHost.isEmpty())
        return std::nullopt;
    // The file itself may not exist yet, so its parent folder is checked, and canonicalExisting
    // climbs to the nearest folder that does exist.
    const QString parentHost = targetHost.left(qMax<qsizetype>(targetHost.lastIndexOf(QLatin1Char('/')), 0));
    if (!hostInside(canonicalExisting(parentHost), canonicalExisting(baseHost)))
        return std::nullopt;
    return pathText;
}

} // namespace vx::update
