/*
 * Holds the fixed table of the 23 used company-list slots and the per-run results table, and
 * counts the records of one sibling's company list. slotOf builds each SlotInfo at compile time
 * from a record layout, copying out only the name and folder fields' offsets and capacities, the
 * record size and whether names are DOS text. Lookups scan kSlots by slot number, and SlotTable
 * sums one ListSlot field over every slot whose row matches. ReadCompanyList follows a chain of
 * files: the sibling's work file names a work folder, and that folder holds the list whose size,
 * divided by the slot's record size, gives the company count.
 */
#include "backup/engine/Catalogue.h"

#include "common/CodePage.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/ListLayouts.h"
#include "common/Messenger.h"
#include "common/Siblings.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <QStringView>

namespace vx {

namespace {

// Only the "name" and "folder" fields are taken from the layout. recordSize is the whole layout's
// size, which ReadCompanyList divides the list file's size by. nameDos is read from the layout as
// well, and companyNameText later uses it to pick the decoder.
constexpr SlotInfo slotOf(int slot, Row row, Product sibling, const char16_t* list,
                          const RecordLayout& layout, const char16_t* title,
                          const char16_t* targetSub, int year, YearRule years)
{
    const RecordField& name = layout.field("name");
    const RecordField& folder = layout.field("folder");
    return {.slot = slot,
            .row = row,
            .product = sibling,
            .listFile = list,
            .recordSize = layout.size(),
            .logTitle = title,
            .targetSub = targetSub,
            .year = year,
            .nameOffset = name.offset,
            .nameCapacity = name.count,
            .nameDos = lists::namesInDosText(layout),
            .folderOffset = folder.offset,
            .folderCapacity = folder.count,
            .years = years};
}

// Every yearly slot shares its row, product, the kPxwCegek layout, target folder and the OwnYear
// rule. Only the slot number, year, list file and log title differ: yearly(14, 2014, ...) reads
// PXW4_CEGEK.DTA and logs as PayrixWIN2014.
constexpr SlotInfo yearly(int slot, int year, const char16_t* list, const char16_t* title)
{
    return slotOf(slot, Row::PayrixWin, Product::Payrix, list, lists::kPxwCegek, title,
                  u"\\PayrixWIN\\", year, YearRule::OwnYear);
}

// Entries are in slot order, with 10 and 11 absent, which makes 23. Slot numbers index SlotTable's
// 26-entry array directly, so none may exceed 25. Slots 3 and 5 share Row::TallixWin, so that
// row's sums add both lists.
constexpr std::array<SlotInfo, 23> kSlots = {{
    slotOf(1, Row::Ledra2001, Product::Ledra2001, u"CEGEK.DTA", lists::kCegek248,
           u"LEDRA2001", u"\\LEDRA2001\\", 0, YearRule::FromStart),
    slotOf(2, Row::Solva2001, Product::Solva2001, u"CEGEK.DTA", lists::kCegek249,
           u"SOLVA2001", u"\\SOLVA2001\\", 0, YearRule::FromStart),
    slotOf(3, Row::TallixWin, Product::Tallix, u"XE6_CEGEK.DTA", lists::kXe6Cegek,
           u"TallixWIN XE6", u"\\TallixWIN\\", 0, YearRule::FromXe6Start),
    slotOf(4, Row::LedraWin, Product::Ledra, u"CEGEK.DTA", lists::kCegek248,
           u"LEDRAWIN", u"\\LEDRAWIN\\", 0, YearRule::FromStart),
    slotOf(5, Row::TallixWin, Product::Tallix, u"CEGLIST.DTA", lists::kCeglist,
           u"TallixWIN", u"\\TallixWIN\\", 0, YearRule::FromStartTo2015),
    slotOf(6, Row::RovanaWin, Product::Rovana, u"UJCEGEK.DTA", lists::kUjcegek,
           u"RovanaWIN", u"\\RovanaWIN\\", 0, YearRule::FromStart),
    slotOf(7, Row::PayrixWin, Product::Payrix, u"CEGEK.DTA", lists::kCegek248,
           u"PayrixWIN", u"\\PayrixWIN\\", 0, YearRule::Fixed2005To2010),
    yearly(8, 2011, u"PXW_CEGEK.DTA", u"PayrixWIN2011"),
    slotOf(9, Row::SolvaWin, Product::Solva, u"CEGEK.DTA", lists::kCegek339,
           u"SOLVAWIN", u"\\SOLVAWIN\\", 0, YearRule::FromStart),
    yearly(12, 2012, u"PXW_CEGEK.DTA", u"PayrixWIN2012"),
    yearly(13, 2013, u"PXW_CEGEK.DTA", u"PayrixWIN2013"),
    yearly(14, 2014, u"PXW4_CEGEK.DTA", u"PayrixWIN2014"),
    yearly(15, 2015, u"PXW5_CEGEK.DTA", u"PayrixWIN2015"),
    yearly(16, 2016, u"PXW6_CEGEK.DTA", u"PayrixWIN2016"),
    yearly(17, 2017, u"PXW7_CEGEK.DTA", u"PayrixWIN2017"),
    yearly(18, 2018, u"PXW8_CEGEK.DTA", u"PayrixWIN2018"),
    yearly(19, 2019, u"PXW9_CEGEK.DTA", u"PayrixWIN2019"),
    yearly(20, 2020, u"PXW20_CEGEK.DTA", u"PayrixWIN2020"),
    yearly(21, 2021, u"PXW21_CEGEK.DTA", u"PayrixWIN2021"),
    yearly(22, 2022, u"PXW22_CEGEK.DTA", u"PayrixWIN2022"),
    yearly(23, 2023, u"PXW23_CEGEK.DTA", u"PayrixWIN2023"),
    yearly(24, 2024, u"PXW24_CEGEK.DTA", u"PayrixWIN2024"),
    yearly(25, 2025, u"PXW25_CEGEK.DTA", u"PayrixWIN2025"),
}};

// Names each of the 23 slots exactly once. Here 4 comes before 3 and 9 comes last, after the
// yearly slots 12 to 25.
constexpr std::array<int, 23> kVisitOrder = {1,  2,  4,  3,  5,  6,  7,  8,  12, 13, 14, 15,
                                             16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 9};

} // namespace

// Looked up in the product table on each call, so slots sharing a product, such as all the yearly
// ones, get the same folder.
QString SlotInfo::siblingFolder() const
{
    return productInfo(product).backupFolder;
}

QString SlotInfo::workFile() const
{
    return productInfo(product).backupWorkFile;
}

std::span<const SlotInfo> slotCatalogue()
{
    return kSlots;
}

// Linear scan over the 23 entries. It returns a pointer into the static table, which stays valid
// for the program's life, or nullptr for 10, 11 and any number not listed.
const SlotInfo* slotInfo(int slot)
{
    for (const SlotInfo& s : kSlots)
        if (s.slot == slot)
            return &s;
    return nullptr;
}

// nameDos chooses the decoding: DOS text conversion for layouts that store names that way, code
// page 1250 otherwise.
QString companyNameText(const SlotInfo& slot, const QByteArray& nameBytes)
{
    return slot.nameDos ? DosToWindowsText(nameBytes) : fromCp1250(nameBytes);
}

std::span<const int> slotVisitOrder()
{
    return kVisitOrder;
}

// companies, listPath and workFolder survive, so a run keeps the counts from ReadCompanyList,
// while found must be set again by a fresh read.
void SlotTable::resetRun()
{
    for (ListSlot& s : m_slots) {
        s.found = false;
        s.files = 0;
        s.bytes = 0;
    }
}

void SlotTable::resetCounters()
{
    for (ListSlot& s : m_slots) {
        s.files = 0;
        s.bytes = 0;
    }
}

// Walks kSlots rather than m_slots, so the unused indexes 0, 10 and 11 never contribute.
// Row::TallixWin, for example, sums slots 3 and 5. T is int or double, following the member
// pointer passed in.
template <typename T>
T SlotTable::rowSum(Row row, T ListSlot::*field) const
{
    T n = 0;
    for (const SlotInfo& s : kSlots)
        if (s.row == row)
            n += m_slots[s.slot].*field;
    return n;
}

int SlotTable::rowCompanies(Row row) const { return rowSum(row, &ListSlot::companies); }
int SlotTable::rowFiles(Row row) const { return rowSum(row, &ListSlot::files); }
double SlotTable::rowBytes(Row row) const { return rowSum(row, &ListSlot::bytes); }

// A missing work file, folder or list returns quietly and leaves the slot untouched, including
// found. Only a failed read of the work file or a failed open of the list shows an I/O message.
void ReadCompanyList(FileSystem& fs, Messenger& messenger, const QString& siblingFolder,
                     const QString& workFileName, const QString& listFileName, int slot,
                     SlotTable& slots)
{
    const QString workFile = siblingFolder + QLatin1Char('\\') + workFileName;
    if (!fs.fileExists(workFile))
        return;
    QString workFolder;
    int err = 0;
    // Only the first line of the work file is read; it must name the work folder.
    if (!textfile::readFirstLine(fs, workFile, &workFolder, &err)) {
        messenger.showMessage(QStringLiteral("I/O hiba=%1 Fájl: %2").arg(err).arg(workFile));
        return;
    }
    // Used exactly as written: a line with stray blanks names no folder.
    if (workFolder.isEmpty() || !fs.folderExists(workFolder))
        return;
    const QString list = workFolder + QLatin1Char('\\') + listFileName;
    if (!fs.fileExists(list))
        return;
    // The list is opened ReadWrite though only its size is used, so a list that cannot be opened
    // for writing is reported as an I/O error and not counted.
    WinFile f;
    if (!f.open(fs, list, WinFile::ReadWrite)) {
        messenger.showMessage(QStringLiteral("I/O hiba=%1 Fájl: %2").arg(f.error()).arg(list));
        return;
    }
    const SlotInfo* info = slotInfo(slot);
    // A slot outside the catalogue falls back to 248-byte records. Integer division drops a
    // trailing partial record: a 1000-byte list of 248-byte records counts 4 companies.
    const int recordSize = info ? info->recordSize : 248;
    // slots[slot] goes through std::array::at, so a slot above 25 throws std::out_of_range instead
    // of writing past the table.
    ListSlot& s = slots[slot];
    s.companies = int(f.size() / recordSize);
    f.close();
    s.listPath = list;
    // The trailing backslash added here is the one ListSlot::workFolder promises.
    s.workFolder = workFolder + QLatin1Char('\\');
    s.found = true;
}

} // namespace vx
