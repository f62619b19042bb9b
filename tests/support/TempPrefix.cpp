/*
 * Lays out a temporary folder as a Wine prefix and maps DOS path texts onto it, so tests can write
 * and read the files the program sees through its drive map. `host` is a plain text rewrite that
 * both `write` and `read` rely on.
 */
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::test {

TempPrefix::TempPrefix()
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("drive_c"));
    root.mkpath(QStringLiteral("drive_d"));
    root.mkpath(QStringLiteral("dosdevices"));
    root.mkpath(QStringLiteral("prog"));
    // The link targets are relative, so they resolve inside the prefix wherever the temporary
    // folder lies.
    QFile::link(QStringLiteral("../drive_c"), m_dir.path() + QStringLiteral("/dosdevices/c:"));
    QFile::link(QStringLiteral("../drive_d"), m_dir.path() + QStringLiteral("/dosdevices/d:"));
}

QString TempPrefix::host(const QString& pathText) const
{
    // Drops the drive letter and colon and lowercases the letter. For example, `D:\ADAT\CEGEK.DTA`
    // becomes `<tmp>/drive_d/ADAT/CEGEK.DTA`.
    QString rest = pathText.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString drive = pathText.left(1).toLower();
    return m_dir.path() + QStringLiteral("/drive_") + drive + rest;
}

QString TempPrefix::write(const QString& pathText, const QByteArray& bytes) const
{
    const QString h = host(pathText);
    QDir().mkpath(QFileInfo(h).path());
    QFile f(h);
    // If the file cannot be opened, nothing is written, but the host path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return h;
}

QByteArray TempPrefix::read(const QString& pathText) const
{
    QFile f(host(pathText));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace vx::test
