#pragma once

#include "backup/recipes/Recipe.h"

#include <span>

// The file tables of the recipes, one per sibling family. They are data: the
// siblings' users expect a backup to hold these names, in this order, with
// these counts, so every quirk of the lists (repeated entries, odd spellings)
// is kept as the siblings have it.
namespace vx::backup::tables {

// ---- LEDRA2001 and SOLVA2001 ----
std::span<const FileEntry> ledra2001Books(); // bookkeeping list, 26
std::span<const FileEntry> solva2001Books(); // bookkeeping list, 22
std::span<const FileEntry> ledra2001Payroll(); // 11
std::span<const FileEntry> solva2001Payroll(); // the same 11 + "\KMCFILE.DTA"
constexpr int kDosPayrollBarMaximum = 12;

// ---- TallixWIN, both editions in one table ----
struct TallixEntry
{
    enum Edition : unsigned char { Both, Ed15, EdXE6 };
    QStringView name;
    Edition edition = Both;
    bool steps = true; // false: the bar does not move after this entry
};
std::span<const TallixEntry> tallixTable();
// Entries up to and including "\RAKT" come before the warehouse group.
constexpr int kTallixFirstPart = 96;
constexpr int kTallixFilesAnnounced = 132;
constexpr int kTallixBarMaximum = 133;

// ---- PayrixWIN yearly family 2011..2025 ----
// One member column per group of years that keep the same file set.
struct PayrixMember
{
    int firstYear;
    int lastYear;
    int n; // added to files, maximum of FoCsik
};
std::span<const PayrixMember> payrixMembers();
int payrixMemberIndex(int year); // -1 outside 2011..2025

struct PayrixEntry
{
    enum Kind : unsigned char {
        Plain,      // with an extension a fixed name, else prefix + evs + ".DTA"
        MemberYear, // prefix + the member's own year + ".DTA"
        Monthly,    // the monthly group; name unused
    };
    QStringView name;
    Kind kind;
    // One letter per member column: '-' not handed over; 'Y' year folder;
    // 'y' year folder without a bar step; 'C' company folder; 'X' from the
    // company folder into the year folder of the backup.
    const char* where;
};
std::span<const PayrixEntry> payrixYearTable();
std::span<const char16_t* const> payrixMonthlyPrefixes();

// ---- PayrixWIN undated (years up to 2010) ----
std::span<const FileEntry> payrixUndated(); // 35

// ---- SolvaWIN ----
std::span<const FileEntry> solvaWinTable(); // 39

// ---- RovanaWIN ----
std::span<const FileEntry> rovanaWinTable(); // 3

} // namespace vx::backup::tables
