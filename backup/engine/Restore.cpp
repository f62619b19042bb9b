/*
 * Restores the LEDRA2001 and SOLVA2001 siblings' company data from a backup into their work
 * folders. visszaOlvas reads a sibling's company list and keeps only the companies that have data
 * for some year, and for SOLVA2001 it also gathers the year list. LEDRAvisszaToltes plans every
 * file first, then saves each file it will overwrite into a new VISSZATOLTES_ELOTT folder under
 * the program folder, and only then copies the backup's files over. programItems, yearItems and
 * companyLine supply the dialog's texts, while closingMessage and notRestorableMessage phrase the
 * outcome for the user.
 */
#include "backup/engine/Restore.h"

#include "backup/engine/BackupEngine.h"
#include "backup/engine/FileCopy.h"
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/ListLayouts.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"

#include <QSet>

#include <algorithm>

namespace vx::backup {

namespace {

const QString kChoose = QStringLiteral("Válasszon!");
const QString kAllYears = QStringLiteral("Összes év");

// The DOS siblings' lists: both record sizes hold these fields alike.
constexpr const RecordField& kName = lists::kCegek248.field("name");
constexpr const RecordField& kFolder = lists::kCegek248.field("folder");
// The siblings trust the tax number's length byte, so a longer one runs on
// into the next fields and pushes the folder column to the right; only the
// record's end stops it.
constexpr int kTaxOffset = lists::kCegek248.field("taxNumber").offset;
constexpr int kTaxRunOn = 255;

// Empty when slotInfo knows no such slot.
QString siblingName(int slot)
{
    const SlotInfo* info = slotInfo(slot);
    return info ? QString::fromUtf16(info->logTitle) : QString();
}

// One file of a restore: its name, and whether the sibling's folder has it.
struct PlannedFile
{
    QString name;
    qint64 size = 0;
    // True when the sibling's folder already has the file, so it is saved before it is
    // overwritten.
    bool replaces = false;
};

struct PlannedCompany
{
    // Points into the ticked list passed to LEDRAvisszaToltes, which outlives the plan.
    const RestoreCompany* company;
    QString from; // backup folder
    QString to;   // sibling's company folder
    QList<PlannedFile> files;
};

} // namespace

QStringList Restore::programItems(const SlotTable& slots)
{
    // The first item is a prompt. A program is offered only when its slot counted companies, and
    // PAYRIXWIN sums slots 7 and 8.
    QStringList items{QStringLiteral("Kérem válasszon!")};
    auto add = [&](bool has, const char16_t* text) {
        if (has)
            items << QString::fromUtf16(text);
    };
    add(slots[1].companies > 0, u"LEDRA2001 program");
    add(slots[2].companies > 0, u"SOLVA2001 program");
    add(slots[3].companies > 0, u"FIXORA program");
    add(slots[4].companies > 0, u"LEDRAWIN program");
    add(slots[5].companies > 0, u"TALLIXWIN program");
    add(slots[6].companies > 0, u"ROVANAWIN program");
    add(slots[7].companies + slots[8].companies > 0, u"PAYRIXWIN program");
    add(slots[9].companies > 0, u"SOLVAWIN program");
    return items;
}

QStringList Restore::yearItems()
{
    QStringList items{kChoose};
    // After the prompt come the years from kFirstYear to kLastYear, in order.
    for (int y = kFirstYear; y <= kLastYear; ++y)
        items << QString::number(y);
    return items;
}

void Restore::EvlistaRendezes(QStringList& items)
{
    // The first item stays in place and the rest sort as text, which orders four-digit years by
    // number; two items or fewer are left as they are.
    if (items.size() > 2)
        std::sort(items.begin() + 1, items.end(),
                  [](const QString& a, const QString& b) { return a < b; });
}

QString Restore::companyLine(const QByteArray& record)
{
    // Builds a row of fixed columns: the name converted from DOS text, cut and padded to 20; the
    // tax number padded to 13; the folder cut and padded to 8; with single spaces between them.
    const QString name =
        DosToWindowsText(record::shortTextBytes(record, kName.offset, kName.count)).left(20);
    const QString tax = record::shortText(record, kTaxOffset, kTaxRunOn);
    const QString folder = record::shortText(record, kFolder.offset, kFolder.count).left(8);
    return PadRight(name, 20) + QLatin1Char(' ') + PadRight(tax, 13) + QLatin1Char(' ') +
           PadRight(folder, 8);
}

// Only the two restorable programs map to a slot; any other item gives 0, which LEDRAvisszaToltes
// refuses.
int Restore::slotOfProgram(const QString& item)
{
    if (item.startsWith(u"LEDRA2001"))
        return 1;
    if (item.startsWith(u"SOLVA2001"))
        return 2;
    return 0;
}

RestoreListing Restore::visszaOlvas(int slot)
{
    RestoreListing out;
    visszaOlvas(slot, out);
    return out;
}

void Restore::visszaOlvas(int slot, RestoreListing& out)
{
    const SlotInfo* info = slotInfo(slot);
    FileSystem& fs = m_engine.fs();
    // Cached listings are dropped and the slot counters reset, so the company list is read fresh
    // for this slot.
    fs.forgetListings();
    FileSystem::Run trusted(fs);
    m_engine.slots.resetCounters();
    ReadCompanyList(fs, m_engine.ui(), info->siblingFolder(), info->workFile(),
                    QString::fromUtf16(info->listFile), slot, m_engine.slots);

    // The listing starts over with only the prompt as its year list, so a list that cannot be
    // opened leaves opened false and no companies.
    out = RestoreListing{};
    out.years = QStringList{kChoose};
    WinFile list;
    // The list is opened through the path ReadCompanyList stored in the slot table.
    if (!list.open(fs, m_engine.slots[slot].listPath, WinFile::ReadWrite)) {
        m_engine.ui().showMessage(QStringLiteral("Nem elérhető"));
        return;
    }
    out.opened = true;
    const QString celkonyvtar = m_engine.target() + QString::fromUtf16(info->targetSub);
    // Only SOLVA2001, slot 2, builds a year list from its companies' years.
    const bool yearList = slot == 2;
    bool replaced = false;

    RecordReader records(list, info->recordSize);
    while (records.next()) {
        const QByteArray& rec = records.record();
        RestoreCompany c;
        c.folder = record::shortText(rec, kFolder.offset, kFolder.count);
        // A folder that climbs out of the work folder is never measured, so it
        // never has data: such a company is not listed.
        if (!isSafeEntryName(c.folder))
            continue;
        // A year counts when the recipe check for that folder and year returns true; a company
        // with no such year is not listed.
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            const QString evs = QString::number(y);
            if (m_engine.callRecipe(slot, c.folder, celkonyvtar, evs, false))
                c.years << evs;
        }
        if (c.years.isEmpty())
            continue;
        c.line = companyLine(rec);
        c.name = DosToWindowsText(record::shortTextBytes(rec, kName.offset, kName.count));
        // The first year found replaces the prompt with the all-years item. After that, a year is
        // added once, counting as already listed when some item starts with it.
        if (yearList) {
            for (const QString& y : std::as_const(c.years)) {
                const bool listed = std::any_of(out.years.cbegin(), out.years.cend(),
                                                [&](const QString& i) { return i.startsWith(y); });
                if (listed)
                    continue;
                if (!replaced) {
                    out.years = QStringList{kAllYears};
                    replaced = true;
                }
                out.years << y;
            }
        }
        out.companies << c;
    }
    list.close();
    if (yearList)
        EvlistaRendezes(out.years);
}

