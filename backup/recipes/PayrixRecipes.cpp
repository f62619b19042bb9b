/*
 * Backup recipes for the PAYRIX family: one recipe per year and one for the undated files. The
 * year recipe finds the family member whose year range holds the year, then walks kYearTable in
 * copy order and, for each row marked in that member's column, copies between the company and year
 * folders as the column letter says. The monthly row expands into twelve months of six prefixed
 * names, of which only files existing in the year folder are copied. The tables are also handed
 * out through tables, so other code reads the same lists.
 */
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeHelpers.h"
#include "backup/recipes/RecipeTables.h"

#include "backup/engine/BackupEngine.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"

#include <QStringBuilder>

namespace vx::backup {

using tables::PayrixEntry;
using tables::PayrixMember;

namespace {

// Each member holds its first year, its last year and the total that the year recipe announces.
// For example 2018 falls in {2017, 2020, 41}, the member at index 4.
const PayrixMember kMembers[] = {
    {2011, 2011, 35}, {2012, 2012, 35}, {2013, 2014, 37}, {2015, 2016, 38},
    {2017, 2020, 41}, {2021, 2022, 42}, {2023, 2023, 51}, {2024, 2025, 53},
};

constexpr auto P = PayrixEntry::Plain;
constexpr auto J = PayrixEntry::MemberYear;

// The family in copy order; one column per member above. Where a member hands
// an entry over at another place, the entry has a row at each place, with
// each member marked in only one of them.
const PayrixEntry kYearTable[] = {
    //                                           11 12 13 15 17 21 23 24
    {u"\\ABEVCONF.DTA", P,                      "YYYYYYYY"},
    {u"\\AEVNYITO.DTA", P,                      "------YY"},
    {u"\\AEVTOROLTNYITO.DTA", P,                "------YY"},
    {u"\\ADATVER.DTA", P,                       "YYYYYYYY"},
    {u"\\BADATLAP.DTA", P,                      "Y-------"},
    {u"\\ADATLAP", J,                           "-YYYYYYY"},
    {nullptr, PayrixEntry::Monthly,             "YYYYYYYY"},
    {u"\\BERTABLA.DTA", P,                      "YYYYYYYY"},
    {u"\\BERTILTO.DTA", P,                      "YYYYYYYY"},
    {u"\\CAFBANK.DTA", P,                       "------YY"},
    {u"\\CONFIG.DTA", P,                        "YYYYYYYY"},
    {u"\\CSALSZAB.DTA", P,                      "------YY"},
    {u"\\DOLGADAT.DTA", P,                      "------YY"},
    {u"\\DOLGBANK.DTA", P,                      "YYYYYYYY"},
    {u"\\DOLGEGP.DTA", P,                       "YYYYYYYY"},
    {u"\\DOLGNYP.DTA", P,                       "YYYYYYYY"},
    {u"\\DOLGOZOK.DTA", P,                      "YYYYYY--"},
    {u"\\DOLGSZAB.DTA", P,                      "YYYy----"},
    {u"\\CSALSZAB.DTA", P,                      "---YYY--"},
    {u"\\DVER", P,                              "YYYYYYYY"},
    {u"\\JCIDEGEN.DTA", P,                      "YYYYYYYY"},
    {u"\\JLST.DTA", P,                          "YYYYYYYY"},
    {u"\\JOGC", P,                              "YYYYYYYY"},
    {u"\\JOGVISZ.DTA", P,                       "YYYYYYYY"},
    {u"\\JOGVMUNK.DTA", P,                      "--YYYYYY"},
    {u"\\JVBK.DTA", P,                          "------YY"},
    {u"\\JVJAV01.DTA", P,                       "------YY"},
    {u"\\JVMBK.DTA", P,                         "------YY"},
    {u"\\KONT", P,                              "YYYYYYYY"},
    {u"\\MSZAMOK.DTA", P,                       "YYYYYYYY"},
    {u"\\NYCONF.DTA", P,                        "YYYYYYYY"},
    {u"\\SSZCONF.DTA", P,                       "YYYYYYYY"},
    {u"\\TARTKM.DTA", P,                        "YYY-----"},
    {u"\\TARTKOT.DTA", P,                       "YYY-----"},
    {u"\\TARTASIKOT.DTA", P,                    "---CCCCC"},
    {u"\\TARTKOTBONTAS.DTA", P,                 "------CC"},
    {u"\\TARTKOTBONTAS2.DTA", P,                "------CC"},
    {u"\\TARTKOTMOZG.DTA", P,                   "---CCCCC"},
    {u"\\TARTKOTBONTAS.DTA", P,                 "-----C--"},
    {u"\\TKBA", J,                              "------CC"},
    {u"\\TOROLTTARTASIKOT.DTA", P,              "---CCCCC"},
    {u"\\HETIBER.DTA", P,                       "--YYYYYY"},
    {u"\\UTAL", P,                              "YYYYYYYY"},
    {u"\\TOBBESFOGL.DTA", P,                    "----XXYY"},
    {u"\\TOBBESFOGLTORL.DTA", P,                "------YY"},
    {u"\\TOBBESFOGL_DOLG.DTA", P,               "----XXYY"},
    {u"\\TOBBESFOGL_DOLGTORL.DTA", P,           "----XXYY"},
    {u"\\TORLDOLG.DTA", P,                      "-------Y"},
    {u"\\TORLJOGV.DTA", P,                      "-------Y"},
};

// Combined with a month they give names such as "\BERD01.DTA"; six prefixes times twelve months
// make 72 names.
const char16_t* const kMonthlyPrefixes[] = {
    u"\\BERD", u"\\BERJ", u"\\HMID", u"\\MSZH", u"\\TBRD", u"\\TBRJ",
};

const FileEntry kUndated[] = {
    {u"\\BERD"}, {u"\\BERJ"}, {u"\\BERT"}, {u"\\BKV_"}, {u"\\BOSS"},
    {u"\\CONF"}, {u"\\CSPKOD.DTA"}, {u"\\DBAN"}, {u"\\DLG"}, {u"\\DNYA"},
    {u"\\DNYK"}, {u"\\DNYO"}, {u"\\FXOM"}, {u"\\DTR"}, {u"\\HMID"},
    {u"\\JTAB"}, {u"\\KCNF"}, {u"\\KONT"}, {u"\\MIDO"}, {u"\\MNYK"},
    {u"\\MNYL"}, {u"\\MNYT"}, {u"\\MSZAMOK.DTA"}, {u"\\MSZH"}, {u"\\OEPL"},
    {u"\\ONPL"}, {u"\\SZAB"}, {u"\\TARTKM.DTA"}, {u"\\TARTKOT.DTA"}, {u"\\TBJV"},
    {u"\\TRZS"}, {u"\\UTAL"}, {u"\\VERS"}, {u"\\VERZ"}, {u"\\KMCFILE.DTA"},
};

// The slot of the undated recipe; year slots come from yearSlot.
constexpr int kUndatedSlot = 7;

int yearSlot(int year)
{
    // 2024 gives slot 24, while 2011 gives 8 instead of 11.
    return year == 2011 ? 8 : year - 2000;
}

// The monthly names, month by month in the prefixes' order: they carry no
// year, so they are made once for every company-year.
const QStringList& monthlyNames()
{
    // Built once, on the first call; later calls return the same list.
    static const QStringList names = [] {
        QStringList out;
        for (int m = 1; m <= 12; ++m) {
            const QString mm = PadLeftZeros(QString::number(m), 2) + QStringLiteral(".DTA");
            for (const char16_t* prefix : kMonthlyPrefixes)
                out.append(QStringView(prefix) % mm);
        }
        return out;
    }();
    return names;
}

// Monthly files carry no year; only those that exist are handed over, and
// every month is one bar step whatever it holds.
void monthlyGroup(RecipeRun& run, const CopyFolder& ys, const CopyFolder& yt)
{
    FileSystem& fs = run.engine().fs();
    const QStringList& names = monthlyNames();
    // Six names per month, so the outer loop runs twelve times, once per month.
    const qsizetype perMonth = qsizetype(std::size(kMonthlyPrefixes));
    for (qsizetype at = 0; at < names.size(); at += perMonth) {
        for (qsizetype i = at; i < at + perMonth; ++i) {
            // Existence is checked in the year's source folder only, and a folder of that name is
            // not copied.
            const FileFacts f = fs.factsIn(ys.path, names.at(i));
            if (f.exists && !f.isFolder)
                run.copyFixed(ys, yt, names.at(i));
        }
        // One step per month, even when none of its files exist.
        run.step();
    }
}

} // namespace

namespace tables {

std::span<const PayrixMember> payrixMembers()
{
    return kMembers;
}

int payrixMemberIndex(int year)
{
    // Returns the first member whose range holds the year; years outside every range give -1.
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        if (year >= kMembers[i].firstYear && year <= kMembers[i].lastYear)
            return int(i);
    return -1;
}

std::span<const PayrixEntry> payrixYearTable()
{
    return kYearTable;
}

std::span<const char16_t* const> payrixMonthlyPrefixes()
{
    return kMonthlyPrefixes;
}

std::span<const FileEntry> payrixUndated()
{
    return kUndated;
}

} // namespace tables

bool PAYRIXwinmentYear(int year, BackupEngine& engine, const QString& konyvtar,
                       const QString& celkonyvtar, const QString& evs, bool tarol)
{
    const int member = tables::payrixMemberIndex(year);
    // An unsupported year returns false before any run is set up.
    if (member < 0)
        return false;
    RecipeRun run(engine, yearSlot(year), konyvtar, celkonyvtar, evs, tarol);
    const QString j = QString::number(year);
    const CopyFolder& c = run.sourceFolder();
    const CopyFolder& ct = run.targetFolder();
    // The year folders are the company folders joined with the four-digit year, on both sides.
    const CopyFolder ys = run.folder(WinPath::join(c.text, j));
    const CopyFolder yt = run.targetSide(WinPath::join(ct.text, j));
    // The marker "\JOGC" is looked for in the year folder, not the company folder.
    if (!run.markerIn(ys, run.yearFile(QStringLiteral("\\JOGC"))))
        return false;
    // The total comes from the member's n, not from counting table rows.
    run.announce(kMembers[member].n);
    for (const PayrixEntry& e : kYearTable) {
        const char where = e.where[member];
        if (where == '-')
            continue;
        // The monthly row steps twelve times inside monthlyGroup and skips the step below by the
        // continue.
        if (e.kind == PayrixEntry::Monthly) {
            monthlyGroup(run, ys, yt);
            continue;
        }
        const auto copy = [&](QStringView name) {
            switch (where) {
            case 'C':
                run.copyFixed(c, ct, name);
                break;
            case 'X': // company-level file kept in each year's backup folder
                run.copyFixed(c, yt, name);
                break;
            default:
                run.copyFixed(ys, yt, name);
                break;
            }
        };
        // A MemberYear row appends the year: "\ADATLAP" for 2015 becomes "\ADATLAP2015.DTA".
        if (e.kind == PayrixEntry::MemberYear)
            copy(QString(e.name % j % u".DTA"));
        else
            copy(run.expanded(FileEntry{e.name}));
        // Only 'y' rows are copied without advancing the bar.
        if (where != 'y')
            run.step();
    }
    run.finish();
    return true;
}

bool PAYRIXwinment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
                   const QString& evs, bool tarol)
{
    // Unlike the year recipe, this one works in the company folder itself, with the fixed undated
    // slot.
    RecipeRun run(engine, kUndatedSlot, konyvtar, celkonyvtar, evs, tarol);
    if (!run.marker(run.yearFile(QStringLiteral("\\VERZ"))))
        return false;
    run.announce(int(std::size(kUndated)));
    copyAllButLastStep(run, kUndated);
    run.finish();
    return true;
}

} // namespace vx::backup
