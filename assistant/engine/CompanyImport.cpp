/*
 * Imports one sibling program's company list into the company register. `run` asks for
 * confirmation and finds the sibling's work folder through a marker file in its install folder. It
 * reads the list as whole fixed-size entries and hands them to `merge`. For each entry, `merge`
 * builds a record with `fromListEntry`, completes it from the company's settings file, and matches
 * it against the register by folder name and tax number: matches get the sibling's program flag,
 * anything else is appended with a fresh code. Files cut short are gathered in `m_partialFiles`
 * during the run and reported once at its end.
 */
#include "assistant/engine/CompanyImport.h"

#include "assistant/engine/CompanyLine.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Registry.h"
#include "common/CodePage.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/ListLayouts.h"
#include "common/RecordFile.h"
#include "common/Siblings.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <QFile>
#include <QHash>
#include <QThread>

namespace vx::assistant {

namespace {

using namespace std::string_view_literals;

// Per-source facts: the product whose install data locates the work folder, the layout of one list
// entry, and the size of one settings record.
struct Source
{
    Product product;
    const RecordLayout* list;
    int settingsSize; // 0: no settings file
};

// `Tallix` leaves the switch through the final return, so any value not listed, such as a cast 3,
// is also treated as `Tallix`.
Source sourceOf(ImportSource source)
{
    switch (source) {
    case ImportSource::Payrix:
        return {Product::Payrix, &lists::kPxwCegek, 1088};
    case ImportSource::Solva:
        return {Product::Solva, &lists::kCegek339, 1096};
    case ImportSource::Ledra:
        return {Product::Ledra, &lists::kCegek248, 1096};
    case ImportSource::Tallix:
        break;
    }
    return {Product::Tallix, &lists::kCeglist, 0};
}

// Only `Payrix` keeps a yearly list: for year 2007, `year % 100` is 7 and is padded to
// "PXW07_CEGEK.DTA".
QString listFileName(ImportSource source, int year)
{
    switch (source) {
    case ImportSource::Payrix:
        return QStringLiteral("PXW%1_CEGEK.DTA").arg(year % 100, 2, 10, QLatin1Char('0'));
    case ImportSource::Tallix:
        return QStringLiteral("CEGLIST.DTA");
    default:
        return QStringLiteral("CEGEK.DTA");
    }
}

// A folder name from a sibling's list becomes part of a path: one that would
// lead out of the work folder is not followed.
bool plainFolderName(const QString& name)
{
    // Trims first, so "ACME " is accepted as "ACME"; "..", "a\b", "a/b" and "C:x" are all refused.
    const QString t = TrimSpaces(name);
    return !t.isEmpty() && t != QLatin1String(".") && t != QLatin1String("..")
           && !t.contains(QLatin1Char('\\')) && !t.contains(QLatin1Char('/'))
           && !t.contains(QLatin1Char(':'));
}

// Drops leading blanks, cuts to `width` and pads on the right with blanks: "  Kft" at width 5
// becomes "Kft  ". An all-blank input becomes `width` blanks.
QByteArray fitted(QByteArray bytes, int width)
{
    qsizetype start = 0;
    while (start < bytes.size() && bytes.at(start) == ' ')
        ++start;
    bytes = bytes.mid(start).left(width);
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// Empty after removing blanks.
bool blank(const QByteArray& bytes)
{
    // True for an empty array too. Only the blank counts, so a field padded with zero bytes is not
    // blank.
    return bytes.count(' ') == bytes.size();
}

// The seat address fields, which `takeSettings` takes from a settings file all together or not at
// all.
const char* const kSeatFields[] = {"all_irsz", "all_varos", "all_utca", "all_jell", "all_hazsz",
                                   "all_epul", "all_lh",    "all_em",   "all_ajto"};

bool isSeatField(std::string_view name)
{
    for (const char* f : kSeatFields)
        if (name == f)
            return true;
    return false;
}

// Where the SolvaWIN and LedraWIN settings file keeps what the register takes.
struct SettingsField
{
    int offset;
    // Name of the register field the value goes to; its kind and width come from
    // `kCegRekordLayout`.
    std::string_view target;
};
// `tipus` at offset 0 is read as an integer; every other target here is a text field read at its
// register width.
constexpr SettingsField kAbvcFields[] = {
    {0, "tipus"},       {4, "cegnev"},      {41, "vez_nev1"},   {78, "ker_nev1"},
    {115, "adoszam"},   {129, "jogeado"},   {143, "adoazon"},   {237, "all_irsz"},
    {246, "all_varos"}, {283, "all_utca"},  {357, "all_hazsz"}, {364, "all_epul"},
    {371, "all_lh"},    {378, "all_em"},    {385, "all_ajto"},  {430, "lev_irsz"},
    {439, "lev_varos"}, {476, "lev_utca"},  {550, "lev_hazsz"}, {557, "lev_epul"},
    {564, "lev_lh"},    {571, "lev_em"},    {578, "lev_ajto"},  {585, "uinev"},
    {622, "telefon"},   {659, "szlaszam"},  {696, "banknev"},   {897, "asz_nev"},
    {934, "asz_tel"},   {955, "asz_asz"},   {969, "tevkezd"},   {980, "tevvege"},
};

// PayrixWIN's settings file holds the register's fields from `adoazon` to
// `mnypaszn` in their order: 262 bytes earlier up to the seat's street, 260
// from the seat's kind on, where its first integer is aligned to four bytes.
std::vector<SettingsField> abevconfFields()
{
    std::vector<SettingsField> out;
    const int first = kCegRekordLayout.field("adoazon").offset;
    const int last = kCegRekordLayout.field("mnypaszn").offset;
    const int aligned = kCegRekordLayout.field("all_jell").offset;
    // Example: `adoazon` at 262 maps to 0 and `all_utca` at 726 to 464. `all_jell` at 752 maps to
    // 492, two bytes later than the 262 rule would give. `mnypaszn` at 1307 maps to 1047, whose 41
    // bytes end at 1088, the `Payrix` settings size.
    for (const RecordField& f : kCegRekordLayout.fields())
        if (f.offset >= first && f.offset <= last)
            out.push_back({f.offset - (f.offset < aligned ? 262 : 260), f.name});
    return out;
}

// The key a company is matched by: folder name and tax number, byte for byte.
QByteArray matchKey(const Record& r)
{
    const QByteArray folder = r.textBytes("konyvtar");
    // The length byte keeps the boundary between the two parts: folder "AB" with tax "C1" and
    // folder "ABC" with tax "1" give different keys.
    return char(folder.size()) + folder + r.textBytes("adoszam");
}

} // namespace

CompanyImport::CompanyImport(Registry& registry, ImportUi& ui, int year, OpenRetry retry)
    : m_registry(registry), m_ui(ui), m_year(year), m_retry(retry)
{
}

CegRekord CompanyImport::fromListEntry(ImportSource source, const QByteArray& entry)
{
    const Source src = sourceOf(source);
    const Record e(*src.list, entry);
    CegRekord rec;
    // Starting from the blank state gives every field the list has no value for an empty text or
    // zero, and both activity dates the empty date.
    rec.CegRekordUrites();
    // The names of some lists are in code page 852 (LedraWIN's among them),
    // and the backup tool decodes them so; read otherwise, every accented
    // letter of the name would be wrong in the register. Every other text of
    // an entry is Windows-1250.
    const QByteArray name = toCp1250(lists::companyNameText(*src.list, e.textBytes("name")));
    // Cut to the 40 characters of `cegnev`, with leading blanks dropped.
    rec.setTextBytes("cegnev", fitted(name, 40));
    rec.setTextBytes("konyvtar", e.textBytes("folder"));
    rec.setTextBytes("adoszam", e.textBytes("taxNumber"));
    switch (source) {
    case ImportSource::Payrix:
        rec.setTextBytes("all_irsz", e.textBytes("postcode"));
        rec.setTextBytes("all_varos", e.textBytes("city"));
        rec.setTextBytes("all_utca", e.textBytes("street"));
        // The list's own active value is copied unchanged; the other sources only give a flag.
        rec.setInt32("aktivjel", e.int32("active"));
        break;
    case ImportSource::Solva:
    case ImportSource::Ledra:
    case ImportSource::Tallix: {
        // The other lists give the address as one line, which `splitAddress` divides into
        // postcode, town and street.
        const SplitAddress a = splitAddress(e.text("address"));
        rec.setText("all_irsz", a.irsz);
        rec.setText("all_varos", a.varos);
        rec.setText("all_utca", a.utca);
        // The `Tallix` list is not asked for an inactive flag, so its companies always come in
        // active.
        const bool inactive = source != ImportSource::Tallix && e.flag("inactive");
        rec.setInt32("aktivjel", inactive ? 0 : 1);
        break;
    }
    }
    // The enum value is the index into `programok`: 0, 1, 2 or 4. Index 3 is never set by an
    // import.
    rec.setFlag("programok", true, int(source));
    return rec;
}

void CompanyImport::takeSettings(ImportSource source, const QByteArray& settings, CegRekord& rec)
{
    // Built on the first call and reused afterwards.
    static const std::vector<SettingsField> abevconf = abevconfFields();
    const std::span<const SettingsField> fields =
        source == ImportSource::Payrix ? std::span<const SettingsField>(abevconf)
                                       : std::span<const SettingsField>(kAbvcFields);
    const auto textAt = [&](const SettingsField& s) {
        return record::shortTextBytes(settings, s.offset, kCegRekordLayout.field(s.target).count);
    };
    QByteArray town, street;
    // A first pass only looks at town and street, to decide whether the settings file gives a seat
    // address at all.
    for (const SettingsField& s : fields) {
        if (s.target == "all_varos"sv)
            town = textAt(s);
        else if (s.target == "all_utca"sv)
            street = textAt(s);
    }
    // With both blank, every seat field is skipped below, including postcode and kind, so the
    // address taken from the list stays as it is.
    const bool seatGiven = !blank(town + street);

    for (const SettingsField& s : fields) {
        const RecordField& f = kCegRekordLayout.field(s.target);
        if (isSeatField(f.name) && !seatGiven)
            continue;
        switch (f.kind) {
        case FieldKind::Int32:
            // Integers such as `tipus` and the kinds of public place are taken as stored, with no
            // range check against the street-kind list.
            rec.setInt32(f, record::int32At(settings, s.offset));
            break;
        case FieldKind::Bool:
            // Any nonzero byte counts as set.
            rec.setFlag(f, settings.at(s.offset) != 0);
            break;
        case FieldKind::Text: {
            const QByteArray value = textAt(s);
            // A blank name or tax number keeps the list's value; every other text overwrites, even
            // when blank. Because `merge` builds the match key after this step, a tax number from
            // the settings file decides the match.
            if ((f.name == "cegnev"sv || f.name == "adoszam"sv) && blank(value))
                break;
            rec.setTextBytes(f, value);
            break;
        }
        // No settings target has this kind; such an entry is ignored.
        case FieldKind::Bytes:
            break;
        }
    }
}

bool CompanyImport::run(ImportSource source, Result* result)
{
    Result local;
    Result& r = result ? *result : local;
    // The result is reset even when the user says no, so a caller never sees counts from an
    // earlier run.
    r = {};
    // Cleared on every run, so one instance can import more than once without repeating old file
    // names.
    m_partialFiles.clear();
    if (!m_ui.confirm(QStringLiteral("Egészen biztosan szeretné, hogy betöltsem a cégek listáját?")))
        return false;
    QString folder;
    if (!workFolder(source, &folder))
        return false;
    QByteArray list;
    if (!readList(source, folder, &list))
        return false;
    merge(source, folder, list, r);
    // Shown after the import is complete, and only when at least one list or settings file had a
    // trailing partial record.
    if (!m_partialFiles.isEmpty())
        m_ui.showMessage(QStringLiteral("A következő fájlok mérete nem egész számú rekord, "
                                        "csak az egész rekordjaikat vettem át:\n")
                         + m_partialFiles.join(QLatin1Char('\n')));
    return true;
}

bool CompanyImport::workFolder(ImportSource source, QString* folder)
{
    const ProductInfo& info = productInfo(sourceOf(source).product);
    FileSystem& fs = m_registry.fs();
    // The marker file in the install folder must exist; its first line is the path of the
    // sibling's work folder.
    const QString marker = WinPath::join(info.installFolder, info.importWorkFile);
    if (!fs.fileExists(marker)) {
        m_ui.showMessage(QStringLiteral("Nem látom a %1-t telepítve! Ellenőrizze a telepítési útvonalat!")
                             .arg(info.name));
        return false;
    }
    int error = 0;
    // A marker that exists but cannot be read ends the import with an exception, whereas a missing
    // marker only shows a message.
    if (!textfile::readFirstLine(fs, marker, folder, &error))
        throw IoError(error, marker);
    // The message shows the path read from the marker, so an empty or unreachable path can be
    // seen.
    if (folder->isEmpty() || !fs.folderExists(*folder)) {
        m_ui.showMessage(QStringLiteral("Nem látom a %1 munka könyvtárát! Ellenőrizze a kapcsolatot (")
                             .arg(info.name)
                         + *folder + QStringLiteral(")!"));
        return false;
    }
    return true;
}

bool CompanyImport::readList(ImportSource source, const QString& folder, QByteArray* bytes)
{
    FileSystem& fs = m_registry.fs();
    const QString path = WinPath::join(folder, listFileName(source, m_year));
    WinFile file;
    // Each failed open other than "not found" is retried after `pauseMs`, up to `m_retry.attempts`
    // tries. A missing list ends the loop at once.
    for (int attempt = 1;; ++attempt) {
        if (file.open(fs, path, WinFile::Read))
            break;
        if (file.error() == ErrFileNotFound) {
            // The sibling expects its list to exist: an empty one is left
            // behind, and there is nothing to import.
            QString host;
            // If `locate` gives no host path, no file is made and an empty list is still returned.
            // `NewOnly` makes the open fail rather than overwrite a file that appeared meanwhile.
            fs.locate(path, &host);
            QFile made(host);
            if (!host.isEmpty() && made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                made.close();
            fs.noteChanged(host);
            bytes->clear();
            return true;
        }
        // An `attempts` of zero or less still gives exactly one try.
        if (attempt >= std::max(m_retry.attempts, 1)) {
            m_ui.showMessage(QStringLiteral("A cégek listája nem nyitható meg, ezért semmit nem "
                                            "töltöttem be:\n")
                             + IoError(file.error(), path, file.qfile().errorString()).message());
            return false;
        }
        QThread::msleep(m_retry.pauseMs);
    }
    const int size = sourceOf(source).list->size();
    // Only whole entries are read: with 100-byte entries, a 250-byte file gives 200 bytes and is
    // noted as partial.
    const qint64 whole = file.size() / size * size;
    if (whole != file.size())
        m_partialFiles.append(path);
    bytes->resize(whole);
    file.readExactly(bytes->data(), whole);
    return true;
}

void CompanyImport::completeFromSettings(ImportSource source, const QString& folder, CegRekord& rec)
{
    // A source with no settings file (size 0), or a folder name that could leave the work folder,
    // leaves the record as the list gave it.
    const int size = sourceOf(source).settingsSize;
    const QString konyvtar = rec.text("konyvtar");
    if (size == 0 || !plainFolderName(konyvtar))
        return;
    FileSystem& fs = m_registry.fs();
    const QString companyFolder = WinPath::join(folder, TrimSpaces(konyvtar));
    const QString yearFolder = WinPath::join(companyFolder, QString::number(m_year));
    // The year folder must exist for every source, even though only `Payrix` keeps its file inside
    // it; the others use "ABVC" plus the year, such as "ABVC2007.DTA", in the company folder.
    if (!fs.folderExists(yearFolder))
        return;
    const QString path =
        source == ImportSource::Payrix
            ? WinPath::join(yearFolder, QStringLiteral("ABEVCONF.DTA"))
            : WinPath::join(companyFolder, QStringLiteral("ABVC%1.DTA").arg(m_year));
    WinFile file;
    // A settings file that cannot be opened is skipped without retrying or showing any message.
    if (!file.open(fs, path, WinFile::Read))
        return;
    // A file shorter than one record holds nothing to take, not even part
    // of a record to tell about.
    if (file.size() < size)
        return;
    if (file.size() % size != 0)
        m_partialFiles.append(path);
    // Only the first record is read and used, however many the file holds.
    QByteArray settings(size, '\0');
    try {
        file.readExactly(settings.data(), size);
    } catch (const IoError&) {
        return; // an unreadable settings file only means less detail
    }
    takeSettings(source, settings, rec);
}

void CompanyImport::merge(ImportSource source, const QString& folder, const QByteArray& list,
                          Result& result)
{
    const RecordField& programok = kCegRekordLayout.field("programok");
    const int flag = int(source);
    // The register is opened, or created when it does not exist yet.
    RecordStore companies = m_registry.NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    // The register is read once and kept in step in memory: matching every
    // entry against the file would read it once per entry.
    RecordStore::Lock held(companies);
    QList<Record> all = companies.readAll();
    QHash<QByteArray, QList<qint64>> index;
    qint32 largest = 0;
    for (qint64 n = 0; n < all.size(); ++n) {
        // One key can map to several records, because the register may already hold duplicates;
        // every one of them gets the flag.
        index[matchKey(all[n])].append(n);
        // `largest` starts at 0, so on an empty register the first new code is asked for as 1.
        largest = std::max(largest, all[n].int32(CegRekord::kKod));
    }

    const int size = sourceOf(source).list->size();
    const int total = int(list.size() / size);
    result.read = total;
    int shownPercent = -1;
    for (int i = 0; i < total; ++i) {
        CegRekord rec = fromListEntry(source, list.mid(qsizetype(i) * size, size));
        completeFromSettings(source, folder, rec);
        const QByteArray key = matchKey(rec);
        const auto found = index.constFind(key);
        if (found != index.constEnd()) {
            for (qint64 n : *found) {
                // Counts each matching register record, even one already flagged. A list with
                // duplicate entries counts the same record again.
                ++result.marked;
                // Already flagged records are not written again.
                if (all[n].flag(programok, flag))
                    continue;
                all[n].setFlag(programok, true, flag);
                companies.write(n, all[n]);
            }
        } else {
            // The registry is offered `largest + 1`; `largest` then follows whatever code came
            // back, so the next offer is above it.
            rec.setKod(m_registry.CegkodKiosztas(std::max(largest, 0) + 1));
            largest = std::max(largest, rec.kod());
            const qint64 n = companies.append(rec);
            // The new record joins the index, so a later entry with the same key in this list
            // marks it instead of appending a second copy.
            all.append(rec);
            index[key].append(n);
            ++result.added;
        }
        // Reported only when the whole percentage changes: with 300 entries, entry 1 gives 0% and
        // is shown, entry 2 is not, and entry 3 gives 1%. That makes at most 101 calls.
        const int percent = int(qint64(i + 1) * 100 / total);
        if (percent != shownPercent) {
            shownPercent = percent;
            m_ui.importProgress(i + 1, total);
        }
    }
    // An empty list never enters the loop, so progress is reported once with 0 of 0; this also
    // avoids dividing by zero.
    if (total == 0)
        m_ui.importProgress(0, 0);
}

} // namespace vx::assistant
