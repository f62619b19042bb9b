/*
 * Carries out the deadline diary's operations. Each call opens or creates its files through the
 * Registry with the diary layout. Lookups and changes hold the naptar lock while they locate the
 * entry by sorszam from the caller's hint, read it and write it. The previous state goes to
 * naptback before a change in substance or a status switch.
 */
#include "assistant/engine/Naplo.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/Registry.h"
#include "common/CodePage.h"

namespace vx::assistant {

namespace {

// Both diary files use the same layout, so a record read from naptar can be appended to naptback
// unchanged.
RecordStore open(Registry& registry, const QString& name)
{
    return registry.NyitVagyLetrehoz(name, kNaploRekordLayout);
}

} // namespace

QList<NaploRekord> Naplo::all()
{
    RecordStore store = open(m_registry, files::kNaptar);
    // all, read and NapiDarab take no lock; they read the file as it lies at that moment.
    const QList<Record> records = store.readAll();
    QList<NaploRekord> out;
    out.reserve(records.size());
    for (const Record& r : records)
        out.append(NaploRekord(r));
    return out;
}

NaploRekord Naplo::read(qint64 n)
{
    RecordStore store = open(m_registry, files::kNaptar);
    return NaploRekord(store.read(n));
}

std::optional<Located<NaploRekord>> Naplo::find(qint32 sorszam, qint64 hint)
{
    RecordStore naptar = open(m_registry, files::kNaptar);
    // The lock covers both locate and read, so the entry cannot move between them.
    RecordStore::Lock held(naptar);
    const qint64 n = naptar.locate(NaploRekord::kSorszam, sorszam, hint);
    if (n < 0)
        return std::nullopt;
    return Located<NaploRekord>{NaploRekord(naptar.read(n)), n};
}

std::optional<qint64> Naplo::NaploMentes(qint64 pozicio, NaploRekord& rec, qint32 bejelentkezett,
                                         const QString& today)
{
    RecordStore naptar = open(m_registry, files::kNaptar);
    // Numbering and appending, or finding, comparing and writing, under one
    // lock: two workstations saving at once never give one number twice nor
    // write over an entry that has moved.
    RecordStore::Lock held(naptar);
    rec.setInt32(NaploRekord::kBeallito, bejelentkezett);
    rec.setText(NaploRekord::kBeallitva, today);
    if (pozicio < 0) {
        naptar.requireWholeRecords();
        // The new number is one above the highest stored number, and gaps stay: numbers 1, 2, 5
        // give 6, and an empty file gives 1.
        qint32 sorszam = 1;
        for (const Record& r : naptar.readAll()) {
            const qint32 s = r.int32(NaploRekord::kSorszam);
            if (s >= sorszam)
                sorszam = s + 1;
        }
        rec.setInt32(NaploRekord::kSorszam, sorszam);
        return naptar.append(rec);
    }
    // The entry is looked up by rec's own sorszam; pozicio is only the first place tried.
    const qint64 n = naptar.locate(NaploRekord::kSorszam, rec.sorszam(), pozicio);
    if (n < 0)
        return std::nullopt;
    const NaploRekord stored(naptar.read(n));
    // History gets the stored state, not rec, so naptback holds what the save replaced.
    if (stored.differsInSubstance(rec)) {
        RecordStore naptback = open(m_registry, files::kNaptback);
        naptback.requireWholeRecords();
        naptback.append(stored);
    }
    // Written at n, where the entry lies now, which may differ from pozicio; the returned n lets
    // the caller update its hint.
    naptar.write(n, rec);
    return n;
}

std::optional<NaploRekord> Naplo::AllapotValtas(qint32 sorszam, qint64 hint, qint32 bejelentkezett,
                                                const QString& today)
{
    RecordStore naptar = open(m_registry, files::kNaptar);
    RecordStore naptback = open(m_registry, files::kNaptback);
    RecordStore::Lock held(naptar);
    const qint64 n = naptar.locate(NaploRekord::kSorszam, sorszam, hint);
    if (n < 0)
        return std::nullopt;
    NaploRekord rec(naptar.read(n));
    naptback.requireWholeRecords();
    // The previous state is appended even for a status other than Aktiv or Kesz, which is then
    // written back unchanged.
    naptback.append(rec);
    switch (rec.statusz()) {
    case Aktiv:
        rec.setInt32(NaploRekord::kStatusz, Kesz);
        rec.setText(NaploRekord::kLezard, today);
        rec.setInt32(NaploRekord::kLezaro, bejelentkezett);
        break;
    case Kesz:
        rec.setInt32(NaploRekord::kStatusz, Aktiv);
        rec.setText(NaploRekord::kLezard, kUresDatum);
        rec.setInt32(NaploRekord::kLezaro, 0);
        break;
    default:
        break;
    }
    naptar.write(n, rec);
    return rec;
}

int Naplo::NapiDarab(const QString& datum)
{
    RecordStore store = open(m_registry, files::kNaptar);
    // The date text is encoded to cp1250 and compared with the stored field's text view, so any
    // difference in spacing or padding means no match.
    const QByteArray wanted = toCp1250(datum);
    int count = 0;
    for (const Record& r : store.readAll())
        if (r.textView(NaploRekord::kDatum) == QByteArrayView(wanted))
            ++count;
    return count;
}

QString bejegyzesKikerult(qint32 sorszam)
{
    // The number is the entry's sorszam, not its record number.
    return QStringLiteral("A(z) %1. sorszámú bejegyzés időközben kikerült a határidő naplóból.")
        .arg(sorszam);
}

} // namespace vx::assistant
