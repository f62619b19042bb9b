/*
 * Runs the analysis or backup pass over the company lists of the ticked sibling programs. Elemzes
 * reads each ticked row's company lists into slots, then visits the slots in slotVisitOrder. For
 * each one, runPass walks the list record by record and calls callRecipe once for each year the
 * slot's rule allows. runBackup creates and locks the target, clears leftover temporaries, and
 * keeps m_run alive only around Elemzes(true) and the caller's callback. Elemzes finishes m_run
 * only when it is storing. runVerify and saveLog are separate entry points that use the same file
 * system and window.
 */
#include "backup/engine/BackupEngine.h"

#include "backup/engine/BackupRun.h"
#include "common/CodePage.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/HostIo.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "backup/recipes/Recipe.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace vx::backup {

namespace {

const QString kRule = QStringLiteral("---------------------");

QString busyText(const QString& target, const QString& again)
{
    return QStringLiteral("A célmappába (%1) éppen egy másik mentés dolgozik. Várja meg, "
                          "amíg befejeződik, és utána indítsa újra %2.")
        .arg(target, again);
}

// Slots 7, 8 and 12 to 25 are the ones Elemzes reads under the PayrixWin row; for these, the list
// file must exist before a pass runs.
bool isPayrixSlot(int slot)
{
    return slot == 7 || slot == 8 || (slot >= 12 && slot <= 25);
}

} // namespace

bool BackupEngine::callRecipe(int slot, const QString& konyvtar, const QString& celkonyvtar,
                              const QString& evs, bool tarol)
{
    // Slots 1 to 7 and 9 have their own recipe. Any other slot goes to the year-taking recipe when
    // its catalogue entry has a year, and otherwise gives false, which the pass treats as that
    // year not done.
    switch (slot) {
    case 1: return LEDRAment(*this, konyvtar, celkonyvtar, evs, tarol);
    case 2: return SOLVAment(*this, konyvtar, celkonyvtar, evs, tarol);
    case 3: return TLXWmentXE6(*this, konyvtar, celkonyvtar, evs, tarol);
    case 4: return LEDRAWINment(*this, konyvtar, celkonyvtar, evs, tarol);
    case 5: return TLXWment15(*this, konyvtar, celkonyvtar, evs, tarol);
    case 6: return RVWment(*this, konyvtar, celkonyvtar, evs, tarol);
    case 7: return PAYRIXwinment(*this, konyvtar, celkonyvtar, evs, tarol);
    case 9: return SVWment(*this, konyvtar, celkonyvtar, evs, tarol);
    default: break;
    }
    if (const SlotInfo* info = slotInfo(slot); info && info->year > 0)
        return PAYRIXwinmentYear(info->year, *this, konyvtar, celkonyvtar, evs, tarol);
    return false;
}

void BackupEngine::runPass(int slot, bool tarolas)
{
    const SlotInfo* info = slotInfo(slot);
    if (!info)
        return;
    ListSlot& s = slots[slot];
    // Only the byte count is reset here; the file count printed after the pass is left as it
    // stands.
    s.bytes = 0;
    WinFile list;
    // On failure the error is shown and the slot is skipped, so its summary reports 0 bytes.
    if (!list.open(m_fs, s.listPath, WinFile::ReadWrite)) {
        m_ui.showMessage(QStringLiteral("Hiba: %1 (%2)").arg(s.listPath).arg(list.error()));
        return;
    }
    const QString celkonyvtar = m_settings.target + QString::fromUtf16(info->targetSub);

    // The year range follows the slot's rule. With startYear 2012, FromStartTo2015 gives 2012 to
    // 2015 and OwnYear gives the single catalogue year. When first is above last, no recipe is
    // called.
    int first = m_settings.startYear;
    int last = kLastYear;
    switch (info->years) {
    case YearRule::FromStart: break;
    case YearRule::FromXe6Start: first = m_settings.xe6StartYear(); break;
    case YearRule::FromStartTo2015: last = 2015; break;
    case YearRule::Fixed2005To2010: first = 2005; last = 2010; break;
    case YearRule::OwnYear: first = last = info->year; break;
    }

    RecordReader records(list, info->recordSize);
    while (records.next()) {
        const QByteArray& rec = records.record();
        const QByteArray nameBytes =
            record::shortTextBytes(rec, info->nameOffset, info->nameCapacity);
        const QString name = companyNameText(*info, nameBytes);
        const QString konyvtar = record::shortText(rec, info->folderOffset, info->folderCapacity);
        m_ui.setCompanyName(name);
        m_ui.logAdd(name);
        m_ui.logSelectLast();
        // A company folder that climbs out of the work folder would also climb
        // out of the backup folder: such a company is listed but not touched.
        if (!isSafeEntryName(konyvtar)) {
            const QString why =
                QStringLiteral("Kihagyva: a cég mappájának nevében \"..\" áll (%1), "
                               "ez kivezetne a munkamappából.")
                    .arg(konyvtar);
            m_ui.logAdd(why);
            m_ui.notice(name + QStringLiteral(": ") + why);
            continue;
        }
        QString years;
        // Each year gets one recipe call; each success appends " 2013" and so on, so the log reads
        // "( 2012 2013 év OK)".
        for (int y = first; y <= last; ++y) {
            const QString evs = QString::number(y);
            if (callRecipe(slot, konyvtar, celkonyvtar, evs, tarolas))
                years += QLatin1Char(' ') + evs;
            // Updated after every year, so the window keeps moving during long companies.
            m_ui.screenUpdate();
        }
        if (!years.isEmpty()) {
            m_ui.logAdd(QStringLiteral("(") + years + QStringLiteral(" év OK)"));
            m_ui.logSelectLast();
        }
    }
}

