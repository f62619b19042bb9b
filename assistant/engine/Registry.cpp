/*
 * Opens or creates the work folder's data files as RecordStores and keeps the company register.
 * AdatfajlNyitas prepares the files at start-up, taking the old company file into an empty
 * register and numbering companies that have no code; the other methods read, find, append,
 * rewrite and delete company records, each on a store opened for that call. Lookups by code start
 * at a hint and give nothing when the code is gone. New codes come from counters in config record
 * 0, taken under that file's lock.
 */
#include "assistant/engine/Registry.h"

#include "assistant/engine/DataFiles.h"
#include "assistant/engine/KezeloRekord.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"

namespace vx::assistant {

namespace {

constexpr const RecordField& kKovCegkod = kConfigRekordLayout.field("kovCegkod");

} // namespace

Registry::Registry(FileSystem& fs, QString workFolder, QString programFolder, OpenRetry retry)
    : m_fs(fs), m_workFolder(std::move(workFolder)), m_programFolder(std::move(programFolder)),
      m_retry(retry)
{
}

QString Registry::workFile(const QString& name) const
{
    return WinPath::join(m_workFolder, name);
}

RecordStore Registry::NyitVagyLetrehoz(const QString& fileName, const RecordLayout& layout) const
{
    // Only the config layout gets a zero-filled record of its size as initial data; allocateCode
    // and CegkodRendezes read their counters from its record 0, and other files get no initial
    // data.
    const QByteArray initial =
        &layout == &kConfigRekordLayout ? QByteArray(layout.size(), '\0') : QByteArray();
    return RecordStore(m_fs, workFile(fileName), layout, initial, m_retry);
}

void Registry::AdatfajlNyitas()
{
    NyitVagyLetrehoz(files::kTcegadatuj, kCegRekordLayout);
    NyitVagyLetrehoz(files::kConfig, kConfigRekordLayout);
    {
        RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
        // Two workstations starting on an empty register convert it once.
        RecordStore::Lock held(companies);
        if (companies.count() == 0)
            RegiCegadatAtvetel(companies);
    }
    // Numbering follows the conversion, so taken-over companies without a code get one too.
    CegkodRendezes();
    NyitVagyLetrehoz(files::kFelhasznalok, kKezeloRekordLayout);
    NyitVagyLetrehoz(files::kNaptback, kNaploRekordLayout);
    NyitVagyLetrehoz(files::kNaptar, kNaploRekordLayout);
}

void Registry::RegiCegadatAtvetel(RecordStore& into)
{
    const QString path = WinPath::join(m_programFolder, files::kRegiCegadat);
    WinFile old;
    if (!old.open(m_fs, path, WinFile::Read)) {
        // A missing old file or folder means nothing to take over; any other open error throws.
        if (old.error() == ErrFileNotFound || old.error() == ErrPathNotFound)
            return;
        throw IoError(old.error(), path, old.qfile().errorString());
    }
    const int size = kRegiCegLayout.size();
    // A partial record at the end is not read: a 1000-byte file with 300-byte records gives n = 3,
    // and the last 100 bytes are ignored.
    const qint64 n = old.size() / size;
    QByteArray all(n * size, '\0');
    old.readExactly(all.data(), all.size());
    old.close();
    RecordStore::Lock held(into);
    for (qint64 i = 0; i < n; ++i) {
        const Record was(kRegiCegLayout, all.mid(i * size, size));
        CegRekord rec; // `konyvtar` empty, `programok` and `aktivjel` 0
        // Each old field is copied byte for byte into the same-named field of the new layout;
        // fields the old layout lacks keep the fresh record's values.
        for (const RecordField& f : kRegiCegLayout.fields())
            rec.setRaw(kCegRekordLayout.field(f.name), was.raw(f));
        into.append(rec);
    }
}

void Registry::CegkodRendezes()
{
    RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    RecordStore::Lock held(companies);
    RecordStore config = NyitVagyLetrehoz(files::kConfig, kConfigRekordLayout);
    RecordStore::Lock counting(config);
    Record counters = config.read(0);
    const QList<Record> all = companies.readAll();
    // With codes {3, 0, 5, 0} and a counter of 4, next = max(4, 6) = 6, the two codeless records
    // get 6 and 7 in file order, and the counter is stored as 8.
    qint32 next = std::max(counters.int32(kKovCegkod), pastLargestCode(all, CegRekord::kKod));
    for (qint64 i = 0; i < all.size(); ++i) {
        if (all[i].int32(CegRekord::kKod) != 0)
            continue;
        CegRekord rec(all[i]);
        rec.setKod(next++);
        companies.write(i, rec);
    }
    counters.setInt32(kKovCegkod, next);
    config.write(0, counters);
}

qint64 Registry::cegCount()
{
    return NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout).count();
}