QStringList Restore::recipeFiles(int slot, const QString& evs) const
{
    // Any slot other than 1 takes the SOLVA2001 tables.
    const bool ledra = slot == 1;
    const auto books = ledra ? tables::ledra2001Books() : tables::solva2001Books();
    const auto payroll = ledra ? tables::ledra2001Payroll() : tables::solva2001Payroll();
    RecipeRun run(m_engine, slot, QString(), QString(), evs, false);
    QStringList out;
    QSet<QString> seen;
    // Each entry is expanded for the year and kept once, compared by foldName, with books before
    // payroll.
    auto add = [&](const FileEntry& e) {
        const QString name = run.expand(e);
        if (!seen.contains(foldName(name))) {
            seen.insert(foldName(name));
            out << name;
        }
    };
    for (const FileEntry& e : books)
        add(e);
    for (const FileEntry& e : payroll)
        add(e);
    return out;
}

void Restore::setSource(const QString& folder)
{
    m_source = folder;
    // A non-empty source always ends in a backslash, so names can be appended to it directly; an
    // empty one means the engine's target.
    if (!m_source.isEmpty() && !m_source.endsWith(QLatin1Char('\\')))
        m_source += QLatin1Char('\\');
}

QString Restore::source() const
{
    return m_source.isEmpty() ? m_engine.target() : m_source;
}

