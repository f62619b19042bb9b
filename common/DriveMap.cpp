/*
 * Builds the table from drive letters to host folders, either from a Wine prefix's dosdevices
 * links or as the Windows identity. It turns host paths back into Windows path texts by the
 * longest mapped root that contains them.
 */
#include "common/DriveMap.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

DriveMap DriveMap::fromWinePrefix(const QString& prefixFolder)
{
    DriveMap m;
    // Absolute: a program started through Wine works in a folder of its own.
    m.m_prefix = QFileInfo(prefixFolder).absoluteFilePath();
    QDir dev(prefixFolder + QStringLiteral("/dosdevices"));
    const auto entries = dev.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        const QString n = fi.fileName();
        // "c:" is a drive; "c::" is a raw device and "com1" a port.
        if (n.size() != 2 || n.at(1) != QLatin1Char(':') || !n.at(0).isLetter())
            continue;
        // The canonical path follows the link to its folder. A broken link gives an empty text,
        // and that letter is left out.
        const QString target = fi.canonicalFilePath();
        if (!target.isEmpty() && QFileInfo(target).isDir())
            m.map(n.at(0), target);
    }
    return m;
}

DriveMap DriveMap::identity()
{
    DriveMap m;
    m.m_identity = true;
    return m;
}

DriveMap DriveMap::fromEnvironment()
{
#ifdef Q_OS_WIN
    return identity();
#else
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    return fromWinePrefix(prefix);
#endif
}

void DriveMap::map(QChar letter, const QString& hostFolder)
{
    QString root = QDir::cleanPath(hostFolder);
    // The host root is kept as an empty text, so joining root + "/" + name gives "/name", and
    // toPathText can test "/" prefixes the same way for every root.
    if (root == QStringLiteral("/"))
        root.clear();
    m_roots.insert(letter.toUpper(), root);
}

std::optional<QString> DriveMap::hostRoot(QChar letter) const
{
    const QChar l = letter.toUpper();
    // The identity names the drive itself, as "C:" without a separator.
    if (m_identity)
        return QString(l) + QLatin1Char(':');
    auto it = m_roots.constFind(l);
    if (it != m_roots.constEnd())
        return it.value();
    // Z: falls back to the host's root only when the prefix did not map it.
    if (l == QLatin1Char('Z'))
        return QString();
    return std::nullopt;
}

QList<QChar> DriveMap::letters() const
{
    if (m_identity) {
        QList<QChar> out;
        // The identity's letters are those of the drives the host reports.
        for (const QFileInfo& fi : QDir::drives())
            out << fi.absoluteFilePath().at(0).toUpper();
        return out;
    }
    return m_roots.keys();
}

QString DriveMap::toPathText(const QString& hostPath) const
{
    QString abs = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    if (m_identity) {
        abs.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // A bare drive such as "C:" becomes the root "C:\".
        if (abs.size() == 2 && abs.at(1) == QLatin1Char(':'))
            abs += QLatin1Char('\\');
        return abs;
    }
    QChar best;
    qsizetype bestLen = -1;
    // The longest containing root wins. With C: at /home/u/.wine/drive_c and Z: at "", the path
    // /home/u/.wine/drive_c/X fits both and gives "C:\X". An empty root contains every absolute
    // path, and its length 0 still beats the start value -1.
    for (auto it = m_roots.constBegin(); it != m_roots.constEnd(); ++it) {
        const QString& root = it.value();
        const bool inside = root.isEmpty()
                                ? abs.startsWith(QLatin1Char('/'))
                                : (abs == root || abs.startsWith(root + QLatin1Char('/')));
        if (inside && root.size() > bestLen) {
            best = it.key();
            bestLen = root.size();
        }
    }
    QString rest;
    if (bestLen >= 0) {
        rest = abs.mid(bestLen);
    } else {
        best = QLatin1Char('Z');
        rest = abs;
    }
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The root itself leaves nothing after the letter, so it is named with a single backslash.
    if (rest.isEmpty())
        rest = QStringLiteral("\\");
    return QString(best) + QLatin1Char(':') + rest;
}

} // namespace vx
