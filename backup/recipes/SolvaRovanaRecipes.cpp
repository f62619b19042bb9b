#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"

#include "backup/engine/BackupEngine.h"
#include "common/DFuggvenyek.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"

#include <QStringBuilder>

#include <optional>

namespace vx::backup {

namespace {

const FileEntry kSolvaWin[] = {
    {u"\\AFAC"},         {u"\\ACON"},         {u"\\BACK"},         {u"\\BJSZ"},
    {u"\\BLIS"},         {u"\\CONF"},         {u"\\DARF"},         {u"\\DEVC"},
    {u"\\EFSZ"},         {u"\\ERTEKCSK.DTA"}, {u"\\eteljkonv"},    {u"\\GAZD"},
    {u"\\KISZ"},         {u"\\KONY"},         {u"\\KOVC"},         {u"\\KTOR"},
    {u"\\MUSZ"},         {u"\\NCNF"},         {u"\\PGA"},          {u"\\PGT"},
    {u"\\PLIS"},         {u"\\STELJJAV"},     {u"\\STELJKONV"},    {u"\\STOR"},
    {u"\\SZAL"},         {u"\\SZIGNYOM.DTA"}, {u"\\TAOERTCS.DTA"}, {u"\\TARGYI.DTA"},
    {u"\\VERZ"},         {u"\\VEVO"},         {u"\\VTOR"},         {u"\\ZAR"},
    {u"\\nfny"},         {u"\\TENYAFA.OK"},   {u"\\XE8KONY"},      {u"\\XE8KTOR"},
    {u"\\XE8BACK"},      {u"\\XE8KISZ"},      {u"\\XE8BJSZ"},
};

// RovanaWIN spells its settings file "\KMCfile.DTA"; the name goes to the copy
// as the sibling writes it.
const FileEntry kRovanaWin[] = {
    {u"\\KMCfile.DTA"},
    {u"\\AUTO"},
    {u"\\PART"},
};

constexpr int kSolvaWinSlot = 9;
constexpr int kRovanaWinSlot = 6;
constexpr int kPlisRecord = 54;
constexpr int kAutoRecord = 248;

QString entryNumber(const QByteArray& record)
{
    return PadLeftZeros(QString::number(record::int32At(record, 0)), 3);
}

} // namespace

namespace tables {
std::span<const FileEntry> solvaWinTable() { return kSolvaWin; }
std::span<const FileEntry> rovanaWinTable() { return kRovanaWin; }
} // namespace tables

bool SVWment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
             const QString& evs, bool tarol)
{
    RecipeRun run(engine, kSolvaWinSlot, konyvtar, celkonyvtar, evs, tarol);
    if (!run.marker(run.yearFile(QStringLiteral("\\VERZ"))))
        return false;
    run.announce(int(std::size(kSolvaWin)));
    // The list is opened (and created when missing) before the fixed list is
    // handed over, so a list created now is copied in the same call.
    WinFile list;
    const bool haveList = run.openList(list, run.yearFile(QStringLiteral("\\PLIS")), true);
    std::optional<RecordReader> reader;
    if (haveList) {
        reader.emplace(list, kPlisRecord);
        run.addFiles(int(reader->count()));
        run.addMaximum(int(reader->count()));
    }
    run.copyAll(std::begin(kSolvaWin), std::end(kSolvaWin));
    if (reader) {
        const QString tail = evs + QStringLiteral(".DTA");
        while (reader->next()) {
            const QString nnn = entryNumber(reader->record());
            run.copy(u"\\P" % nnn % tail);
            run.step();
            run.copy(u"\\C" % nnn % tail);
            run.step();
        }
    }
    list.close();
    run.finish();
    return true;
}

bool RVWment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
             const QString& evs, bool tarol)
{
    RecipeRun run(engine, kRovanaWinSlot, konyvtar, celkonyvtar, evs, tarol);
    const QString autoName = run.yearFile(QStringLiteral("\\AUTO"));
    if (!run.marker(autoName))
        return false;
    run.announce(int(std::size(kRovanaWin)));
    run.copyAll(std::begin(kRovanaWin), std::end(kRovanaWin));
    // The marker is also the list; losing it between the two opens ends the
    // run like any other read failure of an opened list.
    WinFile list;
    if (!list.open(engine.fs(), run.source() + autoName, WinFile::Read))
        throw IoError(list.error(), run.source() + autoName);
    RecordReader reader(list, kAutoRecord);
    run.addMaximum(int(reader.count()));
    while (reader.next()) {
        // The year comes first in these names: \2019M007.DTA.
        run.copy(u'\\' % evs % u'M' % entryNumber(reader.record()) % u".DTA");
        run.addFiles(1);
    }
    list.close();
    run.finish();
    return true;
}

} // namespace vx::backup
