#include "tests/support/FixtureOffice.h"

#include "common/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

FixtureOffice::FixtureOffice(const OfficeOptions& options)
{
    if (!m_dir.isValid())
        return;
    // The drive map holds canonical folders; so must the paths made here.
    m_prefix = QFileInfo(m_dir.path()).canonicalFilePath() + QStringLiteral("/prefix");
    m_manifest = generateOffice(m_prefix, options);
}

QString FixtureOffice::hostPath(const QString& pathText) const
{
    // A fresh file system each time: tests change the folders behind its cache.
    FileSystem fs(driveMap());
    return fs.hostPath(pathText);
}

QString FixtureOffice::programHostFolder(const QString& name) const
{
    return QFileInfo(m_dir.path()).canonicalFilePath() + QStringLiteral("/programs/") + name;
}

QString FixtureOffice::makeProgramFolder(const QString& name) const
{
    const QString host = programHostFolder(name);
    QDir().mkpath(host);
    return driveMap().toPathText(host);
}

} // namespace vx
