#pragma once

#include "common/Siblings.h"

#include <QString>

#include <array>
#include <span>

namespace vx {

class FileSystem;
class Messenger;

// The seven rows of the backup tool's main window, in screen order.
enum class Row { Ledra2001, Solva2001, LedraWin, TallixWin, RovanaWin, PayrixWin, SolvaWin };
constexpr int kRowCount = 7;

// Which years a slot's pass asks.
enum class YearRule {
    FromStart,       // StartYear to 2025
    FromXe6Start,    // XE6StartYear to 2025
    FromStartTo2015, // StartYear to 2015
    Fixed2005To2010, // 2005 to 2010 whatever StartYear is
    OwnYear,         // the slot's own year only
};

// Fixed description of one of the company-list slots 1 to 25 (10 and 11 are
// never used), with what its pass reads from each record (taken from the
// list's layout in common/ListLayouts.h).
struct SlotInfo
{
    int slot;
    Row row;
    Product product; // whose install folder and work-folder file the pass reads
    const char16_t* listFile;
    int recordSize;
    const char16_t* logTitle;
    const char16_t* targetSub; // "\LEDRAWIN\"
    int year;                  // PayrixWIN yearly slots: 2011..2025; else 0
    int nameOffset;
    int nameCapacity;
    bool nameDos; // name stored in code page 852
    int folderOffset;
    int folderCapacity;
    YearRule years;

    QString siblingFolder() const; // "C:\LEDRAWIN", as the backup tool writes it
    QString workFile() const;      // the work-folder file in that folder
};

std::span<const SlotInfo> slotCatalogue();   // the 23 used slots in slot order
const SlotInfo* slotInfo(int slot);          // nullptr for 10, 11 and out of range
// A company name of the slot's list as stored (lists::companyNameText).
QString companyNameText(const SlotInfo& slot, const QByteArray& nameBytes);
// The order in which a run visits the slots: 1, 2, 4, 3, 5, 6, 7, 8, 12..25, 9.
std::span<const int> slotVisitOrder();

constexpr int kFirstYear = 2001;
constexpr int kLastYear = 2025;

// Results of the current run for one slot.
struct ListSlot
{
    int companies = 0;
    bool found = false;
    int files = 0;
    double bytes = 0;
    QString listPath;
    QString workFolder; // ends with a backslash
};

class SlotTable
{
public:
    ListSlot& operator[](int slot) { return m_slots.at(slot); }
    const ListSlot& operator[](int slot) const { return m_slots.at(slot); }
    void clearAll() { m_slots = {}; }
    // Start of a run: found, files and bytes go; companies and paths stay.
    void resetRun();
    void resetCounters(); // files and bytes only
    int rowCompanies(Row row) const;
    int rowFiles(Row row) const;
    double rowBytes(Row row) const;

private:
    // A row's figure: the sum of one field over the row's slots.
    template <typename T>
    T rowSum(Row row, T ListSlot::*field) const;

    std::array<ListSlot, 26> m_slots{};
};

// Reads a sibling's work folder and counts the records of one company list.
void ReadCompanyList(FileSystem& fs, Messenger& messenger, const QString& siblingFolder,
                     const QString& workFileName, const QString& listFileName, int slot,
                     SlotTable& slots);

} // namespace vx
