#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vx {

class FileSystem;

// What the backup tool's latest run came to, kept in "vxutolso.txt" in its
// program folder so that the assistant can tell the staff when the office
// was last saved.
//
// The file is UTF-8 text, one "key=value" per line; lines starting with "#"
// and keys a reader does not know are passed over, and a missing key takes
// its default, so a later version may add keys without breaking an older
// reader. The value is the rest of the line after the first "="; times are
// ISO 8601 with the UTC offset.
//
//   formatum=1
//   idopont=2025-03-05T18:02:11+01:00   when the run ended
//   futas=mentes                         mentes (backup) or analizis (analysis)
//   eredmeny=sikeres                     sikeres or hiba
//   hiba=...                             the error's text, when it failed
//   cel=D:\MENTES\20250305\              the target folder
//   fajlok=1234                          files of the run
//   bajtok=5678901                       bytes of the run
//   utolso_mentes=...                    when the latest backup run completed
//   utolso_mentes_hiba=...               why the latest backup run failed; gone
//                                        once a backup completes again
//   tavoli=sikeres                       the off-site copy of this run: sikeres or
//                                        hiba; missing when the run made none
//   tavoli_hiba=...                      why it failed
//   tavoli_pillanatkep=1a2b3c4d          the snapshot it made
//   utolso_tavoli=...                    when the latest off-site copy succeeded
//   utolso_tavoli_hiba=...               why the latest off-site copy failed; gone
//                                        once one succeeds again
//
// The "utolso_" keys are carried over from the file a run replaces, so that
// an analysis neither hides a failed backup nor forgets the last good one,
// and a run without an off-site copy leaves the last one's outcome standing.
struct LastRun
{
    enum class Kind { Analysis, Backup };

    QDateTime when;
    Kind kind = Kind::Backup;
    bool ok = true;
    QString error;
    QString target;
    qint64 files = 0;
    qint64 bytes = 0;
    QDateTime lastBackup;
    QString lastBackupError;
    enum class Offsite { None, Ok, Failed };
    Offsite offsite = Offsite::None;
    QString offsiteError;
    QString offsiteSnapshot;
    QDateTime lastOffsite;
    QString lastOffsiteError;

    static QString fileName() { return QStringLiteral("vxutolso.txt"); }

    QByteArray toBytes() const;
    // Nothing when the text holds no run.
    static std::optional<LastRun> parse(const QByteArray& bytes);

    // The record in a program folder (a path text); nothing when there is
    // none or it cannot be read.
    static std::optional<LastRun> read(FileSystem& fs, const QString& folder);
    // Replaces the record with this run, carrying over the latest backup's
    // outcome unless this run is a backup, and the latest off-site copy's
    // unless this run made one. Written through a temporary file and a
    // rename; throws IoError.
    static void record(FileSystem& fs, const QString& folder, LastRun run);
};

} // namespace vx
