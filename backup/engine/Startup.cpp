/*
 * Holds BackupEngine's start-up and main-window state: today's text, the program folder taken from
 * the current folder, whether the run is portable, the target folder in its fixed or dated form,
 * the free space there, and the figures the window shows. RBhordozhatoClick picks the target and
 * passes it to EcelkonyvtarExit, which normalises it, refreshes the free space through SzabadTer
 * and saves the base in the program folder's HOVAMENT.TXT. screenFigures then compares the ticked
 * rows' sizes with that free space. With sideEffects false the same paths are worked out without
 * creating folders, the marker or HOVAMENT.TXT.
 */
#include "backup/engine/BackupEngine.h"
#include "backup/engine/SizeText.h"

#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Siblings.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <algorithm>

namespace vx::backup {

namespace {

// Holds the last chosen target base; it is read back when the run was started with FIXUT.
const QString kHovament = QStringLiteral("\\HOVAMENT.TXT");
const QString kMarker = QStringLiteral("\\USBDISK.DTA");
const QString kRovanaList = WinPath::join(productInfo(Product::Rovana).backupFolder, u"UJCEGEK.DTA");
// The sibling's company list has one 380-byte record per company, so the count is the file size
// divided by this.
constexpr int kRovanaRecordSize = 380;
// The program's own version; the title adds the program file's month and day.
const QString kProgramVersion = QStringLiteral("25.01");

QString sizeField(double value)
{
    // Ten characters wide with two decimals, e.g. 1536.5 gives "   1536.50".
    return SizeText(10, 2, value);
}

} // namespace

void BackupEngine::initValues(const QDate& today, const QStringList& arguments)
{
    values.OverwriteMode = 0;
    values.TodayText = today.toString(QStringLiteral("yyyy.MM.dd"));
    QString folder = m_fs.currentFolder();
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    values.ProgramFolder = folder;
    // arguments as QCoreApplication::arguments(): the program's name first.
    const QStringList params = arguments.mid(1);
    // FIXUT may be any parameter, but the assistant flag counts only when it is the first one.
    values.FixedPathStart = params.contains(QStringLiteral("FIXUT"));
    values.StartedByAssistant = !params.isEmpty() && params.first() == QStringLiteral("Orvex");
}

bool BackupEngine::HordozhatoEllenorzes() const
{
    // With FIXUT and a saved HOVAMENT.TXT, the run counts as portable without looking for the
    // marker.
    if (values.FixedPathStart && m_fs.fileExists(values.ProgramFolder + kHovament))
        return true;
    WinFile marker;
    // Otherwise the marker file in the program folder must open for read and write; a missing file
    // or one that only opens read-only gives false.
    return marker.open(m_fs, values.ProgramFolder + kMarker, WinFile::ReadWrite);
}

QString BackupEngine::RBhordozhatoClick(bool fixed, bool sideEffects)
{
    // fixed and dated are always set opposite to each other.
    m_settings.fixed = fixed;
    m_settings.dated = !fixed;
    QString base = values.ProgramFolder;
    const QString hovament = values.ProgramFolder + kHovament;
    // Under FIXUT the base becomes the first line of HOVAMENT.TXT instead of the program folder; a
    // failed read throws with its error code.
    if (values.FixedPathStart && m_fs.fileExists(hovament)) {
        int err = 0;
        if (!textfile::readFirstLine(m_fs, hovament, &base, &err))
            throw IoError(err, hovament);
        if (sideEffects)
            ForceFolders(m_fs, base);
    }
    const QString marker = base + kMarker;
    QString message;
    if (fixed) {
        // The fixed target is the base itself under FIXUT, else base\MENTESEK.
        m_settings.target = values.FixedPathStart ? base : WinPath::join(base, u"MENTESEK");
        if (sideEffects) {
            WinFile f;
            // Creating the marker in the base is what marks the target fixed; if that fails, fixed
            // is turned back off and the message says why, while the target stays as set.
            if (!f.open(m_fs, marker, WinFile::Create)) {
                m_settings.fixed = false;
                message = QStringLiteral("Nem tudom létrehozni a jelző file-t (\"%1\" hiba: %2)!")
                              .arg(marker)
                              .arg(f.error());
            }
        }
    } else {
        // The dated target adds TodayText without its dots, eight digits that EcelkonyvtarExit
        // cuts off again before saving.
        const QString day = QString(values.TodayText).remove(QLatin1Char('.'));
        m_settings.target = values.FixedPathStart ? WinPath::join(base, day)
                                       : WinPath::join(WinPath::join(base, u"MENTESEK"), day);
        if (sideEffects)
            m_fs.remove(marker);
    }
    // Both branches end here, and the target may still be replaced at this step.
    EcelkonyvtarExit(sideEffects);
    return message;
}

void BackupEngine::EcelkonyvtarExit(bool sideEffects)
{
    QString t = m_settings.target;
    if (!t.isEmpty())
        t[0] = t.at(0).toUpper();
    const bool drive = t.size() >= 2 && t.at(0) >= QLatin1Char('A') && t.at(0) <= QLatin1Char('Z')
                       && t.at(1) == QLatin1Char(':');
    // A target without a drive letter, including an empty one, falls back to the program folder.
    if (!drive)
        t = values.ProgramFolder;
    if (!t.endsWith(QLatin1Char('\\')))
        t += QLatin1Char('\\');
    m_settings.target = t;
    SzabadTer();

    QString base = t;
    while (base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    // In dated mode the eight-digit day folder is cut, e.g. D:\MENTESEK\12345678 saves
    // D:\MENTESEK\.
    if (m_settings.dated && IsNumeric(base.right(8)))
        base.chop(8);
    if (sideEffects)
        textfile::writeLines(m_fs, values.ProgramFolder + kHovament, {base});
}

void BackupEngine::SzabadTer()
{
    // If the target does not exist yet, free space is measured on whichever folder is current.
    if (m_fs.folderExists(m_settings.target))
        m_fs.setCurrentFolder(m_settings.target);
    values.FreeBytes = m_fs.freeBytes(m_fs.currentFolder());
}

QString BackupEngine::freeSpaceText() const
{
    const double free = double(values.FreeBytes);
    // Shown in MB above 1 MiB and in kB otherwise, both in the ten-wide field.
    if (values.FreeBytes > 1048576)
        return sizeField(free / 1048576) + QStringLiteral(" MB");
    return sizeField(free / 1024) + QStringLiteral(" kB");
}

void BackupEngine::countRovanaCompanies()
{
    WinFile list;
    // Only a list that opens for read and write is counted; otherwise slot 6 keeps the value
    // clearAll left.
    if (list.open(m_fs, kRovanaList, WinFile::ReadWrite))
        slots[6].companies = int(list.size() / kRovanaRecordSize);
}

void BackupEngine::startFigures()
{
    slots.clearAll();
    countRovanaCompanies();
}

void BackupEngine::CheckBoxBeallitas()
{
    auto& ticked = m_settings.ticked;
    // Every row starts ticked; two rows are then cleared, and the sibling's row stays ticked only
    // when it has at least one company.
    ticked.fill(true);
    ticked[int(Row::Ledra2001)] = false;
    ticked[int(Row::Solva2001)] = false;
    ticked[int(Row::RovanaWin)] = slots[6].companies >= 1;
}

void BackupEngine::CBminEVChange(const QString& item)
{
    m_settings.startYear = yearOfItem(item);
}

int BackupEngine::yearOfItem(const QString& item)
{
    // The year is taken from the item's first four characters and clamped to the supported range,
    // e.g. "2019. évtől" gives 2019 when that is in range.
    const int year = NumericFilter(item.left(4)).toInt();
    return std::clamp(year, kFirstYear, kLastYear);
}

QStringList BackupEngine::yearItems(const QDate& today)
{
    QStringList items;
    // The list stops at the current year or at kLastYear, whichever comes first.
    const int last = std::min(today.year(), kLastYear);
    for (int year = kFirstYear; year <= last; ++year)
        items << QString::number(year) + QStringLiteral(". évtől");
    return items;
}

QString BackupEngine::windowTitle() const
{
    const FileFacts exe = m_fs.facts(WinPath::join(values.ProgramFolder, u"Vaultix.exe"));
    // The month and day of the program file's last write, or 0101 when that entry is missing or is
    // a folder.
    const QString monthDay = exe.exists && !exe.isFolder
                                 ? exe.lastWrite().date().toString(QStringLiteral("MMdd"))
                                 : QStringLiteral("0101");
    return QStringLiteral("Vaultix ") + kProgramVersion + QLatin1Char('.') + monthDay
           + QStringLiteral(" verzió");
}

ScreenFigures BackupEngine::screenFigures() const
{
    ScreenFigures f;
    double totalKb = 0;
    for (int r = 0; r < kRowCount; ++r) {
        const Row row = Row(r);
        f.files[r] = QString::number(slots.rowFiles(row));
        double kb = 0;
        f.companies[r] = QString::number(slots.rowCompanies(row));
        f.ticked[r] = m_settings.ticked[r];
        // Uses the same rule as CheckBoxBeallitas: the sibling's row is enabled only when it has
        // companies.
        f.rowEnabled[r] = row != Row::RovanaWin || slots[6].companies >= 1;
        if (m_settings.ticked[r]) {
            // Only ticked rows add to the total; an unticked row shows 0.00 kB.
            kb = slots.rowBytes(row) / 1024;
            totalKb += kb;
        }
        f.sizes[r] = sizeField(kb) + QStringLiteral(" kB");
    }
    f.total = totalKb > 1024 ? sizeField(totalKb / 1024) + QStringLiteral(" MB")
                             : sizeField(totalKb) + QStringLiteral(" kB");
    // fits compares kB with free bytes / 1024; saving is enabled only when the ticked rows fit and
    // hold something.
    f.fits = totalKb < double(values.FreeBytes) / 1024;
    f.enableMentes = f.fits && totalKb > 0;
    f.target = m_settings.target;
    f.freeSpace = freeSpaceText();
    f.fixed = m_settings.fixed;
    f.dated = m_settings.dated;
    return f;
}

} // namespace vx::backup
