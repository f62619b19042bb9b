/*
 * Pushes a finished backup to the offsite repository and shows its progress in the window.
 * OffsiteLog adapts the engine's UI to the calls Offsite makes: each text becomes a selected log
 * line, progress moves the bar and posts a notice at most every ten seconds, and idle repaints.
 * pushOffsite runs only when the settings ask for it. After a push that made a snapshot, it prunes
 * the repository by the same keep counts as the dated folders, then leaves the result in
 * m_offsiteOutcome for the run's record.
 */
#include "backup/engine/BackupEngine.h"

#include "common/FileSystem.h"

namespace vx::backup {

void OffsiteLog::line(const QString& text)
{
    m_ui.logAdd(text);
    m_ui.logSelectLast();
}

void OffsiteLog::progress(const OffsiteProgress& p)
{
    constexpr int kScale = 1000;
    // The bar has 1000 steps and a negative fraction shows it empty, so a fraction of 0.4567 gives
    // 456 of 1000.
    m_ui.setFoCsik(p.fraction < 0 ? 0 : int(p.fraction * kScale), kScale);
    if (m_ui.showsFileName())
        m_ui.setFileName(p.currentFile);
    // Notices are throttled: the first known fraction starts m_told, and later ones within 10000
    // ms only move the bar; a negative fraction never posts a notice.
    if (p.fraction < 0 || (m_told.isValid() && m_told.elapsed() < 10000))
        return;
    m_told.start();
    m_ui.notice(QStringLiteral("Távoli másolat: %1% (%2 / %3 fájl, %4 / %5 MB)")
                    .arg(int(p.fraction * 100))
                    .arg(p.filesDone)
                    .arg(p.totalFiles)
                    .arg(p.bytesDone / (1024 * 1024))
                    .arg(p.totalBytes / (1024 * 1024)));
}

void OffsiteLog::idle()
{
    m_ui.repaint();
}

void BackupEngine::pushOffsite()
{
    if (!m_settings.offsite)
        return;
    OffsiteLog log(m_ui);
    Offsite offsite(m_fs, m_config, values.ProgramFolder, log);
    OffsiteResult r = offsite.push(m_settings.target, m_settings.dated);
    log.line(r.text);
    // Retention follows only a push that produced a snapshot; keep counts that fail to parse turn
    // the push's result into a failure carrying the parse message.
    if (r.ok && !r.snapshot.isEmpty()) {
        // The repository keeps what the dated backups keep.
        QString why;
        const auto policy = retention::Policy::parse(m_config.keepDaily, m_config.keepWeekly,
                                                     m_config.keepMonthly, &why);
        if (!policy) {
            r.ok = false;
            r.text = why;
            log.line(why);
        } else if (!policy->empty()) {
            // An empty policy keeps everything, so nothing is pruned; a failed prune leaves the
            // snapshot but fails the result, with a text naming both.
            const OffsiteResult kept = offsite.applyRetention(*policy, false);
            log.line(kept.text);
            if (!kept.ok) {
                r.ok = false;
                r.problem = kept.problem;
                r.text = QStringLiteral("A pillanatkép (%1) elkészült, de a megőrzés nem: %2")
                             .arg(r.snapshot, kept.text);
            }
        }
    }
    // The bar and file name are cleared whether or not the push worked.
    m_ui.setFoCsik(0, 1000);
    m_ui.setFileName(QString());
    m_ui.repaint();
    if (!r.ok)
        m_ui.showMessage(QStringLiteral("A mentés elkészült, de a távoli másolat nem:\n") + r.text);
    // Stored on success too, so MentesGombClick can record the push after runBackup returns.
    m_offsiteOutcome = r;
}

} // namespace vx::backup
