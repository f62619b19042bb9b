// Loads a diary of 100,000 entries the way the list window does, and counts a
// day the way the calendar does, against reading the file's records alone.
//   build/bin/bench_diary [entries] [runs] [engine]
// With "engine" the lines are built and sorted but not put into a list box.
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Naplo.h"
#include "assistant/engine/NaploLista.h"
#include "assistant/engine/Registry.h"
#include "common/FileSystem.h"
#include "tests/support/TempPrefix.h"
#include "widgets/MarkedListView.h"
#include "widgets/RegisterListView.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vx;
using namespace vx::assistant;

namespace {

// The best of `runs` figures that `measure` returns itself.
double bestOf(int runs, const std::function<double()>& measure)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, measure());
    return best;
}

double bestMs(int runs, const std::function<void()>& what)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        what();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Unbuffered output lets each line, such as "generated", appear as soon as it is printed,
    // before the long timings that follow.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // The list box is filled unless the third argument is exactly "engine". Any other third word
    // still fills it.
    const bool withList = argc <= 3 || qstrcmp(argv[3], "engine") != 0;
    // The scratch tree stands in for drive C. host() turns the program path into a host path, so
    // mkpath creates the work folder before the Registry opens its files there.
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    const QString work = QStringLiteral("C:\\ADAT");
    QDir().mkpath(prefix.host(work));
    Registry registry(fs, work, QStringLiteral("C:\\ORVEX"));
    registry.AdatfajlNyitas();

    const QStringList firstNames = {QStringLiteral("Anna"), QStringLiteral("Béla"),
                                    QStringLiteral("Csaba"), QStringLiteral("Ödön"),
                                    QStringLiteral("Ágnes")};
    QByteArray companies;
    // This writes 200 companies with codes 1 to 200. The first name cycles by k % 5, so k = 7
    // gives "Csaba és Társa Kft 7".
    for (int k = 1; k <= 200; ++k) {
        CegRekord c;
        c.CegRekordUrites();
        c.setKod(k);
        c.setText("cegnev", QStringLiteral("%1 és Társa Kft %2").arg(firstNames[k % 5]).arg(k));
        companies += c.normalized();
    }
    prefix.write(work + QStringLiteral("\\") + files::kCegadatuj, companies);

    // The fixed seed 13 makes every run build the same diary, so timings from different runs
    // compare.
    QRandomGenerator rng(13);
    const QDate first(2026, 1, 1);
    QByteArray diary;
    for (int i = 0; i < entries; ++i) {
        NaploRekord r;
        r.NaploRekordUrites();
        r.setInt32(NaploRekord::kSorszam, i + 1);
        // Due dates fall within 730 days from 2026-01-01. The watch window starts five days
        // earlier and ends on the due day.
        const QDate due = first.addDays(rng.bounded(730));
        r.setText(NaploRekord::kDatum, due.toString(QStringLiteral("yyyy.MM.dd")));
        r.setText(NaploRekord::kFigykezd, due.addDays(-5).toString(QStringLiteral("yyyy.MM.dd")));
        r.setText(NaploRekord::kFigyvege, due.toString(QStringLiteral("yyyy.MM.dd")));
        // bounded(201) yields 0 to 200, so code 0 matches none of the companies written above.
        r.setInt32(NaploRekord::kCegkod, rng.bounded(201));
        r.setInt32(NaploRekord::kKinek, 0);
        r.setInt32(NaploRekord::kStatusz, rng.bounded(2));
        r.setSzoveg(QStringLiteral("%1. havi bevallás, ÁFA és járulék").arg(rng.bounded(12) + 1));
        diary += r.normalized();
    }
    prefix.write(work + QStringLiteral("\\") + files::kNaptar, diary);
    std::printf("generated\n");
    Naplo naplo(registry);

    // This is the baseline: open the diary store and read every record without building lines.
    // Later figures are printed as multiples of it.
    const double read = bestMs(runs, [&] {
        RecordStore s = registry.NyitVagyLetrehoz(files::kNaptar, kNaploRekordLayout);
        (void)s.readAll();
    });
    std::printf("%d entries; reading the records alone: %.1f ms\n", entries, read);

    MarkedListView list;
    QLabel count, search, hint;
    RegisterListView view(&list, &count, &search, &hint);
    const char* names[] = {"Dátumra", "Cégre", "Kezelőre"};
    for (int o = 0; o < 3; ++o) {
        // engineMs keeps the fastest line build over both kinds of load and all runs, so it is a
        // minimum over 2 × runs builds.
        double engineMs = 1e18;
        // An empty list (the window opened for the first time) and a full one
        // (a reload, whose old rows go first).
        const auto load = [&](bool emptyFirst) {
            // Passing zero rows clears the list before the timer starts, so the timed fill goes
            // into an empty list box.
            if (emptyFirst)
                view.load(0, {});
            QElapsedTimer t;
            t.start();
            // The timed part includes building and sorting the lines for the order names[o]. It
            // uses the same day as the calendar count below.
            const QList<NaploListaSor> sorok =
                NaploListaEpites(naplo.all(), {}, Rendezes(o), NaploNevek::from({}, registry.cegAll()),
                                 QStringLiteral("2026.06.01"));
            engineMs = std::min(engineMs, t.nsecsElapsed() / 1e6);
            // The lambdas capture sorok by value, so the view can still fetch any row's text and
            // flag after load returns.
            if (withList)
                view.load(
                    int(sorok.size()), [sorok](int row) { return sorok.at(row).sor; },
                    [sorok](int row) { return sorok.at(row).lejart; });
            // The timer has kept running, so this figure covers both the build and the list fill.
            return t.nsecsElapsed() / 1e6;
        };
        const double first = bestOf(runs, [&] { return load(true); });
        // Without clearing first, each run replaces the rows left by the previous load.
        const double again = bestOf(runs, [&] { return load(false); });
        std::printf("order %-9s lines sorted %.1f ms (%.1fx), into an empty list %.1f ms (%.1fx),"
                    " reloaded %.1f ms (%.1fx)\n",
                    names[o], engineMs, engineMs / read, first, first / read, again, again / read);
    }
    // Only the time is kept; the day's count itself is discarded.
    const double day = bestMs(runs, [&] { (void)naplo.NapiDarab(QStringLiteral("2026.06.01")); });
    std::printf("calendar count of a day: %.1f ms\n", day);
    return 0;
}