void BackupEngine::Elemzes(bool tarolas)
{
    // Cached folder listings from earlier runs are dropped before this run reads the disk.
    m_fs.forgetListings();
    FileSystem::Run trusted(m_fs);
    // Per-run slot counters are cleared before any list is read into them.
    slots.resetRun();

    auto read = [&](int slot) {
        const SlotInfo* info = slotInfo(slot);
        ReadCompanyList(m_fs, m_ui, info->siblingFolder(), info->workFile(),
                        QString::fromUtf16(info->listFile), slot, slots);
    };
    if (isTicked(Row::Ledra2001))
        read(1);
    if (isTicked(Row::Solva2001))
        read(2);
    if (isTicked(Row::LedraWin))
        read(4);
    // TallixWin has two lists, read in the order 5, then 3.
    if (isTicked(Row::TallixWin)) {
        read(5);
        read(3);
    }
    if (isTicked(Row::RovanaWin))
        read(6);
    // With startYear 2015, slots 7 and 8 are skipped and slots 15 to 25 are read, since each one
    // needs 2000 + slot to be at least startYear.
    if (isTicked(Row::PayrixWin)) {
        if (m_settings.startYear <= 2010)
            read(7);
        if (m_settings.startYear <= 2011)
            read(8);
        for (int slot = 12; slot <= 25; ++slot)
            if (m_settings.startYear <= 2000 + slot)
                read(slot);
    }
    if (isTicked(Row::SolvaWin))
        read(9);
    m_ui.companyFigures();
    m_ui.logClear();

    int visited = 0;
    for (const int slot : slotVisitOrder()) {
        const SlotInfo* info = slotInfo(slot);
        const ListSlot& s = slots[slot];
        // A slot is passed over when it has no companies, its list was not found, or its row is
        // not ticked; only the visited ones count for the message at the end.
        if (s.companies <= 0 || !s.found || !isTicked(info->row))
            continue;
        ++visited;
        m_ui.logAdd(QString::fromUtf16(info->logTitle)
                    + (tarolas ? QStringLiteral(" mentése") : QStringLiteral(" elemzése")));
        m_ui.logAdd(kRule);
        m_ui.logSelectLast();
        // A Payrix list that has vanished skips the pass, but the header and the summary line are
        // still logged.
        if (!isPayrixSlot(slot) || m_fs.fileExists(s.listPath))
            runPass(slot, tarolas);
        m_ui.logAdd(QStringLiteral("Össz. %1 file, %2 byte")
                        .arg(s.files)
                        .arg(QString::number(s.bytes, 'f', 0)));
        m_ui.logAdd(QString());
        m_ui.repaint();
    }
    m_ui.logAdd(kRule);
    m_ui.setFileName(QString());
    m_ui.setCompanyName(QString());
    m_ui.repaint();
    // Done only once the copies and their list are on the disk; a slow drive
    // may take a while to take them, and the window says what it waits for.
    if (tarolas && m_run) {
        m_ui.setCompanyName(QStringLiteral("A mentés lemezre írása..."));
        m_ui.repaint();
        // The guard clears the company field even if finish throws.
        const auto cleared = qScopeGuard([this] { m_ui.setCompanyName(QString()); });
        m_run->finish(hostCalls.flush);
    }
    m_ui.logAdd(tarolas ? QStringLiteral("A mentés befejeződött")
                        : QStringLiteral("Az analízis befejeződött"));
    m_ui.logSelectLast();
    m_ui.screenUpdate();
    // Only an analysis that visited nothing reports. The message tells apart "nothing ticked" from
    // "ticked but not installed or without companies".
    if (!tarolas && visited == 0) {
        const bool anyTicked = std::find(m_settings.ticked.cbegin(), m_settings.ticked.cend(), true)
                               != m_settings.ticked.cend();
        m_ui.showMessage(anyTicked ? QStringLiteral("Nincs mit felmérni: a bejelölt programok "
                                                    "közül egyik sincs telepítve ezen a gépen, "
                                                    "vagy nincs egy cége sem.")
                                   : QStringLiteral("Nincs mit felmérni: egyetlen program sincs "
                                                    "bejelölve."));
    }
}

