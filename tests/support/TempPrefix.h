#pragma once

#include "common/DriveMap.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vx::test {

// A throw-away Wine-style prefix: <tmp>/dosdevices/c: and d: pointing at
// drive_c and drive_d, plus a program folder outside both drives.
class TempPrefix
{
public:
    TempPrefix();
    QString root() const { return m_dir.path(); }
    DriveMap driveMap() const { return DriveMap::fromWinePrefix(m_dir.path()); }
    // Host path of a path text on c: or d: (names as given, no look-up).
    QString host(const QString& pathText) const;
    // Host folder that serves as the program's folder (outside every drive).
    QString programHost() const { return m_dir.path() + QStringLiteral("/prog"); }
    // Writes a file (creating folders); returns its host path.
    QString write(const QString& pathText, const QByteArray& bytes) const;
    QByteArray read(const QString& pathText) const;

private:
    QTemporaryDir m_dir;
};

} // namespace vx::test
