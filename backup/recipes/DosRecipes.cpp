/*
 * Backup recipes for the two DOS programs, which differ only in slot and file lists. dosRecipe
 * checks the year's "\VERZ" marker, announces the number of books files, copies them, then
 * restarts the outer bar for the payroll files and copies those. The lists are also handed out
 * through tables, so other code reads the same entries in the same order.
 */
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeHelpers.h"
#include "backup/recipes/RecipeTables.h"

#include "backup/engine/BackupEngine.h"

namespace vx::backup {

namespace {

const FileEntry kLedraBooks[] = {
    {u"\\AFAC"},         {u"\\ALEGYSEG.DTA"}, {u"\\ATUTALAS.DTA"}, {u"\\AUTO"},
    {u"\\BACK"},         {u"\\CONF"},         {u"\\DEU"},          {u"\\DEVA"},
    {u"\\ENG"},          {u"\\ERTEKCSK.DTA"}, {u"\\KIEGLIST.DTA"}, {u"\\KMCFILE.DTA"},
    {u"\\KONY"},         {u"\\NYIT"},         {u"\\PENZ"},         {u"\\PGA"},
    {u"\\PGT"},          {u"\\SZAL"},         {u"\\SZFELDOL.DTA"}, {u"\\SZIGNYOM.DTA"},
    {u"\\TARGYI.DTA"},   {u"\\TARGYVER.DTA"}, {u"\\TORL"},         {u"\\TUK"},
    {u"\\VERZ"},         {u"\\VEVO"},
};

const FileEntry kSolvaBooks[] = {
    {u"\\ATUTALAS.DTA"}, {u"\\BLIS"},         {u"\\BSLA"},         {u"\\CONF"},
    {u"\\ERTEKCSK.DTA"}, {u"\\FSZL"},         {u"\\GAZDESEM.DTA"}, {u"\\GAZDPENZ.DTA"},
    {u"\\KMCFILE.DTA"},  {u"\\KNYV"},         {u"\\KONY"},         {u"\\KSLA"},
    {u"\\PENZ"},         {u"\\PLIS"},         {u"\\SZAL"},         {u"\\SZIGNYOM.DTA"},
    {u"\\TARGYI.DTA"},   {u"\\TARGYVER.DTA"}, {u"\\VERZ"},         {u"\\VEVO"},
    {u"\\BJSZ"},         {u"\\KISZ"},
};

// SOLVA2001 hands "\KMCFILE.DTA" over once more at the end of its payroll list;
// LEDRA2001 stops one entry short of it.
const FileEntry kPayroll[] = {
    {u"\\BALP"}, {u"\\BCON"}, {u"\\BERA"}, {u"\\BERC"}, {u"\\BERD"}, {u"\\BERN"},
    {u"\\BERT"}, {u"\\BNYA"}, {u"\\BVER"}, {u"\\DOLG"}, {u"\\EHOK"}, {u"\\KMCFILE.DTA"},
};

// Returns false only when run.marker fails, before anything has been copied.
bool dosRecipe(BackupEngine& engine, int slot, std::span<const FileEntry> books,
               std::span<const FileEntry> payroll, const QString& konyvtar,
               const QString& celkonyvtar, const QString& evs, bool tarol)
{
    RecipeRun run(engine, slot, konyvtar, celkonyvtar, evs, tarol);
    if (!run.marker(run.yearFile(QStringLiteral("\\VERZ"))))
        return false;
    // Only the books are counted in the announced total.
    run.announce(int(books.size()));
    copyAllButLastStep(run, books);
    // The payroll files are measured and copied but never counted in files.
    engine.foStart(tables::kDosPayrollBarMaximum);
    copyAllButLastStep(run, payroll);
    run.finish();
    return true;
}

} // namespace

namespace tables {
std::span<const FileEntry> ledra2001Books() { return kLedraBooks; }
std::span<const FileEntry> solva2001Books() { return kSolvaBooks; }
// kPayroll has 12 entries; first(11) drops the trailing "\KMCFILE.DTA" for LEDRA2001 only.
std::span<const FileEntry> ledra2001Payroll() { return std::span(kPayroll).first(11); }
std::span<const FileEntry> solva2001Payroll() { return kPayroll; }
} // namespace tables

bool LEDRAment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
               const QString& evs, bool tarol)
{
    // LEDRA2001 uses slot 1 and SOLVA2001 slot 2; nothing else differs apart from the lists.
    return dosRecipe(engine, 1, tables::ledra2001Books(), tables::ledra2001Payroll(), konyvtar,
                     celkonyvtar, evs, tarol);
}

bool SOLVAment(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
               const QString& evs, bool tarol)
{
    return dosRecipe(engine, 2, tables::solva2001Books(), tables::solva2001Payroll(), konyvtar,
                     celkonyvtar, evs, tarol);
}

} // namespace vx::backup