QString Restore::backupFolder(int slot, const QString& folder) const
{
    // The parts are concatenated without adding separators.
    return source() + QString::fromUtf16(slotInfo(slot)->targetSub) + folder;
}

QStringList Restore::backupYears(int slot, const QString& folder) const
{
    QStringList years;
    const QString from = backupFolder(slot, folder);
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        const QString evs = QString::number(y);
        // A year is in the backup when VERZ plus the year plus .DTA exists as a file in the
        // company's backup folder.
        const FileFacts f =
            m_engine.fs().facts(WinPath::join(from, QStringLiteral("VERZ") + evs + QStringLiteral(".DTA")));
        if (f.exists && !f.isFolder)
            years << evs;
    }
    return years;
}

RestoreResult Restore::LEDRAvisszaToltes(int slot, const QList<RestoreCompany>& ticked,
                                         const QString& yearItem, const QDateTime& now)
{
    RestoreResult result;
    // Any slot other than 1 or 2 gets an empty result back at once.
    if (slot != 1 && slot != 2)
        return result;
    FileSystem& fs = m_engine.fs();
    BackupUi& ui = m_engine.ui();
    fs.forgetListings();
    // result.backup names the slot's folder under the target, not under source(), for the closing
    // message.
    result.backup = fs.absolute(m_engine.target() + QString::fromUtf16(slotInfo(slot)->targetSub));
    result.yearItem = yearItem;
    if (ticked.isEmpty()) {
        result.why = RestoreResult::Nothing::NoCompany;
        return result;
    }
    const QString workFolder = m_engine.slots[slot].workFolder;
    if (workFolder.isEmpty()) {
        result.why = RestoreResult::Nothing::NoWorkFolder;
        return result;
    }

    bool oneYear = false;
    // A year item that is not a number in range, such as the all-years item, restores every year
    // found.
    const int chosen = yearItem.toInt(&oneYear);
    oneYear = oneYear && chosen >= kFirstYear && chosen <= kLastYear;

    // What is to be copied is settled before anything is written, so that every
    // file to be replaced is safe before the first one is.
    QList<PlannedCompany> plan;
    QSet<QString> companiesSeen;
    for (const RestoreCompany& c : ticked) {
        // Unsafe folder names and companies ticked twice, compared by foldName, are skipped, so no
        // company is planned twice.
        if (!isSafeEntryName(c.folder) || companiesSeen.contains(foldName(c.folder)))
            continue;
        companiesSeen.insert(foldName(c.folder));
        PlannedCompany pc{&c, backupFolder(slot, c.folder), workFolder + c.folder, {}};
        QSet<QString> namesSeen;
        // Names repeated across years are planned only once, so a shared file is copied a single
        // time.
        for (const QString& evs : backupYears(slot, c.folder)) {
            if (oneYear && evs.toInt() != chosen)
                continue;
            for (const QString& name : recipeFiles(slot, evs)) {
                if (namesSeen.contains(foldName(name)))
                    continue;
                namesSeen.insert(foldName(name));
                const FileFacts src = fs.facts(pc.from + name);
                if (!src.exists || src.isFolder)
                    continue; // what the backup lacks stays as the sibling has it
                const FileFacts dst = fs.facts(pc.to + name);
                pc.files << PlannedFile{name, src.size, dst.exists};
            }
        }
        // Companies with nothing to copy are left out, so they count as neither companies nor
        // files.
        if (!pc.files.isEmpty())
            plan << pc;
    }

    // The safety copies: a folder of its own per restore, never one reused.
    const QString sibling = siblingName(slot);
    for (const PlannedCompany& pc : std::as_const(plan)) {
        for (const PlannedFile& f : pc.files) {
            if (!f.replaces)
                continue;
            // The safety folder is chosen at the first file to replace and stamped with now to the
            // second; if that name exists, _2, _3 and so on are tried until one is free.
            if (result.safetyFolder.isEmpty()) {
                const QString base = m_engine.values.ProgramFolder +
                                     QStringLiteral("\\VISSZATOLTES_ELOTT\\") +
                                     now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
                result.safetyFolder = base;
                for (int n = 2; fs.exists(result.safetyFolder); ++n)
                    result.safetyFolder = base + QLatin1Char('_') + QString::number(n);
            }
            // Saved files go under the sibling's name, then the company folder; a folder that
            // still does not exist after ForceFolders stops the restore.
            const QString folder = WinPath::join(WinPath::join(result.safetyFolder, sibling),
                                                        pc.company->folder);
            ForceFolders(fs, folder);
            if (!fs.folderExists(folder))
                throw IoError(ErrPathNotFound, folder);
            ui.setCompanyName(pc.company->name);
            ui.setFileName(f.name + QLatin1Char(' '));
            const QString current = pc.to + f.name;
            // Every safety copy finishes before any restored file is written, so a failed copy
            // throws while the work folder is still untouched.
            if (!copyThroughTemp(fs, ui, current, folder + f.name, fs.facts(current).size))
                throw IoError(ErrAccessDenied, current);
            ++result.saved;
        }
    }

    for (const PlannedCompany& pc : std::as_const(plan)) {
        ui.setCompanyName(pc.company->name);
        m_engine.foStart(int(pc.files.size()));
        // The company folder is created when missing; if it still does not exist, nothing is
        // copied into it.
        ForceFolders(fs, pc.to);
        if (!fs.folderExists(pc.to))
            throw IoError(ErrPathNotFound, pc.to);
        for (const PlannedFile& f : pc.files) {
            ui.setFileName(f.name + QLatin1Char(' '));
            const QString target = pc.to + f.name;
            const FileFacts dst = fs.facts(target);
            // A rename would replace a read-only file; the sibling's own
            // program could not write it either, so it stops the restore.
            if (dst.exists && (dst.readOnly || dst.isFolder))
                throw IoError(ErrAccessDenied, target);
            // The size passed on was measured during planning.
            if (!copyThroughTemp(fs, ui, pc.from + f.name, target, f.size))
                throw IoError(ErrAccessDenied, pc.from + f.name);
            ++result.files;
            m_engine.foStep();
        }
        // companies counts only companies whose files were all copied, since any failure throws
        // first.
        ++result.companies;
        m_engine.foReset();
    }
    ui.setFileName(QString());
    ui.setCompanyName(QString());
    ui.repaint();
    return result;
}

