/*
 * Builds the diary list window's lines. NaploListaEpites filters the entries with NaploSzures,
 * formats each kept entry with NaploSor into fixed-width columns ordered by the chosen Rendezes,
 * and sorts the finished lines with a Hungarian, case-insensitive collation; MagyarRendezes reuses
 * that sort for plain texts. Formatting, collation-key building and sorting are cut by sliceBounds
 * into slices that inSlices runs in parallel, the first on the calling thread. Names come from a
 * NaploNevek read once per list, which the slices only read.
 */
#include "assistant/engine/NaploLista.h"

#include "common/CodePage.h"
#include "common/DFuggvenyek.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <numeric>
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

// The bounds of the slices that split [0, n) over the cores: {0, ..., n}. A
// short list is one slice, worked on the calling thread.
std::vector<qsizetype> sliceBounds(qsizetype n)
{
    // For n = 10000 on four cores, 10000 / 4096 = 2 slices of step 5000, bounds {0, 5000, 10000};
    // n = 100 clamps to one slice, {0, 100}; n = 0 gives step 0, so the loop is skipped and the
    // bounds are {0, 0}.
    constexpr qsizetype kSmallest = 4096;
    // hardware_concurrency may report 0, so at least one core is assumed.
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype slices = std::clamp<qsizetype>(n / kSmallest, 1, cores);
    const qsizetype step = (n + slices - 1) / slices;
    std::vector<qsizetype> bounds{0};
    for (qsizetype end = step; end < n; end += step)
        bounds.push_back(end);
    bounds.push_back(n);
    return bounds;
}

// Runs work(begin, end) for each slice, every slice but the first on a
// thread of its own.
template<typename Work>
void inSlices(const std::vector<qsizetype>& bounds, const Work& work)
{
    // Slices from index 1 on each get a thread, the calling thread works slice 0, and every thread
    // is joined before returning, so what work captures by reference outlives its use.
    std::vector<std::thread> threads;
    for (size_t i = 2; i < bounds.size(); ++i)
        threads.emplace_back(work, bounds[i - 1], bounds[i]);
    work(bounds[0], bounds[1]);
    for (std::thread& t : threads)
        t.join();
}

// The order of `count` texts made by text(i), stably; each text's collation
// key is built once, on every core (a collator each: they are not shared
// between threads). Collation is most of the time a long list takes to load.
template<typename Text>
QList<qsizetype> sortedOrder(qsizetype count, const Text& text)
{
    const std::vector<qsizetype> bounds = sliceBounds(count);
    // Optionals because a QCollatorSortKey is only made by a collator; each slot is written only
    // by the slice holding its index.
    std::vector<std::optional<QCollatorSortKey>> keys(count);
    inSlices(bounds, [&](qsizetype begin, qsizetype end) {
        const QCollator collator = magyarCollator();
        for (qsizetype i = begin; i < end; ++i)
            keys[i].emplace(collator.sortKey(text(i)));
    });
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](qsizetype a, qsizetype b) { return keys[a]->compare(*keys[b]) < 0; };
    // Each slice sorted on its own core, then merged in slice order, which
    // keeps equal texts in their order.
    inSlices(bounds, [&](qsizetype begin, qsizetype end) {
        std::stable_sort(order.begin() + begin, order.begin() + end, before);
    });
    // After each pass the prefix up to bounds[i] is sorted: with bounds {0, 5000, 10000, 15000}
    // the first pass merges [0, 5000) with [5000, 10000), the second [0, 10000) with [10000,
    // 15000). inplace_merge puts equal elements of the left range first, keeping the order stable.
    for (size_t i = 2; i < bounds.size(); ++i)
        std::inplace_merge(order.begin(), order.begin() + bounds[i - 1], order.begin() + bounds[i],
                           before);
    return order;
}

// The normal list admits statuses up to Kesz, so Aktiv and Kesz; TeljesTortenet and any unknown
// mode admit every status.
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

// The texts stand at the positions of their ListaMod values 0 to 4, so an index into this list is
// the matching mode.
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

// The column texts head the pieces NaploSor writes, in its order for each Rendezes, so a change of
// width or order there needs the same change here; any other value gets the date-first header.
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

// The contains check before each insert keeps the first record with a code, since QHash::insert
// would replace an earlier value.
NaploNevek NaploNevek::from(const QList<KezeloRekord>& operators, const QList<CegRekord>& companies)
{
    NaploNevek nevek;
    for (const KezeloRekord& k : operators)
        if (!nevek.kezelok.contains(k.kod()))
            nevek.kezelok.insert(k.kod(), k.nev());
    for (const CegRekord& c : companies)
        if (!nevek.cegek.contains(c.kod()))
            nevek.cegek.insert(c.kod(), c.text("cegnev"));
    return nevek;
}

QString NaploNevek::KezeloNeve(qint32 kod) const
{
    return kod == 0 ? QStringLiteral("Mindenki") : kezelok.value(kod);
}

