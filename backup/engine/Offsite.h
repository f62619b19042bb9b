#pragma once

#include "backup/engine/BackupUi.h"
#include "backup/engine/Restic.h"
#include "backup/engine/Retention.h"
#include "common/Config.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::backup {

// Where an off-site run stands, as restic tells it.
struct OffsiteProgress
{
    double fraction = -1; // 0..1; below 0 when restic does not say
    qint64 filesDone = 0;
    qint64 totalFiles = 0;
    qint64 bytesDone = 0;
    qint64 totalBytes = 0;
    QString currentFile; // as restic names it in the snapshot ("/LEDRAWIN/...")
};

// What an off-site run shows: its lines (Hungarian), its progress, and a window
// kept painted while restic works.
class OffsiteUi
{
public:
    virtual ~OffsiteUi() = default;
    virtual void line(const QString& text) = 0;
    virtual void progress(const OffsiteProgress& progress) = 0;
    virtual void idle() = 0;
};

// An OffsiteUi over a run's BackupUi: lines into the log, progress on FoCsik
// and EFileNev; unattended (BackupUi::notice) a progress line every ten
// seconds.
class OffsiteLog : public OffsiteUi
{
public:
    explicit OffsiteLog(BackupUi& ui) : m_ui(ui) {}
    void line(const QString& text) override;
    void progress(const OffsiteProgress& progress) override;
    void idle() override;

private:
    BackupUi& m_ui;
    QElapsedTimer m_told;
};

// One of the repository's snapshots.
struct OffsiteSnapshot
{
    QString id; // in full
    QString shortId;
    QDateTime time;
    QString host;
    QStringList tags;
    QStringList paths;

    QString office() const; // from the "iroda=" tag
    QStringList siblings() const;
};

// What an off-site run came to. text is the Hungarian line that closes the
// run, or the reason it failed.
struct OffsiteResult
{
    bool ok = false;
    restic::Problem problem = restic::Problem::None;
    QString text;

    // A push
    QString snapshot; // short id
    qint64 filesNew = 0;
    qint64 filesChanged = 0;
    qint64 filesUnmodified = 0;
    qint64 dataAdded = 0;
    // A retention
    int kept = 0;
    int removed = 0;
    // A restore
    qint64 files = 0;
    qint64 bytes = 0;
};

// The off-site copy of the backups: a restic repository named by "[Tavoli]"
// of the settings. Vaultix keeps no data of its own there; it drives restic
// and tells in Hungarian what came of it.
//
// - The password reaches restic only as RESTIC_PASSWORD_FILE in its
//   environment, the repository as RESTIC_REPOSITORY (a REST address may
//   carry a password); neither is ever an argument. Everything else of the
//   environment (S3 keys and the like) is passed on untouched.
// - A snapshot holds what a backup wrote into its target folder (the
//   siblings' sub-folders and the checksum list) at its root, so it restores
//   into a folder laid out as a target folder, whatever folder it came from.
// - Our snapshots carry the tags "vaultix" and "iroda=<office>" and the
//   office as their host; retention and the default restore only ever look
//   at those.
// - restic's own repository lock is respected. A lock left by a killed run
//   is removed with "restic unlock", which removes only stale locks (of a
//   process gone from this computer, or not renewed for 30 minutes), and the
//   command is tried once more; a live run's lock is reported.
class Offsite
{
public:
    Offsite(FileSystem& fs, Config config, QString programFolder, OffsiteUi& ui);

    static bool configured(const Config& config);
    // The repository as it may be shown: a password in its address masked.
    static QString masked(const QString& repository);
    QString repositoryText() const { return masked(m_config.offsiteRepository); }
    // The office that names our snapshots; tags cannot hold a comma.
    QString office() const;

    // Pushes what a backup wrote into targetFolder (a path text). With
    // linkedSnapshots (the dated mode, where each day's folder is new and its
    // unchanged files are links or copies of the day before) a file counts as
    // unchanged by its size and time alone, as the backup itself counted it.
    OffsiteResult push(const QString& targetFolder, bool linkedSnapshots);
    // "[Megorzes]" on our snapshots (restic forget, then prune when anything
    // went). With dryRun only tells what would go.
    OffsiteResult applyRetention(const retention::Policy& policy, bool dryRun);
    // Creates the repository; one that exists is never created again.
    OffsiteResult init();
    OffsiteResult check();
    // Restores a snapshot (ours, the newest of this office when snapshot is
    // empty; else the Vaultix snapshot whose id begins so) into a folder (a
    // path text) that is empty or does not exist yet.
    OffsiteResult restore(const QString& snapshot, const QString& folder);
    // Our snapshots, oldest first; of every office with allOffices.
    std::optional<QList<OffsiteSnapshot>> snapshots(bool allOffices, OffsiteResult* failure);

    // The tags of a push of these sub-folders of a target.
    QStringList tagsFor(const QStringList& entries) const;

private:
    std::optional<restic::Command> command(const QStringList& arguments, OffsiteResult* failure) const;
    restic::Finished runRestic(const QStringList& arguments, OffsiteResult* failure,
                               const std::function<void(const QByteArray&)>& onLine = {},
                               const QString& workFolder = {}, bool keepOutput = false);
    OffsiteResult failed(const restic::Finished& f) const;
    QString problemText(restic::Problem problem, const restic::Finished& f) const;
    QString secretFree(QString text) const;
    QString programHost() const;
    QString passwordHost() const;
    QStringList ownFilter(bool allOffices) const;

    FileSystem& m_fs;
    Config m_config;
    QString m_programFolder;
    OffsiteUi& m_ui;
};

} // namespace vx::backup
