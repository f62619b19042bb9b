/*
 * Wraps the analysis and backup buttons so that every run, whether it ends normally or by an
 * exception, leaves a LastRun record. Recorder collects the outcome as the run goes: fail marks
 * the run failed, offsite copies the push result, and write stamps the time, target and per-row
 * totals, then saves the record and turns its own errors into log lines. prune builds a Pruner
 * from the configured keep counts and today's date. applyRetention calls it only after a finished
 * backup into a dated target.
 */
#include "backup/engine/BackupEngine.h"

#include "backup/engine/Retention.h"
#include "common/ErrorText.h"
#include "common/FileSystem.h"
#include "common/LastRun.h"

#include <stdexcept>

namespace vx::backup {

namespace {

class Recorder
{
public:
    // Stores the engine reference and the run's kind.
    Recorder(BackupEngine& engine, LastRun::Kind kind) : m_engine(engine) { run.kind = kind; }

    LastRun run;
    bool backupDone = false; // the copies are all made, whatever followed

    void fail(const QString& why)
    {
        run.ok = false;
        run.error = why;
    }

    // A failed push fails the run, though its backup stands.
    void offsite(const OffsiteResult& result)
    {
        // The push's outcome and snapshot are always copied; only a failure fills the offsite
        // error and fails the whole run with a prefixed text.
        run.offsite = result.ok ? LastRun::Offsite::Ok : LastRun::Offsite::Failed;
        run.offsiteSnapshot = result.snapshot;
        if (!result.ok) {
            run.offsiteError = result.text;
            fail(QStringLiteral("Távoli másolat: ") + result.text);
        }
    }

    // A record that cannot be written does not undo the run: it is told, and
    // the run's own outcome stands.
    void write()
    {
        // The same timestamp serves as lastBackup only when the copies were made.
        run.when = QDateTime::currentDateTime();
        if (backupDone)
            run.lastBackup = run.when;
        run.target = m_engine.target();
        // Files and bytes are summed over every row of the slot table, as the run just ended left
        // them.
        for (int r = 0; r < kRowCount; ++r) {
            run.files += m_engine.slots.rowFiles(Row(r));
            run.bytes += qint64(m_engine.slots.rowBytes(Row(r)));
        }
        // lastBackupError is set only for a backup that failed before its copies were made.
        if (run.kind == LastRun::Kind::Backup && !run.ok && !run.lastBackup.isValid())
            run.lastBackupError = run.error;
        try {
            LastRun::record(m_engine.fs(), m_engine.values.ProgramFolder, run);
        } catch (...) {
            const QString line = QStringLiteral("A futás eredménye nem írható a(z) %1 fájlba: %2")
                                     .arg(LastRun::fileName(), errorText(std::current_exception()));
            // The failure goes to both the log and a notice and is not rethrown.
            m_engine.ui().logAdd(line);
            m_engine.ui().notice(line);
        }
    }

private:
    BackupEngine& m_engine;
};

} // namespace

void BackupEngine::AnalizisGombClick(const RunSettings& settings)
{
    m_settings = settings;
    Recorder rec(*this, LastRun::Kind::Analysis);
    // Any exception is recorded before it is rethrown, so the caller still sees it.
    try {
        Elemzes(false);
    } catch (...) {
        rec.fail(errorText(std::current_exception()));
        rec.write();
        throw;
    }
    rec.write();
}

BackupEngine::BackupResult BackupEngine::MentesGombClick(const RunSettings& settings)
{
    m_settings = settings;
    Recorder rec(*this, LastRun::Kind::Backup);
    BackupResult result = BackupResult::Done;
    // Cleared so the record never carries an earlier run's push; it is set again only if runBackup
    // calls pushOffsite.
    m_offsiteOutcome.reset();
    try {
        // pushOffsite is handed to runBackup as a step; its outcome comes back through
        // m_offsiteOutcome.
        result = runBackup([this] { pushOffsite(); });
        if (m_offsiteOutcome)
            rec.offsite(*m_offsiteOutcome);
        switch (result) {
        case BackupResult::Done:
            rec.backupDone = true;
            // Retention follows only a finished backup; Busy and NoTarget leave old backups
            // untouched.
            applyRetention();
            break;
        case BackupResult::Busy: rec.fail(busyMessage()); break;
        case BackupResult::NoTarget:
            rec.fail(QStringLiteral("A célmappa nem hozható létre: %1").arg(m_settings.target));
            break;
        }
    } catch (...) {
        rec.fail(errorText(std::current_exception()));
        rec.write();
        throw;
    }
    rec.write();
    return result;
}

std::optional<QString> BackupEngine::datedBase() const
{
    if (!m_settings.dated)
        return std::nullopt;
    return retention::datedBase(m_settings.target);
}

Pruner::Outcome BackupEngine::prune(const QString& base, bool dryRun, bool allLines,
                                    const QDate& thisRun)
{
    QString why;
    const auto policy = retention::Policy::parse(m_config.keepDaily, m_config.keepWeekly,
                                                 m_config.keepMonthly, &why);
    // Keep counts that do not parse stop the prune with the parse message as a runtime_error.
    if (!policy)
        throw std::runtime_error(why.toStdString());
    // Today is read from the engine's date text in yyyy.MM.dd form; text in any other form gives
    // an invalid date.
    const QDate today = QDate::fromString(values.TodayText, QStringLiteral("yyyy.MM.dd"));
    Pruner pruner(m_fs, base, *policy, today);
    pruner.keepThisRun(thisRun);
    // Each line Pruner tells is added to the log and selected.
    return pruner.run(dryRun, allLines, [this](const QString& line) {
        m_ui.logAdd(line);
        m_ui.logSelectLast();
    });
}

void BackupEngine::applyRetention()
{
    const std::optional<QString> base = datedBase();
    if (!base)
        return;
    QString why;
    const auto policy = retention::Policy::parse(m_config.keepDaily, m_config.keepWeekly,
                                                 m_config.keepMonthly, &why);
    // Without a policy everything stays and the log stays as it always was.
    if (policy && policy->empty())
        return;
    // The target's last path component, after trailing backslashes are dropped, names this run's
    // dated folder; a component that is not a date gives an invalid date, so no extra folder is
    // protected.
    QString folder = m_settings.target;
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const QDate thisRun = retention::dateOfName(QStringView(folder).mid(folder.lastIndexOf(u'\\') + 1))
                              .value_or(QDate());
    const Pruner::Outcome out = prune(*base, false, false, thisRun);
    // When another run is already removing, the summary is left out; finished leftovers count as
    // removed in it.
    if (!out.busy)
        m_ui.logAdd(QStringLiteral("Megőrzés: %1 mentés megmaradt, %2 régi mentés törölve.")
                        .arg(out.kept)
                        .arg(out.removed + out.finished));
    m_ui.logSelectLast();
}

} // namespace vx::backup
