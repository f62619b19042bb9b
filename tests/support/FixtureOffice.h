#pragma once

#include "common/DriveMap.h"
#include "tools/officegen/OfficeGenerator.h"

#include <QTemporaryDir>

namespace vx {

// A generated office in a temporary folder that lives as long as the fixture:
// the Wine prefix with drives C: and D:, and a place for a program folder
// outside both drives.
class FixtureOffice
{
public:
    explicit FixtureOffice(const OfficeOptions& options = {});

    bool isValid() const { return m_dir.isValid(); }
    QString prefix() const { return m_prefix; }
    DriveMap driveMap() const { return DriveMap::fromWinePrefix(m_prefix); }
    const OfficeManifest& manifest() const { return m_manifest; }

    // Host path of a path text ("D:\ADAT\LEDRAWIN\CEGEK.DTA"), names found
    // without regard to letter case as the programs find them.
    QString hostPath(const QString& pathText) const;

    // Creates a host folder outside the drives (named by the program's own
    // folder name) and returns it as a path text, as a program started there
    // would see its folder.
    QString makeProgramFolder(const QString& name = QStringLiteral("Vaultix")) const;
    QString programHostFolder(const QString& name = QStringLiteral("Vaultix")) const;

private:
    QTemporaryDir m_dir;
    QString m_prefix;
    OfficeManifest m_manifest;
};

} // namespace vx
