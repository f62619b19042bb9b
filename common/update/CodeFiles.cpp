/*
 * Decides, from the last part of a local name, whether an update must not write that file in
 * place: loaded code is matched by its ending, and the settings file and qt.conf by their names.
 * Both tests first cut off the folder part and strip trailing dots and blanks, so a name that
 * Windows would open as the same file matches too.
 */
#include "common/update/CodeFiles.h"

#include "common/Config.h"

#include <QRegularExpression>

namespace vx::update {

namespace {

// Windows drops dots and blanks at the end of a name: "X.DLL." opens X.DLL.
QString lastName(const QString& localName)
{
    // Either separator may end the folder part; when neither occurs, slash is -1 and the whole
    // name is kept, e.g. "a/b\X.DLL. " gives "X.DLL".
    const qsizetype slash =
        qMax(localName.lastIndexOf(QLatin1Char('\\')), localName.lastIndexOf(QLatin1Char('/')));
    QString name = localName.mid(slash + 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

} // namespace

bool isLoadedCode(const QString& localName)
{
    // Matches "x.dll", "x.so" and a versioned "libx.so.1.2"; the version after the ending may hold
    // only digits and dots.
    static const QRegularExpression loaded(QStringLiteral("\\.(exe|dll|so)(\\.[0-9.]*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return loaded.match(lastName(localName)).hasMatch();
}

bool steersTheProgram(const QString& localName)
{
    const QString name = lastName(localName);
    return name.compare(Config::fileName(), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("qt.conf"), Qt::CaseInsensitive) == 0;
}

} // namespace vx::update
