#pragma once

#include "backup/engine/Retention.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vx {
class FileSystem;
}

namespace vx::backup {

// Carries out a retention policy on the dated backups under one base folder.
// It only ever removes a folder named by a day that holds a backup's
// checksum list, never the newest one nor today's; a folder is renamed to
// "YYYYMMDD.torles" before anything in it goes, and such a folder left by a
// killed run is finished first. What it does is told line by line, in
// Hungarian, one line per folder.
class Pruner
{
public:
    using Lines = std::function<void(const QString&)>;

    Pruner(FileSystem& fs, QString base, retention::Policy policy, QDate today);
    // The dated folder a backup has just written stays too, whatever its day.
    void keepThisRun(const QDate& day) { m_thisRun = day; }

    struct Outcome
    {
        int kept = 0;
        int removed = 0;  // or, in a dry run, would be
        int finished = 0; // removals of a killed run completed
        bool busy = false; // another run was removing under the base
    };

    // With dryRun nothing changes. With allLines every folder gets its line
    // (the command line's "--prune"); otherwise only what goes. Throws
    // IoError when a folder cannot be renamed or removed; what was removed
    // so far stays removed, and a folder half removed is finished next time.
    Outcome run(bool dryRun, bool allLines, const Lines& line);

private:
    bool ours(const QString& folderText) const;
    void removeTree(const QString& hostFolder);

    FileSystem& m_fs;
    QString m_base;
    retention::Policy m_policy;
    QDate m_today;
    QDate m_thisRun;
};

} // namespace vx::backup