QString Restore::closingMessage(const RestoreResult& r)
{
    // With no file restored, the reason comes from r.why; for NoData the year is named only when
    // yearItem reads as a number.
    if (r.files == 0) {
        QString why;
        switch (r.why) {
        case RestoreResult::Nothing::NoCompany:
            why = QStringLiteral("nincs bejelölt cég. Jelölje be a listában a visszatöltendő "
                                 "cégeket.");
            break;
        case RestoreResult::Nothing::NoWorkFolder:
            why = QStringLiteral("a program munkamappája nem található ezen a gépen.");
            break;
        case RestoreResult::Nothing::NoData: {
            bool oneYear = false;
            const int year = r.yearItem.toInt(&oneYear);
            why = QStringLiteral("a mentésben (%1) nincs adata a bejelölt cégeknek %2. Nézze "
                                 "meg, jó-e a célmappa a főablakban.")
                      .arg(r.backup,
                           oneYear ? QStringLiteral("a %1. évből").arg(year)
                                   : QStringLiteral("egyik évből sem"));
            break;
        }
        }
        return QStringLiteral("Nem került vissza egy fájl sem: ") + why;
    }
    QString text = QStringLiteral("A visszatöltés befejeződött: %1 cég %2 fájlja került vissza.")
                       .arg(r.companies)
                       .arg(r.files);
    // The safety folder is named only when something was saved in it.
    if (r.saved > 0)
        text += QStringLiteral("\nA felülírt %1 fájl korábbi változata itt maradt: %2")
                    .arg(r.saved)
                    .arg(r.safetyFolder);
    else
        text += QStringLiteral("\nMeglévő fájl nem íródott felül.");
    return text;
}

QString Restore::notRestorableMessage(const QString& item, bool nothingChosen, bool listedOther)
{
    // Checks run in order: no program chosen, then a list that belongs to another program, then an
    // unsupported program.
    if (nothingChosen)
        return QStringLiteral("Nem került vissza egy fájl sem: nincs kiválasztva program. "
                              "Válassza ki, melyik program adatait tölti vissza.");
    if (listedOther)
        return QStringLiteral("Nem került vissza egy fájl sem: a cégek listája nem a kiválasztott "
                              "programé. Válassza ki újra a programot, és jelölje be a cégeket.");
    QString name = item;
    // The " program" suffix of the items is removed, so "FIXORA program" gives FIXORA.
    name.remove(QStringLiteral(" program"));
    return QStringLiteral("Nem került vissza egy fájl sem: a(z) %1 adatainak visszatöltését a "
                          "program nem ismeri; csak a LEDRA2001 és a SOLVA2001 adatai tölthetők "
                          "vissza.")
        .arg(name);
}

} // namespace vx::backup
