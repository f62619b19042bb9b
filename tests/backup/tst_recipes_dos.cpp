/*
 * Checks the DOS recipes LEDRAment and SOLVAment through a RecipeOffice whose sibling is "DOS" and
 * whose year text is fixed at "2019". The tables test pins list sizes and shared names. The
 * analysis test runs each recipe with tarol false and compares the handed names, the slot counters
 * and the recorded bar. The backup test runs LEDRAment with tarol true and reads the copies back.
 */
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"
#include "tests/support/RecipeOffice.h"

#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

using Bar = QList<QPair<int, int>>;

struct Office : test::RecipeOffice
{
    Office() : RecipeOffice(QStringLiteral("DOS")) {}
    // Fixes the year text so that each table stem without an extension expands to its 2019 file.
    bool run(Recipe recipe, bool tarol) { return RecipeOffice::run(recipe, QStringLiteral("2019"), tarol); }
};

// Start at 0 with the maximum, then steps 1..last.
Bar ramp(int maximum, int last)
{
    // Example: ramp(3, 2) gives (0,3), (1,3), (2,3); called with last = maximum - 1, the bar ends
    // one step below its maximum.
    Bar b{{0, maximum}};
    for (int i = 1; i <= last; ++i)
        b << qMakePair(i, maximum);
    return b;
}

QStringList expanded(std::span<const FileEntry> list)
{
    QStringList out;
    for (const FileEntry& e : list) {
        const QString n = e.name.toString();
        // Entries without a dot are year stems: "\VERZ" becomes "\VERZ2019.DTA", while
        // "\KMCFILE.DTA" is kept as it is.
        out << (n.contains(QLatin1Char('.')) ? n : n + QStringLiteral("2019.DTA"));
    }
    return out;
}

} // namespace

class TestRecipesDos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        using namespace tables;
        QCOMPARE(ledra2001Books().size(), 26u);
        QCOMPARE(solva2001Books().size(), 22u);
        QCOMPARE(ledra2001Payroll().size(), 11u);
        QCOMPARE(solva2001Payroll().size(), 12u);
        // The marker is also copied as a list entry.
        QCOMPARE(ledra2001Books()[24].name.toString(), QStringLiteral("\\VERZ"));
        QCOMPARE(solva2001Books()[18].name.toString(), QStringLiteral("\\VERZ"));
        QCOMPARE(solva2001Books()[8].name.toString(), QStringLiteral("\\KMCFILE.DTA"));
        QCOMPARE(solva2001Payroll()[11].name.toString(), QStringLiteral("\\KMCFILE.DTA"));
        // The first 11 payroll entries are shared, and SOLVA2001 adds "\KMCFILE.DTA" as its
        // twelfth.
        for (std::size_t i = 0; i < 11; ++i)
            QCOMPARE(ledra2001Payroll()[i].name.toString(),
                     solva2001Payroll()[i].name.toString());
    }

    // Both lists in order, the payroll files measured but not counted, the
    // bar one short of its maximum in each list.
    void analysis_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("LEDRA2001") << 1;
        QTest::newRow("SOLVA2001") << 2;
    }
    void analysis()
    {
        QFETCH(int, slot);
        const bool ledra = slot == 1;
        Office o;
        o.put(QStringLiteral("\\VERZ2019.DTA"), QByteArray(3, 'v'));
        o.put(QStringLiteral("\\KONY2019.DTA"), QByteArray(100, 'k'));
        o.put(QStringLiteral("\\KMCFILE.DTA"), QByteArray(1000, 'm'));
        o.put(QStringLiteral("\\BERA2019.DTA"), QByteArray(10000, 'b'));
        // A file of a different year, which must be neither handed over nor measured.
        o.put(QStringLiteral("\\KONY2018.DTA"), QByteArray(7, 'x')); // another year

        // With tarol false only the analysis runs, so nothing is written under D:\MENTES.
        QVERIFY(o.run(ledra ? &LEDRAment : &SOLVAment, false));

        const auto books = ledra ? tables::ledra2001Books() : tables::solva2001Books();
        const auto payroll = ledra ? tables::ledra2001Payroll() : tables::solva2001Payroll();
        QCOMPARE(o.ui.handed, expanded(books) + expanded(payroll));
        // Only the book list counts files, whether present or not. Bytes come from the four
        // 2019-era files: 3 + 100 + 1000 + 10000 = 11103.
        QCOMPARE(o.engine.slots[slot].files, ledra ? 26 : 22);
        // SOLVA2001 meets "\KMCFILE.DTA" twice in one call.
        QCOMPARE(o.engine.slots[slot].bytes, ledra ? 11103.0 : 12103.0);
        const int n1 = ledra ? 26 : 22;
        const int n2 = ledra ? 11 : 12;
        // The payroll part has a maximum of 12 in both recipes and is followed by a reset to (0,
        // 12). For LEDRA2001 this gives 26 + 11 + 1 = 38 entries.
        const Bar bar = ramp(n1, n1 - 1) + ramp(12, n2 - 1) + Bar{qMakePair(0, 12)};
        QCOMPARE(o.ui.foCsik, bar);
        QVERIFY(!QFile::exists(o.prefix.host(QStringLiteral("D:\\MENTES"))));
    }

    void backupCopiesBothLists()
    {
        Office o;
        o.put(QStringLiteral("\\VERZ2019.DTA"), "verz");
        o.put(QStringLiteral("\\ERTEKCSK.DTA"), "fixed");
        o.put(QStringLiteral("\\EHOK2019.DTA"), "payroll");
        QVERIFY(o.run(&LEDRAment, true));
        QCOMPARE(o.backup(QStringLiteral("\\VERZ2019.DTA")), QByteArray("verz"));
        QCOMPARE(o.backup(QStringLiteral("\\ERTEKCSK.DTA")), QByteArray("fixed"));
        QCOMPARE(o.backup(QStringLiteral("\\EHOK2019.DTA")), QByteArray("payroll"));
        QCOMPARE(o.engine.slots[1].files, 26);
        // The 16 bytes are "verz", "fixed" and "payroll" (4 + 5 + 7), while the count still covers
        // all 26 book entries.
        QCOMPARE(o.engine.slots[1].bytes, 16.0);
    }
};

QTEST_GUILESS_MAIN(TestRecipesDos)
#include "tst_recipes_dos.moc"
