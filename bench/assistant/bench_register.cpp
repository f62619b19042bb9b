// Times the company register with 10,000 companies: reading its records alone
// against loading them into the list window, one key of a search as you type,
// and importing a 5,000-entry sibling list into it. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/assistant/bench_register
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyImport.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Registry.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "common/FileSystem.h"
#include "common/ListLayouts.h"
#include "common/RecordStore.h"
#include "tests/support/TempPrefix.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace vx;
using namespace vx::assistant;

namespace {

// The register size, the imported list size, and the number of rounds whose fastest time bestMs
// keeps.
constexpr int kCompanies = 10000;
constexpr int kImported = 5000;
constexpr int kRounds = 5;

// An import UI that answers yes to every question and drops messages and progress, so the import
// never stops to wait.
class YesUi : public ImportUi
{
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    void importProgress(int, int) override {}
};

// Runs f the given number of rounds and returns the shortest wall time in milliseconds, so one
// round slowed by machine noise does not count; 1e18 only seeds the minimum.
template <typename F>
double bestMs(F&& f, int rounds = kRounds)
{
    double best = 1e18;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// The register as kCompanies normalized records back to back, with codes 1 to kCompanies; room for
// that many records of the layout's size is reserved up front.
QByteArray registerFile()
{
    QByteArray out;
    out.reserve(qsizetype(kCompanies) * kCegRekordLayout.size());
    for (int i = 0; i < kCompanies; ++i) {
        CegRekord r;
        r.CegRekordUrites();
        r.setKod(i + 1);
        r.setText("cegnev", QStringLiteral("Ügyfél %1 Kereskedelmi Kft.").arg(i));
        r.setText("konyvtar", QStringLiteral("CEG%1").arg(i));
        r.setText("adoszam", QStringLiteral("%1-2-42").arg(10000000 + i));
        // Postal codes run from 1000 to 1999 by i mod 1000, padded to three digits; i = 42 gives
        // "1042".
        r.setText("all_irsz", QStringLiteral("1%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        r.setText("all_varos", QStringLiteral("Város%1").arg(i % 300));
        r.setText("all_utca", QStringLiteral("Fő"));
        r.setInt32("all_jell", 4);
        r.setText("all_hazsz", QString::number(i % 90 + 1));
        r.setFlag("programok", true, i % 5);
        out += r.normalized();
    }
    return out;
}

// Half of the entries are companies of the register, half are new.
QByteArray siblingList()
{
    QByteArray out;
    for (int i = 0; i < kImported; ++i) {
        Record e(lists::kCegek339);
        // An odd i reuses register company i, so its entry matches; an even i gives company
        // kCompanies + i, which is new: i = 3 is CEG3, i = 4 is CEG10004.
        const int n = i % 2 ? i : kCompanies + i;
        e.setText("name", QStringLiteral("Ügyfél %1 Kereskedelmi Kft.").arg(n));
        e.setText("folder", QStringLiteral("CEG%1").arg(n));
        e.setText("taxNumber", QStringLiteral("%1-2-42").arg(10000000 + n));
        e.setText("address", QStringLiteral("1234 Kisváros, Fő utca %1.").arg(i));
        out += e.bytes();
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MsgBox::setTestMode(true);
    test::TempPrefix prefix;
    FileSystem fs(prefix.driveMap());
    const QString work = QStringLiteral("C:\\ADAT");
    QDir().mkpath(prefix.host(work));
    Registry registry(fs, work, QStringLiteral("C:\\ORVEX"));
    const QByteArray file = registerFile();
    prefix.write(work + QStringLiteral("\\") + files::kCegadatuj, file);

    // The windows reach the register through this accessor, so they share the one Registry the
    // benchmark filled.
    CompanyData data{[&]() -> Registry& { return registry; }};
    TCegForm form(data);
    TCegLapForm sheet(data);
    form.setSheet(&sheet);
    form.show();
    // Reading and loading alternate, so that both meet the same machine load.
    double readMs = 1e18;
    double loadMs = 1e18;
    // Each of the 2 × kRounds rounds times one read and one load, and only the minimum of each is
    // kept.
    for (int round = 0; round < 2 * kRounds; ++round) {
        readMs = std::min(readMs, bestMs([&] {
            RecordStore store = registry.NyitVagyLetrehoz(files::kCegadatuj, kCegRekordLayout);
            // Aborting on a wrong count stops a broken read or load from reporting a fast but
            // meaningless time.
            if (store.readAll().size() != kCompanies)
                std::abort();
        }, 1));
        loadMs = std::min(loadMs, bestMs([&] { form.ListaBetoltes(); }, 1));
    }
    if (form.Lista->count() != kCompanies)
        std::abort();

    // A search that never finds its text walks every row on each key.
    form.Lista->setFocus();
    double worstKeyMs = 0;
    // The trailing Z makes the text match no name, so the last keys search every row; characters
    // with no Latin-1 code are sent as 'X'.
    const QString typed = QStringLiteral("ÜGYFÉL 9999 KERESKEDELMI KFT.Z");
    for (QChar c : typed) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(form.Lista, c.toLatin1() ? c.toLatin1() : 'X');
        worstKeyMs = std::max(worstKeyMs, t.nsecsElapsed() / 1e6);
    }
    // Escape ends the search before the import starts.
    QTest::keyClick(form.Lista, Qt::Key_Escape);

    // The sibling's work-folder file names C:\SVW, the folder where the generated list is written
    // as CEGEK.DTA.
    prefix.write(QStringLiteral("C:\\SolvaWIN\\munkadir.txt"), "C:\\SVW\r\n");
    prefix.write(QStringLiteral("C:\\SVW\\CEGEK.DTA"), siblingList());
    YesUi ui;
    CompanyImport::Result result;
    QElapsedTimer t;
    t.start();
    CompanyImport(registry, ui, 2026).run(ImportSource::Solva, &result);
    const double importMs = t.nsecsElapsed() / 1e6;

    std::printf("register of %d companies\n", kCompanies);
    std::printf("  read records alone      %8.1f ms\n", readMs);
    // The ratio shows how much filling the list window adds to reading the records alone.
    std::printf("  load into TCegForm      %8.1f ms  (%.2f x reading)\n", loadMs, loadMs / readMs);
    std::printf("  slowest search key      %8.1f ms\n", worstKeyMs);
    std::printf("import of %d entries      %8.1f ms  (%d marked, %d added)\n", kImported, importMs,
                result.marked, result.added);
    return 0;
}
