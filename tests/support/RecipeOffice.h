#pragma once

#include "backup/engine/BackupEngine.h"
#include "common/FileSystem.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempPrefix.h"

#include <QFile>
#include <QString>

namespace vx::test {

// The office of a recipe test: one company "CEG1" in D:\ADAT, the work folder
// of every slot, backed up below D:\MENTES\<sibling>\ by a backup engine that
// records what it shows. A recipe is called directly, as a pass calls it.
struct RecipeOffice
{
    using Recipe = bool (*)(backup::BackupEngine&, const QString&, const QString&, const QString&,
                            bool);

    TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    RecordingUi ui;
    backup::BackupEngine engine{fs, ui};
    QString sibling; // the target's folder of the sibling: "TallixWIN"

    explicit RecipeOffice(QString siblingFolder) : sibling(std::move(siblingFolder))
    {
        for (int slot = 1; slot <= 25; ++slot)
            engine.slots[slot].workFolder = QStringLiteral("D:\\ADAT\\");
    }
    // Writes a file below the company folder ("\2017\JOGC2017.DTA"); returns
    // its host path.
    QString put(const QString& name, const QByteArray& bytes) const
    {
        return prefix.write(QStringLiteral("D:\\ADAT\\CEG1") + name, bytes);
    }
    // The same, read-only for everyone.
    QString putReadOnly(const QString& name, const QByteArray& bytes) const
    {
        const QString host = put(name, bytes);
        QFile::setPermissions(host, QFile::ReadOwner | QFile::ReadGroup);
        return host;
    }
    QString src(const QString& name) const { return prefix.host(QStringLiteral("D:\\ADAT\\CEG1") + name); }
    // The target as the engine passes it, with its doubled backslash.
    QString target() const { return QStringLiteral("D:\\MENTES\\\\") + sibling + QLatin1Char('\\'); }
    QString backupHost(const QString& name = {}) const
    {
        return prefix.host(QStringLiteral("D:\\MENTES\\") + sibling + QStringLiteral("\\CEG1") + name);
    }
    QByteArray backup(const QString& name) const
    {
        return prefix.read(QStringLiteral("D:\\MENTES\\") + sibling + QStringLiteral("\\CEG1") + name);
    }
    bool backupExists(const QString& name) const { return QFile::exists(backupHost(name)); }
    bool run(Recipe recipe, const QString& evs, bool tarol)
    {
        return recipe(engine, QStringLiteral("CEG1"), target(), evs, tarol);
    }
};

} // namespace vx::test