bool BackupEngine::prepareBackupTarget()
{
    // Creates the target, resets OverwriteMode to 0 for this backup, and reports whether the
    // folder exists afterwards.
    ForceFolders(m_fs, m_settings.target);
    values.OverwriteMode = 0;
    return m_fs.folderExists(m_settings.target);
}

BackupEngine::BackupResult BackupEngine::runBackup(const std::function<void()>& whileHeld)
{
    if (!prepareBackupTarget())
        return BackupResult::NoTarget;
    hostio::FolderLock lock;
    bool busy = false;
    // Only a busy lock gives the soft Busy result; any other failure to lock is thrown as access
    // denied.
    if (!m_fs.lockFolder(m_settings.target, lock, &busy)) {
        if (!busy)
            throw IoError(ErrAccessDenied, m_settings.target);
        m_ui.showMessage(busyMessage());
        return BackupResult::Busy;
    }
    // With the target held, every temporary file in it is a killed run's.
    QSet<QString> subs;
    // Several slots may share a target subfolder; the set makes each one cleaned once.
    for (const SlotInfo& info : slotCatalogue())
        subs.insert(QString::fromUtf16(info.targetSub));
    for (const QString& sub : std::as_const(subs))
        m_fs.removeLeftoverTemps(m_settings.target + sub);
    m_run = std::make_unique<BackupRun>(m_fs, m_settings.target);
    // m_run is reset even when Elemzes or the callback throws. The callback runs while both m_run
    // and the lock are still in scope.
    const auto runEnds = qScopeGuard([this] { m_run.reset(); });
    Elemzes(true);
    if (whileHeld)
        whileHeld();
    return BackupResult::Done;
}

QString BackupEngine::busyMessage() const
{
    return busyText(m_settings.target, QStringLiteral("a mentést"));
}

VerifyResult BackupEngine::runVerify(bool againstSource)
{
    // Held while it reads, so that no backup changes the folder under it; a
    // folder that cannot be held (a read-only disk) is read all the same.
    hostio::FolderLock lock;
    bool busy = false;
    // A lock that fails for any reason other than busy does not stop the check; the folder is read
    // unlocked.
    if (!m_fs.lockFolder(m_settings.target, lock, &busy) && busy) {
        m_ui.showMessage(busyText(m_settings.target, QStringLiteral("az ellenőrzést")));
        VerifyResult r;
        r.busy = true;
        return r;
    }
    m_fs.forgetListings();
    return Verification(m_fs, m_ui).run(m_settings.target, againstSource);
}

QString BackupEngine::saveLog(const QStringList& lines, const QString& pathText)
{
    // The current folder is set first so that a relative pathText lands in ProgramFolder; the
    // returned path is the absolute one actually written.
    m_fs.setCurrentFolder(values.ProgramFolder);
    const QString path = pathText.isEmpty()
                             ? WinPath::join(values.ProgramFolder, u"vxnaplo.txt")
                             : pathText;
    textfile::writeLines(m_fs, path, lines);
    return m_fs.absolute(path);
}

} // namespace vx::backup
