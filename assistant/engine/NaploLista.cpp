#include "assistant/engine/NaploLista.h"

#include "common/CodePage.h"
#include "common/DFuggvenyek.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace vx::assistant {

namespace {

const QChar kBlank = QLatin1Char(' ');

// The list's collation: Hungarian letters and digraphs, case ignored.
QCollator magyarCollator()
{
    QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Sorts indices of `texts` by them, stably; the keys are built once per text.
QList<qsizetype> sortedOrder(const QStringList& texts)
{
    const QCollator collator = magyarCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

bool modAdmits(int mod, qint32 statusz)
{
    switch (mod) {
    case NormalLista: return statusz <= Kesz;
    case CsakAktiv: return statusz == Aktiv;
    case CsakKesz: return statusz == Kesz;
    case CsakTorolt: return statusz == Torolt;
    default: return true;
    }
}

} // namespace

QStringList ListaModok()
{
    return {QStringLiteral("Normál lista"), QStringLiteral("Csak aktív"),
            QStringLiteral("Csak kész"), QStringLiteral("Csak törölt"),
            QStringLiteral("Teljes történet")};
}

QString AllapotNev(qint32 statusz)
{
    switch (statusz) {
    case Aktiv: return QStringLiteral("Aktív");
    case Kesz: return QStringLiteral("Kész");
    case Modositva: return QStringLiteral("Módosítva");
    case Torolt: return QStringLiteral("Törölt");
    default: return {};
    }
}

QString AllapotSzoveg(qint32 statusz)
{
    switch (statusz) {
    case Aktiv: return QStringLiteral("Aktív");
    case Kesz: return QStringLiteral("Befejezett");
    case Modositva: return QStringLiteral("Módosított");
    case Torolt: return QStringLiteral("Törölt");
    default: return {};
    }
}

QString NaploFejlec(Rendezes rendezes)
{
    switch (rendezes) {
    case Rendezes::Cegre:
        return QStringLiteral(" Cég neve               Dátum    Kinek szól Figy. kezd Figy. vége Feladat                        Állapot");
    case Rendezes::Kezelore:
        return QStringLiteral(" Kinek szól   Dátum    Figy. kezd Figy. vége Feladat                        Cég neve             Állapot");
    case Rendezes::Datumra:
    default:
        return QStringLiteral("   Dátum    Kinek szól Figy. kezd Figy. vége Feladat                        Cég neve             Állapot");
    }
}

QString NaploNevek::KezeloNeve(qint32 kod) const
{
    return kod == 0 ? QStringLiteral("Mindenki") : kezelok.value(kod);
}

QString NaploNevek::CegNeve(qint32 kod) const
{
    return kod == 0 ? QStringLiteral("Összes cég") : cegek.value(kod);
}

QString NaploSor(Rendezes rendezes, const NaploRekord& rec, qint64 n, const NaploNevek& nevek)
{
    const QString kezelo = TrimLeftFit(nevek.KezeloNeve(rec.kinek()), 10);
    const QString ceg = TrimLeftFit(nevek.CegNeve(rec.cegkod()), 20);
    const QString feladat = TrimLeftFit(rec.szoveg(), 30);
    const QString allapot = TrimLeftFit(AllapotNev(rec.statusz()), 10);
    const QString datumok = rec.figykezd() + kBlank + rec.figyvege();
    const QString szam = QStringLiteral(" [%1]").arg(n);
    QStringList pieces;
    switch (rendezes) {
    case Rendezes::Datumra:
        pieces = {rec.datum(), kezelo, datumok, feladat, ceg, allapot};
        break;
    case Rendezes::Cegre:
        pieces = {ceg, rec.datum(), kezelo, datumok, feladat, allapot};
        break;
    case Rendezes::Kezelore:
        pieces = {kezelo, rec.datum(), datumok, feladat, ceg, allapot};
        break;
    }
    return kBlank + pieces.join(kBlank) + kBlank + szam;
}

qint32 KodSzam(const QString& text)
{
    const QString filtered = NumericFilter(text);
    bool ok = false;
    const qint32 value = filtered.toInt(&ok);
    if (!ok)
        throw ConversionError(filtered);
    return value;
}

bool Lejart(const NaploRekord& rec, const QString& today)
{
    return rec.textBytes(NaploRekord::kDatum) < toCp1250(today);
}

QList<qint64> NaploSzures(const QList<NaploRekord>& entries, const NaploSzuro& szuro)
{
    const qint32 cegkod = szuro.cegKod.isEmpty() ? 0 : KodSzam(szuro.cegKod);
    const qint32 kinek = szuro.kinek.isEmpty() ? 0 : KodSzam(szuro.kinek);
    const QByteArray datum = toCp1250(szuro.datum);
    QList<qint64> out;
    for (qint64 n = 0; n < entries.size(); ++n) {
        const NaploRekord& rec = entries.at(n);
        if (!modAdmits(szuro.mod, rec.statusz()))
            continue;
        if (!datum.isEmpty() && rec.textBytes(NaploRekord::kDatum) != datum)
            continue;
        if (cegkod != 0 && rec.cegkod() != cegkod)
            continue;
        if (kinek != 0 && rec.kinek() != kinek)
            continue;
        if (!szuro.szoveg.isEmpty() && !rec.szoveg().contains(szuro.szoveg, Qt::CaseSensitive))
            continue;
        out.append(n);
    }
    return out;
}

QList<NaploListaSor> NaploListaEpites(const QList<NaploRekord>& entries, const NaploSzuro& szuro,
                                      Rendezes rendezes, const NaploNevek& nevek,
                                      const QString& today)
{
    const QList<qint64> kept = NaploSzures(entries, szuro);
    QStringList lines;
    lines.reserve(kept.size());
    for (qint64 n : kept)
        lines.append(NaploSor(rendezes, entries.at(n), n, nevek));
    QList<NaploListaSor> out;
    out.reserve(kept.size());
    for (qsizetype i : sortedOrder(lines)) {
        const qint64 n = kept.at(i);
        out.append({lines.at(i), Lejart(entries.at(n), today), n});
    }
    return out;
}

void MagyarRendezes(QStringList& texts)
{
    QStringList sorted;
    sorted.reserve(texts.size());
    for (qsizetype i : sortedOrder(texts))
        sorted.append(texts.at(i));
    texts = sorted;
}

} // namespace vx::assistant
