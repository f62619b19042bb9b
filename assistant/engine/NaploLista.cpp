#include "assistant/engine/NaploLista.h"

#include "common/CodePage.h"
#include "common/DFuggvenyek.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <numeric>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// Runs work(begin, end) over [0, n) in slices on every core; a short list
// stays on the calling thread.
template<typename Work>
void inSlices(qsizetype n, const Work& work)
{
    constexpr qsizetype kSmallest = 4096;
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype slices = std::clamp<qsizetype>(n / kSmallest, 1, cores);
    if (slices == 1) {
        work(0, n);
        return;
    }
    std::vector<std::thread> threads;
    const qsizetype step = (n + slices - 1) / slices;
    for (qsizetype begin = step; begin < n; begin += step)
        threads.emplace_back(work, begin, std::min(n, begin + step));
    work(0, std::min(n, step));
    for (std::thread& t : threads)
        t.join();
}

// The order of `count` texts made by text(i), stably; each text's collation
// key is built once, on every core (a collator each: they are not shared
// between threads). Collation is most of the time a long list takes to load.
template<typename Text>
QList<qsizetype> sortedOrder(qsizetype count, const Text& text)
{
    std::vector<std::optional<QCollatorSortKey>> keys(count);
    inSlices(count, [&](qsizetype begin, qsizetype end) {
        const QCollator collator = magyarCollator();
        for (qsizetype i = begin; i < end; ++i)
            keys[i].emplace(collator.sortKey(text(i)));
    });
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](qsizetype a, qsizetype b) { return keys[a]->compare(*keys[b]) < 0; };
    // Each slice sorted on its own core, then merged in slice order, which
    // keeps equal texts in their order.
    std::vector<qsizetype> bounds{0};
    std::mutex boundsMutex;
    inSlices(count, [&](qsizetype begin, qsizetype end) {
        std::stable_sort(order.begin() + begin, order.begin() + end, before);
        const std::lock_guard<std::mutex> hold(boundsMutex);
        bounds.push_back(end);
    });
    std::sort(bounds.begin(), bounds.end());
    for (size_t i = 2; i < bounds.size(); ++i)
        std::inplace_merge(order.begin(), order.begin() + bounds[i - 1], order.begin() + bounds[i],
                           before);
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
    const QString datum = rec.datum();
    std::array<const QString*, 6> pieces{};
    switch (rendezes) {
    case Rendezes::Datumra:
        pieces = {&datum, &kezelo, &datumok, &feladat, &ceg, &allapot};
        break;
    case Rendezes::Cegre:
        pieces = {&ceg, &datum, &kezelo, &datumok, &feladat, &allapot};
        break;
    case Rendezes::Kezelore:
        pieces = {&kezelo, &datum, &datumok, &feladat, &ceg, &allapot};
        break;
    }
    QString line;
    line.reserve(128);
    for (const QString* piece : pieces)
        line += kBlank + *piece;
    line += QLatin1String("  [") + QString::number(n) + QLatin1Char(']');
    return line;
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
    QStringList lines(kept.size());
    QString* line = lines.data();
    inSlices(kept.size(), [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            line[i] = NaploSor(rendezes, entries.at(kept.at(i)), kept.at(i), nevek);
    });
    QList<NaploListaSor> out;
    out.reserve(kept.size());
    for (qsizetype i : sortedOrder(lines.size(), [&](qsizetype i) { return lines.at(i); })) {
        const qint64 n = kept.at(i);
        out.append({lines.at(i), Lejart(entries.at(n), today), n});
    }
    return out;
}

void MagyarRendezes(QStringList& texts)
{
    QStringList sorted;
    sorted.reserve(texts.size());
    for (qsizetype i : sortedOrder(texts.size(), [&](qsizetype i) { return texts.at(i); }))
        sorted.append(texts.at(i));
    texts = sorted;
}

} // namespace vx::assistant
