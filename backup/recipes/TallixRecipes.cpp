/*
 * Backs up one TallixWIN company-year for either edition from a single table marked by edition.
 * tallixRecipe checks the year's \CONF as marker, sets the counts, then copies the table in two
 * parts around the warehouse group, followed by the twenty RHT files and the \PT and \PLIS groups,
 * which build names from the records of the year's list files. Entries of the other edition are
 * skipped. Names read from records go through copy() and its '..' check; table names go through
 * copyFixed.
 */
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"

#include "backup/engine/BackupEngine.h"
#include "common/DFuggvenyek.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"

#include <QStringBuilder>

namespace vx::backup {

using tables::TallixEntry;

namespace {

// Both editions in copy order; the numbers are the entries' places in the
// common list, which the edition column thins out.
const TallixEntry kTallix[] = {
    {u"\\AFAC"}, // 1
    {u"\\AJAN_SOR.DTA"}, // 2
    {u"\\AJANOLD.DTA"}, // 3
    {u"\\AJANKOLD.DTA", TallixEntry::EdXE6}, // 4
    {u"\\AJANKIEG.DTA"}, // 5
    {u"\\AJANLAT.DTA"}, // 6
    {u"\\AJANOLD.DTA", TallixEntry::EdXE6}, // 7
    {u"\\AK2FILE.DTA", TallixEntry::EdXE6}, // 8
    {u"\\AK2OLD.DTA", TallixEntry::EdXE6}, // 9
    {u"\\ANYKCONF", TallixEntry::EdXE6}, // 10
    {u"\\ARKF"}, // 11
    {u"\\AUTK"}, // 12
    {u"\\AUTO", TallixEntry::Ed15}, // 13
    {u"\\AUTOKART.DTA", TallixEntry::Ed15}, // 14
    {u"\\BACK", TallixEntry::Ed15}, // 15
    {u"\\BANKOK.DTA"}, // 16
    {u"\\BCNF"}, // 17
    {u"\\BEREKART.DTA"}, // 18
    {u"\\BEREND.DTA"}, // 19
    {u"\\BERSZERV.DTA"}, // 20
    {u"\\BESZJUT.DTA"}, // 21
    {u"\\BJSZ", TallixEntry::Ed15, false}, // 22
    {u"\\BEJL", TallixEntry::Ed15}, // 23
    {u"\\BSZSOROK.DTA"}, // 24
    {u"\\C2NF"}, // 25
    {u"\\CONF"}, // 26
    {u"\\DARF"}, // 27
    {u"\\DEVA"}, // 28
    {u"\\DEVC"}, // 29
    {u"\\FIFO"}, // 30
    {u"\\FVRMUNKA.DTA", TallixEntry::Ed15}, // 31
    {u"\\FVJ", TallixEntry::Ed15}, // 32
    {u"\\GYAUTOK.DTA", TallixEntry::Ed15}, // 33
    {u"\\GYFSOROK.DTA", TallixEntry::Ed15}, // 34
    {u"\\EANPREF.DTA", TallixEntry::EdXE6}, // 35
    {u"\\GYFUVAR.DTA"}, // 36
    {u"\\GYFUSOR.DTA", TallixEntry::EdXE6}, // 37
    {u"\\GYSZ"}, // 38
    {u"\\JGYC"}, // 39
    {u"\\JGYS"}, // 40
    {u"\\JGYZ"}, // 41
    {u"\\KALKKIEG.DTA"}, // 42
    {u"\\KALKOLD.DTA"}, // 43
    {u"\\KALKULAC.DTA"}, // 44
    {u"\\KCNF"}, // 45
    {u"\\KESKAMAT.DTA"}, // 46
    {u"\\kezdosza.DTA"}, // 47
    {u"\\KALK_SOR.DTA"}, // 48
    {u"\\KALK_SOR.OLD"}, // 49
    {u"\\KALKULAC.OLD"}, // 50
    {u"\\KIE", TallixEntry::Ed15}, // 51
    {u"\\KIEM", TallixEntry::EdXE6}, // 52
    {u"\\KIEMTORL.OLD", TallixEntry::EdXE6}, // 53
    {u"\\KIEU"}, // 54
    {u"\\KLIC"}, // 55
    {u"\\KLKKOLD.DTA"}, // 56
    {u"\\KMCF"}, // 57
    {u"\\KMCFILE.DTA"}, // 58
    {u"\\LELT"}, // 59
    {u"\\MEGRENDS.DTA"}, // 60
    {u"\\MEGRENDV.DTA"}, // 61
    {u"\\MEGRSORS.DTA"}, // 62
    {u"\\MEGRSORV.DTA"}, // 63
    {u"\\MEGRSLS.DTA"}, // 64
    {u"\\MEGRSLV.DTA"}, // 65
    {u"\\MEGRSOLD.DTA"}, // 66
    {u"\\MEGRVOLD.DTA"}, // 67
    {u"\\MLAPOLD.DTA"}, // 68
    {u"\\MLPKOLD.DTA"}, // 69
    {u"\\MSLSOLD.DTA"}, // 70
    {u"\\MSLK1.DTA"}, // 71
    {u"\\MSLK2.DTA"}, // 72
    {u"\\MSLK3.DTA"}, // 73
    {u"\\MSLK4.DTA", TallixEntry::EdXE6}, // 74
    {u"\\MSLK5.DTA", TallixEntry::EdXE6}, // 75
    {u"\\MSLK6.DTA", TallixEntry::EdXE6}, // 76
    {u"\\MSLVOLD.DTA"}, // 77
    {u"\\MSORSOLD.DTA"}, // 78
    {u"\\MSORVOLD.DTA"}, // 79
    {u"\\MUNKLAPK.DTA"}, // 80
    {u"\\MUNK_SOR.DTA"}, // 81
    {u"\\MUNKALAP.DTA"}, // 82
    {u"\\NCNF"}, // 83
    {u"\\ORA", TallixEntry::Ed15}, // 84
    {u"\\ORAT", TallixEntry::Ed15}, // 85
    {u"\\OSZK"}, // 86
    {u"\\PCNF"}, // 87
    {u"\\PDALIST.DTA"}, // 88
    {u"\\PENZ"}, // 89
    {u"\\PKNT"}, // 90
    {u"\\PLIS"}, // 91
    {u"\\PROJ"}, // 92
    {u"\\PRR"}, // 93
    {u"\\PT"}, // 94
    {u"\\PTR"}, // 95
    {u"\\RAKT"}, // 96
    {u"\\RBAR"}, // 97
    {u"\\RBIZ"}, // 98
    {u"\\RCSA"}, // 99
    {u"\\RCSF"}, // 100
    {u"\\RECF"}, // 101
    {u"\\RINAKTIV.DTA"}, // 102
    {u"\\RMRD"}, // 103
    {u"\\RRLISTAK.DTA"}, // 104
    {u"\\RRLELEM.DTA", TallixEntry::EdXE6}, // 105
    {u"\\SMLAPOK.DTA"}, // 106
    {u"\\SMSOROK.DTA"}, // 107
    {u"\\SRENKIEG.DTA"}, // 108
    {u"\\SZAL"}, // 109
    {u"\\SZCF"}, // 110
    {u"\\SZL", TallixEntry::Ed15, false}, // 111
    {u"\\BIZL", TallixEntry::Ed15, false}, // 112
    {u"\\BIZD", TallixEntry::Ed15}, // 113
    {u"\\SZLS", TallixEntry::Ed15, false}, // 114
    {u"\\BIZS", TallixEntry::Ed15}, // 115
    {u"\\SZOL", TallixEntry::Ed15}, // 116
    {u"\\SZUJ", TallixEntry::EdXE6}, // 117
    {u"\\szorzok.dta"}, // 118
    {u"\\SZUJ"}, // 119
    {u"\\TARALIST.DTA"}, // 120
    {u"\\TDIJ"}, // 121
    {u"\\TDRK"}, // 122
    {u"\\TFXO"}, // 123
    {u"\\MEGRENDS.OLD"}, // 124
    {u"\\MEGRENDV.OLD"}, // 125
    {u"\\MEGRSORS.OLD"}, // 126
    {u"\\MEGRSORV.OLD"}, // 127
    {u"\\MUNK_SOR.OLD"}, // 128
    {u"\\MUNKALAP.OLD"}, // 129
    {u"\\UAJANSOR.DTA"}, // 130
    {u"\\UASOROLD.DTA"}, // 131
    {u"\\UKALKSOR.DTA"}, // 132
    {u"\\UKSOROLD.DTA"}, // 133
    {u"\\UMSOROLD.DTA"}, // 134
    {u"\\UMUNKSOR.DTA"}, // 135
    {u"\\VEVO"}, // 136
    {u"\\V2_000", TallixEntry::Ed15}, // 137
    {u"\\VXE6_000", TallixEntry::EdXE6}, // 138
    {u"\\VG_000"}, // 139
    {u"\\VAT"}, // 140
    {u"\\VCSP"}, // 141
    {u"\\VCST"}, // 142
    {u"\\VEVA"}, // 143
    {u"\\VEVK"}, // 144
    {u"\\VKED"}, // 145
    {u"\\VRENKIEG.DTA"}, // 146
    {u"\\VTAM"}, // 147
    {u"\\WFEJ"}, // 148
    {u"\\WINC"}, // 149
    {u"\\WSSR"}, // 150
    {u"\\WSFJ"}, // 151
    {u"\\XE6BEJL", TallixEntry::EdXE6}, // 152
    {u"\\XE6BIZL", TallixEntry::EdXE6}, // 153
    {u"\\XE6BIZS", TallixEntry::EdXE6}, // 154
};

// Record lengths handed to RecordReader for the \RAKT, \PT and \PLIS lists; both name offsets lie
// inside a \PLIS record.
constexpr int kWarehouseRecord = 36;
constexpr int kPtRecord = 48;
constexpr int kPlisRecord = 152;
constexpr int kPlisName1 = 78;
constexpr int kPlisName2 = 99;
// The siblings keep these names in 20-character fields; "\" + name is cut to
// 21 characters whatever the length byte says.
constexpr int kPlisNameCut = 21;

// "\RHT01.DTA" .. "\RHT20.DTA": made once for every company-year.
const QStringList& rhtNames()
{
    // A function-local static, so the twenty names are formatted once and shared by every run: n =
    // 7 gives '\RHT07.DTA'.
    static const QStringList names = [] {
        QStringList out;
        for (int n = 1; n <= 20; ++n)
            out.append(u"\\RHT" % PadLeftZeros(QString::number(n), 2) % u".DTA");
        return out;
    }();
    return names;
}

// Copies one part in table order: each entry of the other edition is skipped without a step, each
// remaining one is expanded (no extension means evs plus '.DTA') and steps the bar unless its
// steps flag is false.
void copyPart(RecipeRun& run, std::span<const TallixEntry> part, TallixEntry::Edition edition)
{
    for (const TallixEntry& e : part) {
        if (e.edition != TallixEntry::Both && e.edition != edition)
            continue;
        run.copyFixed(run.expanded(FileEntry{e.name}));
        if (e.steps)
            run.step();
    }
}

// For each record of the year's \RAKT, copies five files keyed by the warehouse code and counts
// each in files without a bar step; a \RAKT that cannot be opened skips the group.
void warehouseGroup(RecipeRun& run)
{
    WinFile list;
    if (!list.open(run.engine().fs(), run.source() + run.yearFile(QStringLiteral("\\RAKT")),
                   WinFile::Read))
        return;
    RecordReader reader(list, kWarehouseRecord);
    const QString& evs = run.evs();
    while (reader.next()) {
        const QString w = record::shortText(reader.record(), 0, kWarehouseRecord - 1);
        // "\rny" + the code is cut to 7 characters: codes sharing their first
        // three characters share one file.
        const QString names[] = {
            u"\\R" % evs % w % u".DTA",
            u"\\rny" % QStringView(w).left(3) % u".DTA",
            u"\\A" % evs % w % u".DTA",
            u"\\K" % evs % w % u".DTA",
            u"\\L" % evs % w % u".DTA",
        };
        // With evs 2019 and code 'AB12' the names are \R2019AB12.DTA, \rnyAB1.DTA, \A2019AB12.DTA,
        // \K2019AB12.DTA and \L2019AB12.DTA; a shared rny file is handed over and counted once per
        // code.
        for (const QString& n : names) {
            run.copy(n);
            run.addFiles(1);
        }
    }
}

// For each \PT record the integer at offset 0, padded to three digits, gives five names: 12 with
// evs 2019 yields \A0122019.DTA up to \V2_0122019.DTA. Nothing is added to files or the bar.
void ptGroup(RecipeRun& run)
{
    WinFile list;
    if (!list.open(run.engine().fs(), run.source() + run.yearFile(QStringLiteral("\\PT")),
                   WinFile::Read))
        return;
    RecordReader reader(list, kPtRecord);
    const QString tail = run.evs() + QStringLiteral(".DTA");
    while (reader.next()) {
        const QString nnn =
            PadLeftZeros(QString::number(record::int32At(reader.record(), 0)), 3);
        for (const char16_t* prefix : {u"\\A", u"\\V", u"\\K", u"\\T", u"\\V2_"})
            run.copy(QStringView(prefix) % nnn % tail);
    }
}

void plisGroup(RecipeRun& run)
{
    WinFile list;
    // Creation is allowed, so a missing \PLIS is created empty in the source folder and yields no
    // names; any other open failure skips the group.
    if (!run.openList(list, run.yearFile(QStringLiteral("\\PLIS")), true))
        return;
    RecordReader reader(list, kPlisRecord);
    while (reader.next()) {
        for (int offset : {kPlisName1, kPlisName2}) {
            const QString name = record::shortText(reader.record(), offset, 255);
            // The backslash is put in before the cut: a 25-character name becomes '\' plus its
            // first 20 characters.
            run.copy((QLatin1Char('\\') + name).left(kPlisNameCut));
        }
    }
}

bool tallixRecipe(BackupEngine& engine, int slot, TallixEntry::Edition edition,
                  const QString& konyvtar, const QString& celkonyvtar, const QString& evs,
                  bool tarol)
{
    RecipeRun run(engine, slot, konyvtar, celkonyvtar, evs, tarol);
    // Without the year's \CONF nothing is counted or copied, and false reports no data for the
    // year.
    if (!run.marker(run.yearFile(QStringLiteral("\\CONF"))))
        return false;
    // The bar's maximum is one above the count announced to files.
    run.addFiles(tables::kTallixFilesAnnounced);
    // foStart is called directly rather than through announce(), which would give files and the
    // bar the same count.
    engine.foStart(tables::kTallixBarMaximum);
    const std::span<const TallixEntry> table = kTallix;
    copyPart(run, table.first(tables::kTallixFirstPart), edition);
    // Runs right after \RAKT itself is copied, and reads that same file as its list.
    warehouseGroup(run);
    copyPart(run, table.subspan(tables::kTallixFirstPart), edition);
    // Fixed names with no year, so copyFixed skips the '..' check; they neither step the bar nor
    // add to files.
    for (const QString& name : rhtNames())
        run.copyFixed(name);
    ptGroup(run);
    plisGroup(run);
    run.finish();
    return true;
}

} // namespace

// The same array the recipe copies from, so tests see copy order with the edition and step marks.
std::span<const TallixEntry> tables::tallixTable()
{
    return kTallix;
}

bool TLXWment15(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
                const QString& evs, bool tarol)
{
    // The edition 15 keeps its counters in slot 5, the XE6 edition in slot 3.
    return tallixRecipe(engine, 5, TallixEntry::Ed15, konyvtar, celkonyvtar, evs, tarol);
}

bool TLXWmentXE6(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
                 const QString& evs, bool tarol)
{
    return tallixRecipe(engine, 3, TallixEntry::EdXE6, konyvtar, celkonyvtar, evs, tarol);
}

} // namespace vx::backup
