/*
 * The LEDRA for Windows backup recipe. It checks the year's "\CONF" marker, copies the fixed list
 * of 96 entries in order, then reads the year's "\PENZLIST" record by record and copies three
 * numbered data files for each record. Only the fixed list is announced, so the numbered files add
 * no count of their own.
 */
#include "backup/recipes/Recipe.h"

#include "backup/engine/BackupEngine.h"
#include "common/DFuggvenyek.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"

#include <QStringBuilder>

#include <array>
#include <iterator>

namespace vx::backup {

namespace {

constexpr int kSlot = 4;

// The fixed list in copy order: 81 year files, 14 fixed files and the one
// ".txt" year file. "\CONF" (the marker) and "\PENZLIST" (the numbered-entry
// list) are copied like the others.
constexpr std::array<FileEntry, 96> kFiles = {{
    {u"\\ACNF"},           {u"\\ACON"},         {u"\\AFAC"},         {u"\\AUTO"},
    {u"\\BACK"},           {u"\\BCNF"},         {u"\\BETR"},         {u"\\BTRU"},
    {u"\\CONF"},           {u"\\CXLS"},         {u"\\DARF"},         {u"\\DEU"},
    {u"\\DEVC"},           {u"\\DOHCON"},       {u"\\KVAN"},         {u"\\ECSS"},
    {u"\\ECST"},           {u"\\EKON"},         {u"\\ENG"},          {u"\\ERTEKCSK.DTA"},
    {u"\\ERT_TOR.DTA"},    {u"\\KIEGLIST.DTA"}, {u"\\KISZ"},         {u"\\KLIC"},
    {u"\\KONY"},           {u"\\KOSZ"},         {u"\\KOVC"},         {u"\\KTAB"},
    {u"\\KTOR"},           {u"\\KTRU"},         {u"\\MERLEGAL.DTA"}, {u"\\MERLISTA.DTA"},
    {u"\\MFLISTA.DTA"},    {u"\\MSZAMOK.DTA"},  {u"\\MSZM"},         {u"\\NYIT"},
    {u"\\NYTO"},           {u"\\PENZ"},         {u"\\PGA"},          {u"\\PGT"},
    {u"\\PLIS"},           {u"\\PENZLIST"},     {u"\\PHFfile.DTA"},  {u"\\PKON"},
    {u"\\RAKT"},           {u"\\RAKTTORL"},     {u"\\RBIZ"},         {u"\\SZAL"},
    {u"\\SZBU"},           {u"\\SZIGNAPL.DTA"}, {u"\\SZIGNYOM.DTA"}, {u"\\SZIGTORL.DTA"},
    {u"\\SZKI"},           {u"\\SZKU"},         {u"\\SZTR"},         {u"\\TAOERTCS.DTA"},
    {u"\\TAO_TOR.DTA"},    {u"\\TARG"},         {u"\\TARGYI.DTA"},   {u"\\TetelKontBeall"},
    {u"\\TetelKontBeall3s"}, {u"\\THELYEK"},    {u"\\THNAPLO"},      {u"\\TLIS"},
    {u"\\TLTR"},           {u"\\TSZC"},         {u"\\ToroltTEEsz"},  {u"\\ToroltTEEtao"},
    {u"\\TUK"},            {u"\\UAFC"},         {u"\\VERZ"},         {u"\\VETR"},
    {u"\\VEVO"},           {u"\\XE8BACK"},      {u"\\XE8EKON"},      {u"\\XE8KONY"},
    {u"\\XE8KTOR"},        {u"\\XE8SZAL"},      {u"\\XE8SZBT"},      {u"\\XE8SZBU"},
    {u"\\XE8SZKT"},        {u"\\XE8SZKU"},      {u"\\XE8SZTR"},      {u"\\XE8VETR"},
    {u"\\XE8VEVO"},        {u"\\XE20BACK"},     {u"\\XE20EKON"},     {u"\\XE20KONY"},
    {u"\\XE20KTOR"},       {u"\\XMLauto"},      {u"\\XMLautoS"},     {u"\\XMLmunka3s"},
    {u"\\XMLmunka3v"},     {u"\\XMLtetelmunka3s"}, {u"\\XMLtetelmunka3v"},
    {u"\\PLellOK", FileEntry::YearTxt},
}};

// Each record of "\PENZLIST" is 120 bytes long; only the 32-bit integer at offset 0 is read.
constexpr int kPenzListRecord = 120;

} // namespace

std::span<const FileEntry> ledraWinFiles()
{
    return kFiles;
}

bool LEDRAWINment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
                  const QString& evs, bool tarol)
{
    RecipeRun run(engine, kSlot, konyvtar, celkonyvtar, evs, tarol);
    if (!run.marker(run.yearFile(QStringLiteral("\\CONF"))))
        return false;
    // The total is the 96 fixed entries; the numbered files copied below are not counted.
    run.announce(int(kFiles.size()));
    run.copyAll(kFiles.data(), kFiles.data() + kFiles.size());

    WinFile list;
    // If the list cannot be opened, the numbered files are skipped and the recipe still returns
    // true.
    if (run.openList(list, run.yearFile(QStringLiteral("\\PENZLIST")), true)) {
        RecordReader records(list, kPenzListRecord);
        while (records.next()) {
            // The number is padded by PadLeftZeros to two digits: a value of 3 with evs "24" gives
            // "\DP0324.DTA", "\XE20DP0324.DTA" and "\DC0324.DTA".
            const QString nn =
                PadLeftZeros(QString::number(record::int32At(records.record(), 0)), 2);
            run.copy(u"\\DP" % nn % evs % u".DTA");
            run.copy(u"\\XE20DP" % nn % evs % u".DTA");
            run.copy(u"\\DC" % nn % evs % u".DTA");
        }
    }
    run.finish();
    return true;
}

} // namespace vx::backup
