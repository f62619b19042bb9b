/*
 * Copies one file of a backup from a source folder to a target folder, or, in an analysis, only
 * measures what would be copied. copyFolder keeps a small ring of parsed folders so the files of
 * one folder reuse one parse. EgyFileMasolas looks up the source, skips files this run already
 * settled, and decides whether to overwrite from values.OverwriteMode, which overwriteAnswer can
 * set for the rest of the run. A copy is made by a link from the run's reference or through a
 * temporary file, and then reported to the run.
 */
#include "backup/engine/BackupEngine.h"

#include "backup/engine/BackupRun.h"
#include "common/DFuggvenyek.h"
#include "backup/engine/FileCopy.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QDateTime>
#include <QStringBuilder>

namespace vx::backup {

namespace {

// Fixed-width year-month-day text, so comparing two texts as strings orders them by calendar day
// and ignores the time of day.
QString dayText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

// Answers are 0 keep, 1 overwrite this one, 2 overwrite when newer, 3 overwrite always; only Ask
// reaches the user.
int BackupEngine::overwriteAnswer(const QString& target)
{
    switch (m_settings.overwrite) {
    case RunSettings::Overwrite::Ask: break;
    case RunSettings::Overwrite::Never: return 0;
    case RunSettings::Overwrite::Newer: return 2;
    case RunSettings::Overwrite::Always: return 3;
    }
    return m_ui.askOverwrite(target);
}

// A cached parse matches only when both the text and the current path agree, since a relative text
// parses differently from another current path.
CopyFolder BackupEngine::copyFolder(const QString& text)
{
    const QString& from = m_fs.currentPath().text();
    for (const ParsedFolder& p : m_parsed) {
        if (p.folder.text == text && p.from == from)
            return p.folder;
    }
    // When no slot matches, the oldest slot in round-robin order is overwritten.
    ParsedFolder& p = m_parsed[m_nextParsed++ % m_parsed.size()];
    p.folder = {text, m_fs.parse(text)};
    p.from = from;
    return p.folder;
}

qint64 BackupEngine::EgyFileMasolas(const CopyFolder& fkonyvtar, const CopyFolder& ckonyvtar,
                                    QStringView fileneve, bool tarol)
{
    const QString& fkonyvtarnev = fkonyvtar.text;
    const QString& ckonyvtarnev = ckonyvtar.text;
    if (m_ui.showsFileName())
        m_ui.setFileName(fileneve % QLatin1Char(' '));
    // A read-only or missing source cannot be opened for reading and writing:
    // it counts as missing.
    const auto opens = [](const FileFacts& f) { return f.exists && !f.isFolder && !f.readOnly; };
    if (!tarol) {
        // An analysis only measures: asked for every file of the office.
        const FileFacts src = m_fs.factsIn(fkonyvtar.path, fileneve, nullptr);
        // A source that cannot be opened counts as zero bytes.
        return opens(src) ? src.size : 0;
    }
    ForceFolders(m_fs, ckonyvtar.path);

    CopyEnds ends;
    const FileFacts src = m_fs.factsIn(fkonyvtar.path, fileneve, &ends.sourceHost);
    if (!opens(src))
        return 0;
    const qint64 size = src.size;

    ends.source = fkonyvtarnev % fileneve;
    ends.target = ckonyvtarnev % fileneve;
    const FileFacts tgt = m_fs.factsIn(ckonyvtar.path, fileneve, &ends.targetHost);
    ends.targetExists = tgt.exists;
    ends.heldFolder = m_run != nullptr;
    const QString& target = ends.target;
    // Files handed over twice (a file kept once for every year) were settled
    // the first time: no question about what this run has just written.
    const QString rel = m_run ? m_run->relative(ends.targetHost) : QString();
    // The size still counts as done, so totals include the skipped file.
    if (tgt.exists && m_run && m_run->handled(rel, ends.source))
        return size;
    bool copy = !tgt.exists;
    // An empty source never overwrites an existing target: copy stays true only when the target is
    // missing.
    if (size > 0) {
        // Once an answer of 2 or 3 is stored, later files skip the question; 0 and 1 leave the
        // mode at 0, so the next existing target asks again.
        if (values.OverwriteMode == 0 && tgt.exists) {
            const int modja = overwriteAnswer(target);
            if (modja == 1)
                copy = true;
            else if (modja == 2 || modja == 3)
                values.OverwriteMode = modja;
        }
        // For example, a source written at 23:00 and a target written at 08:00 on the same day
        // give equal texts, so nothing is copied.
        if (values.OverwriteMode == 2 && !copy)
            copy = dayText(src.lastWrite()) > dayText(tgt.lastWrite());
        if (values.OverwriteMode == 3)
            copy = true;
    }
    if (!copy) {
        if (m_run)
            m_run->kept(rel, ends, m_ui);
        return size;
    }

    if (tgt.exists && (tgt.readOnly || tgt.isFolder))
        throw IoError(ErrAccessDenied, target);

    if (m_run && m_run->linkFromReference(rel, ends, src, hostCalls.link))
        return size;
    CopyOutcome outcome;
    // False means the source could not be opened: nothing was written and no bytes count.
    if (!copyThroughTemp(m_fs, m_ui, ends, size, &outcome))
        return 0;
    if (m_run)
        m_run->copied(rel, ends, src, outcome);
    return size;
}

} // namespace vx::backup
