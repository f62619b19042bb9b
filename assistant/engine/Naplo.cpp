#include "assistant/engine/Naplo.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/Registry.h"
#include "common/CodePage.h"

namespace vx::assistant {

namespace {

RecordStore open(Registry& registry, const QString& name)
{
    return registry.NyitVagyLetrehoz(name, kNaploRekordLayout);
}

} // namespace

QList<NaploRekord> Naplo::all()
{
    RecordStore store = open(m_registry, files::kNaptar);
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

qint64 Naplo::NaploMentes(qint64 pozicio, NaploRekord& rec, qint32 bejelentkezett,
                          const QString& today)
{
    RecordStore naptar = open(m_registry, files::kNaptar);
    rec.setInt32(NaploRekord::kBeallito, bejelentkezett);
    rec.setText(NaploRekord::kBeallitva, today);
    if (pozicio < 0) {
        // Numbering and appending under one lock, so that two workstations
        // saving at once never give one number twice.
        RecordStore::Lock held(naptar);
        naptar.requireWholeRecords();
        qint32 sorszam = 1;
        for (const Record& r : naptar.readAll()) {
            const qint32 s = r.int32(NaploRekord::kSorszam);
            if (s >= sorszam)
                sorszam = s + 1;
        }
        rec.setInt32(NaploRekord::kSorszam, sorszam);
        return naptar.append(rec);
    }
    const NaploRekord stored(naptar.read(pozicio));
    if (stored.differsInSubstance(rec)) {
        RecordStore naptback = open(m_registry, files::kNaptback);
        naptback.requireWholeRecords();
        naptback.append(stored);
    }
    naptar.write(pozicio, rec);
    return pozicio;
}

NaploRekord Naplo::AllapotValtas(qint64 n, qint32 bejelentkezett, const QString& today)
{
    RecordStore naptar = open(m_registry, files::kNaptar);
    RecordStore naptback = open(m_registry, files::kNaptback);
    NaploRekord rec(naptar.read(n));
    naptback.requireWholeRecords();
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
    const QByteArray wanted = toCp1250(datum);
    int count = 0;
    for (const Record& r : store.readAll())
        if (r.textView(NaploRekord::kDatum) == QByteArrayView(wanted))
            ++count;
    return count;
}

} // namespace vx::assistant