QString NaploNevek::CegNeve(qint32 kod) const
{
    return kod == 0 ? QStringLiteral("Összes cég") : cegek.value(kod);
}

namespace {

void appendText(QString& line, const NaploRekord& rec, const RecordField& field)
{
    const QByteArrayView bytes = rec.textView(field);
    line += fromCp1250(bytes.data(), bytes.size());
}

} // namespace

// Each of the six pieces is preceded by one blank, and the Datumok piece holds both warning dates
// with a blank between; the record number closes the line in brackets, so entry 42 ends in "
// [42]".
QString NaploSor(Rendezes rendezes, const NaploRekord& rec, qint64 n, const NaploNevek& nevek)
{
    enum Piece { Datum, Kezelo, Datumok, Feladat, Ceg, Allapot };
    static constexpr Piece kDatumra[] = {Datum, Kezelo, Datumok, Feladat, Ceg, Allapot};
    static constexpr Piece kCegre[] = {Ceg, Datum, Kezelo, Datumok, Feladat, Allapot};
    static constexpr Piece kKezelore[] = {Kezelo, Datum, Datumok, Feladat, Ceg, Allapot};
    const Piece* order = rendezes == Rendezes::Cegre      ? kCegre
                         : rendezes == Rendezes::Kezelore ? kKezelore
                                                          : kDatumra;
    QString line;
    line.reserve(136);
    for (int i = 0; i < 6; ++i) {
        line += kBlank;
        switch (order[i]) {
        case Datum: appendText(line, rec, NaploRekord::kDatum); break;
        // The widths 10, 30, 20 and 10 given here make the columns that NaploFejlec heads.
        case Kezelo: AppendTrimLeftFit(line, nevek.KezeloNeve(rec.kinek()), 10); break;
        case Datumok:
            appendText(line, rec, NaploRekord::kFigykezd);
            line += kBlank;
            appendText(line, rec, NaploRekord::kFigyvege);
            break;
        case Feladat: AppendTrimLeftFit(line, rec.szoveg(), 30); break;
        case Ceg: AppendTrimLeftFit(line, nevek.CegNeve(rec.cegkod()), 20); break;
        case Allapot: AppendTrimLeftFit(line, AllapotNev(rec.statusz()), 10); break;
        }
    }
    line += QLatin1String("  [") + QString::number(n) + QLatin1Char(']');
    return line;
}

qint32 KodSzam(const QString& text)
{
    const QString filtered = NumericFilter(text);
    bool ok = false;
    // QString::toInt fails beyond the qint32 range as well as on a non-number, so an overlong code
    // throws too, carrying the filtered text.
    const qint32 value = filtered.toInt(&ok);
    if (!ok)
        throw ConversionError(filtered);
    return value;
}

bool Lejart(const NaploRekord& rec, QByteArrayView today)
{
    // The comparison is byte by byte against the stored date text, so today has to be given in the
    // same stored form.
    return rec.textView(NaploRekord::kDatum) < today;
}

bool Lejart(const NaploRekord& rec, const QString& today)
{
    return Lejart(rec, QByteArrayView(toCp1250(today)));
}

QList<qint64> NaploSzures(const QList<NaploRekord>& entries, const NaploSzuro& szuro)
{
    // Both codes are parsed before the loop, so a bad code throws before any entry is looked at;
    // an empty field, or a code of 0, leaves that filter off.
    const qint32 cegkod = szuro.cegKod.isEmpty() ? 0 : KodSzam(szuro.cegKod);
    const qint32 kinek = szuro.kinek.isEmpty() ? 0 : KodSzam(szuro.kinek);
    const QByteArray datum = toCp1250(szuro.datum);
    QList<qint64> out;
    for (qint64 n = 0; n < entries.size(); ++n) {
        const NaploRekord& rec = entries.at(n);
        if (!modAdmits(szuro.mod, rec.statusz()))
            continue;
        if (!datum.isEmpty() && rec.textView(NaploRekord::kDatum) != QByteArrayView(datum))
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
    // Each slice writes only its own elements through the pointer taken once before the threads
    // start, so no thread calls a member of the shared list that could detach it.
    inSlices(sliceBounds(kept.size()), [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            line[i] = NaploSor(rendezes, entries.at(kept.at(i)), kept.at(i), nevek);
    });
    const QByteArray todayBytes = toCp1250(today);
    QList<NaploListaSor> out;
    out.reserve(kept.size());
    // The lines are sorted whole, so their first column decides the order; each row keeps its
    // entry's record number and overdue flag.
    for (qsizetype i : sortedOrder(lines.size(), [&](qsizetype i) { return lines.at(i); })) {
        const qint64 n = kept.at(i);
        out.append({lines.at(i), Lejart(entries.at(n), QByteArrayView(todayBytes)), n});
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