QList<CegRekord> Registry::cegAll()
{
    QList<CegRekord> out;
    for (const Record& r : NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout).readAll())
        out.append(CegRekord(r));
    return out;
}

CegRekord Registry::readCeg(qint64 n)
{
    return CegRekord(NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout).read(n));
}

std::optional<Located<CegRekord>> Registry::findCeg(qint32 kod, qint64 hint)
{
    RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    RecordStore::Lock held(companies);
    const qint64 n = companies.locate(CegRekord::kKod, kod, hint);
    if (n < 0)
        return std::nullopt;
    return Located<CegRekord>{CegRekord(companies.read(n)), n};
}

std::optional<qint64> Registry::writeCeg(qint64 hint, const CegRekord& rec)
{
    RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    RecordStore::Lock held(companies);
    const qint64 n = companies.locate(CegRekord::kKod, rec.kod(), hint);
    if (n < 0)
        return std::nullopt;
    companies.write(n, rec);
    return n;
}

qint32 pastLargestCode(const QList<Record>& records, const RecordField& kod)
{
    // One more than the largest code, never below 1: codes {4, 9, 2} give 10, and an empty list or
    // only codes below 1 gives 1.
    qint32 past = 1;
    for (const Record& r : records)
        if (r.int32(kod) >= past)
            past = r.int32(kod) + 1;
    return past;
}

qint32 Registry::CegkodKiosztas(RecordStore& companies)
{
    // The candidate is one past the largest code now in the file.
    return CegkodKiosztas(pastLargestCode(companies.readAll(), CegRekord::kKod));
}

qint32 Registry::CegkodKiosztas(qint32 candidate)
{
    return allocateCode(kKovCegkod, candidate);
}

qint32 Registry::allocateCode(const RecordField& counter, qint32 candidate)
{
    RecordStore config = NyitVagyLetrehoz(files::kConfig, kConfigRekordLayout);
    RecordStore::Lock counting(config);
    Record counters = config.read(0);
    // The counter only grows: the code is the larger of the candidate and the counter, and the
    // counter is set one past it, all under the config file's lock.
    const qint32 code = std::max(candidate, counters.int32(counter));
    counters.setInt32(counter, code + 1);
    config.write(0, counters);
    return code;
}

qint64 Registry::appendCeg(CegRekord& rec)
{
    RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    RecordStore::Lock held(companies);
    rec.setKod(CegkodKiosztas(companies));
    return companies.append(rec);
}

std::optional<CegRekord> Registry::deleteCeg(qint32 kod, qint64 hint)
{
    // The archive store is handed to remove; the record is read before removal and returned as it
    // was.
    RecordStore archive = NyitVagyLetrehoz(files::kTcegadatuj, kCegRekordLayout);
    RecordStore companies = NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
    RecordStore::Lock held(companies);
    const qint64 n = companies.locate(CegRekord::kKod, kod, hint);
    if (n < 0)
        return std::nullopt;
    CegRekord gone(companies.read(n));
    companies.remove(n, &archive);
    return gone;
}

QString cegKikerult(qint32 kod)
{
    return QStringLiteral("A(z) %1 kódú cég időközben kikerült a nyilvántartásból.").arg(kod);
}

QString Registry::CegNeve(qint32 kod)
{
    // Reads the whole company file on each call; 0 is every company, the first record with the
    // code gives the name, and an unknown code an empty text.
    if (kod == 0)
        return QStringLiteral("Összes cég");
    static constexpr const RecordField& kCegnev = kCegRekordLayout.field("cegnev");
    for (const Record& r : NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout).readAll())
        if (r.int32(CegRekord::kKod) == kod)
            return r.text(kCegnev);
    return {};
}

} // namespace vx::assistant
