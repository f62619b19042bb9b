/*
 * Tests the PayrixWIN recipes. PAYRIXwinmentYear saves one company-year through the table member
 * that covers it. PAYRIXwinment is the undated form driven by a year text. Office binds both to
 * company folder "CEG1" and the office target, and marker lays down the year-folder marker a dated
 * run needs. The tests check the member and year tables, the counts, bytes and bar of each year
 * from 2011 to 2025, the exact hand-over order, the monthly group, the read and write locations,
 * and the undated list.
 */
#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"
#include "tests/support/RecipeOffice.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;
using tables::PayrixEntry;

namespace {

using Bar = QList<QPair<int, int>>;

struct Office : test::RecipeOffice
{
    Office() : RecipeOffice(QStringLiteral("PayrixWIN")) {}
    bool year(int y, bool tarol = false)
    {
        // The year is passed both as a number and as text, each derived from y.
        return PAYRIXwinmentYear(y, engine, QStringLiteral("CEG1"), target(), QString::number(y), tarol);
    }
    bool undated(const QString& evs, bool tarol = false)
    {
        return PAYRIXwinment(engine, QStringLiteral("CEG1"), target(), evs, tarol);
    }
    // Example: marker(2017) puts "\2017\JOGC2017.DTA" holding the single byte "j", which is why a
    // marker-only year measures 1.0 bytes.
    void marker(int y) { put(QStringLiteral("\\%1\\JOGC%1.DTA").arg(y), "j"); }
};

int slotOf(int year)
{
    // Year 2011 is counted into slot 8; other years go into year - 2000, so 2024 goes to slot 24.
    return year == 2011 ? 8 : year - 2000;
}

QStringList names(const QString& text, int year)
{
    QStringList out;
    for (const QString& n : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << QLatin1Char('\\') + QString(n).replace(QStringLiteral("%Y"), QString::number(year));
    return out;
}

} // namespace

class TestRecipesPayrix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table()
    {
        const auto members = tables::payrixMembers();
        // Eight members cover 2011 to 2025 with no gap, each first year following the previous
        // member's last year.
        QCOMPARE(members.size(), 8u);
        QCOMPARE(members.front().firstYear, 2011);
        QCOMPARE(members.back().lastYear, 2025);
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (m > 0)
                QCOMPARE(members[m].firstYear, members[m - 1].lastYear + 1);
            int steps = 0;
            for (const PayrixEntry& e : tables::payrixYearTable()) {
                // Each entry's where text holds one character per member, drawn from "-YyCX".
                QCOMPARE(qstrlen(e.where), 8u);
                const char w = e.where[m];
                QVERIFY(QByteArrayLiteral("-YyCX").contains(w));
                // A monthly entry is worth 12 steps; any other entry is worth one step unless its
                // character is '-' or 'y'. The sum must equal the member's n.
                if (e.kind == PayrixEntry::Monthly)
                    steps += 12;
                else if (w != '-' && w != 'y')
                    ++steps;
            }
            QCOMPARE(steps, members[m].n);
        }
        // The n of the covering member for each year from 2011 to 2025; a year before 2011 has
        // index -1.
        const int n[] = {35, 35, 37, 37, 38, 38, 41, 41, 41, 41, 42, 42, 51, 53, 53};
        for (int y = 2011; y <= 2025; ++y)
            QCOMPARE(members[tables::payrixMemberIndex(y)].n, n[y - 2011]);
        QCOMPARE(tables::payrixMemberIndex(2010), -1);
        QCOMPARE(tables::payrixMonthlyPrefixes().size(), 6u);

        const auto undated = tables::payrixUndated();
        QCOMPARE(undated.size(), 35u);
        int fixed = 0;
        for (const FileEntry& e : undated)
            fixed += e.name.toString().contains(QLatin1Char('.'));
        QCOMPARE(fixed, 5);
        QCOMPARE(undated[33].name.toString(), QStringLiteral("\\VERZ"));
    }

    // With only the marker: N counted into the member's own slot, and the bar
    // makes exactly N steps (months included) to its maximum N.
    void countsAndBarEveryYear()
    {
        for (int y = 2011; y <= 2025; ++y) {
            Office o;
            // A fresh office is used for each year, holding only that year's marker.
            o.marker(y);
            QVERIFY(o.year(y));
            const int n = tables::payrixMembers()[tables::payrixMemberIndex(y)].n;
            QCOMPARE(o.engine.slots[slotOf(y)].files, n);
            QCOMPARE(o.engine.slots[slotOf(y)].bytes, 1.0);
            // The bar holds the start (0, n), steps 1 to n and the reset (0, n). It therefore
            // reaches n, unlike the undated pass.
            QCOMPARE(o.ui.foCsik.size(), n + 2);
            QCOMPARE(o.ui.foCsik.first(), qMakePair(0, n));
            QCOMPARE(o.ui.foCsik.at(n), qMakePair(n, n));
            QCOMPARE(o.ui.foCsik.last(), qMakePair(0, n));
        }
    }

    void order_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2011") << 2011
            << "ABEVCONF.DTA ADATVER.DTA BADATLAP.DTA BERTABLA.DTA BERTILTO.DTA CONFIG.DTA "
               "DOLGBANK.DTA DOLGEGP.DTA DOLGNYP.DTA DOLGOZOK.DTA DOLGSZAB.DTA DVER%Y.DTA "
               "JCIDEGEN.DTA JLST.DTA JOGC%Y.DTA JOGVISZ.DTA KONT%Y.DTA MSZAMOK.DTA NYCONF.DTA "
               "SSZCONF.DTA TARTKM.DTA TARTKOT.DTA UTAL%Y.DTA";
        QTest::newRow("2016") << 2016
            << "ABEVCONF.DTA ADATVER.DTA ADATLAP%Y.DTA BERTABLA.DTA BERTILTO.DTA CONFIG.DTA "
               "DOLGBANK.DTA DOLGEGP.DTA DOLGNYP.DTA DOLGOZOK.DTA DOLGSZAB.DTA CSALSZAB.DTA "
               "DVER%Y.DTA JCIDEGEN.DTA JLST.DTA JOGC%Y.DTA JOGVISZ.DTA JOGVMUNK.DTA KONT%Y.DTA "
               "MSZAMOK.DTA NYCONF.DTA SSZCONF.DTA TARTASIKOT.DTA TARTKOTMOZG.DTA "
               "TOROLTTARTASIKOT.DTA HETIBER.DTA UTAL%Y.DTA";
        QTest::newRow("2022") << 2022
            << "ABEVCONF.DTA ADATVER.DTA ADATLAP%Y.DTA BERTABLA.DTA BERTILTO.DTA CONFIG.DTA "
               "DOLGBANK.DTA DOLGEGP.DTA DOLGNYP.DTA DOLGOZOK.DTA CSALSZAB.DTA DVER%Y.DTA "
               "JCIDEGEN.DTA JLST.DTA JOGC%Y.DTA JOGVISZ.DTA JOGVMUNK.DTA KONT%Y.DTA MSZAMOK.DTA "
               "NYCONF.DTA SSZCONF.DTA TARTASIKOT.DTA TARTKOTMOZG.DTA TARTKOTBONTAS.DTA "
               "TOROLTTARTASIKOT.DTA HETIBER.DTA UTAL%Y.DTA TOBBESFOGL.DTA TOBBESFOGL_DOLG.DTA "
               "TOBBESFOGL_DOLGTORL.DTA";
        QTest::newRow("2025") << 2025
            << "ABEVCONF.DTA AEVNYITO.DTA AEVTOROLTNYITO.DTA ADATVER.DTA ADATLAP%Y.DTA "
               "BERTABLA.DTA BERTILTO.DTA CAFBANK.DTA CONFIG.DTA CSALSZAB.DTA DOLGADAT.DTA "
               "DOLGBANK.DTA DOLGEGP.DTA DOLGNYP.DTA DVER%Y.DTA JCIDEGEN.DTA JLST.DTA JOGC%Y.DTA "
               "JOGVISZ.DTA JOGVMUNK.DTA JVBK.DTA JVJAV01.DTA JVMBK.DTA KONT%Y.DTA MSZAMOK.DTA "
               "NYCONF.DTA SSZCONF.DTA TARTASIKOT.DTA TARTKOTBONTAS.DTA TARTKOTBONTAS2.DTA "
               "TARTKOTMOZG.DTA TKBA%Y.DTA TOROLTTARTASIKOT.DTA HETIBER.DTA UTAL%Y.DTA "
               "TOBBESFOGL.DTA TOBBESFOGLTORL.DTA TOBBESFOGL_DOLG.DTA TOBBESFOGL_DOLGTORL.DTA "
               "TORLDOLG.DTA TORLJOGV.DTA";
    }
    void order()
    {
        QFETCH(int, year);
        QFETCH(QString, expected);
        Office o;
        o.marker(year);
        QVERIFY(o.year(year));
        QCOMPARE(o.ui.handed, names(expected, year));
    }

    // Only existing monthly files are handed over, month by month in prefix
    // order, between the head and the tail; every month is one step.
    void monthlyGroup()
    {
        Office o;
        o.marker(2024);
        // Month 03 exists only for TBRJ; the loop adds month 05 for each of the six prefixes,
        // giving 7 monthly files.
        o.put(QStringLiteral("\\2024\\TBRJ03.DTA"), QByteArray(10, 'm'));
        for (const char16_t* p : tables::payrixMonthlyPrefixes())
            o.put(QStringLiteral("\\2024") + QString::fromUtf16(p) + QStringLiteral("05.DTA"),
                  QByteArray(100, 'm'));
        o.put(QStringLiteral("\\BERD07.DTA"), "company level, not a monthly file");
        o.put(QStringLiteral("\\2023\\BERD08.DTA"), "another year");
        QVERIFY(o.year(2024, true));
        const QStringList months = names(QStringLiteral("TBRJ03.DTA BERD05.DTA BERJ05.DTA "
                                                        "HMID05.DTA MSZH05.DTA TBRD05.DTA TBRJ05.DTA"),
                                         2024);
        // Five head names come first. TBRJ03 follows as month 03, then the 05 files in prefix
        // order, and BERTABLA.DTA begins the tail.
        QCOMPARE(o.ui.handed.mid(5, 7), months);
        QCOMPARE(o.ui.handed.at(12), QStringLiteral("\\BERTABLA.DTA"));
        // Bytes are marker 1 + TBRJ03 10 + six files of 100, which makes 611.
        QCOMPARE(o.engine.slots[24].bytes, 1.0 + 10 + 600);
        // Step 53 reaches 2024's maximum of 53, so months without files still take their steps.
        QCOMPARE(o.ui.foCsik.at(53), qMakePair(53, 53));
        QCOMPARE(o.backup(QStringLiteral("\\2024\\TBRJ05.DTA")), QByteArray(100, 'm'));
        // The company-level BERD07.DTA and the 2023 folder are not monthly files of 2024, so none
        // of them is copied.
        QVERIFY(!o.backupExists(QStringLiteral("\\2024\\BERD07.DTA")));
        QVERIFY(!o.backupExists(QStringLiteral("\\2023")));
    }

    // Y from the year folder, C from the company folder to the company
    // folder of the backup, C->Y from the company folder into the year folder.
    void locations()
    {
        Office o;
        o.marker(2017);
        o.marker(2023);
        o.put(QStringLiteral("\\TOBBESFOGL.DTA"), "company");
        o.put(QStringLiteral("\\2017\\TOBBESFOGL.DTA"), "year 2017, not used");
        o.put(QStringLiteral("\\2023\\TOBBESFOGL.DTA"), "year 2023");
        o.put(QStringLiteral("\\TARTASIKOT.DTA"), "tartasi");
        o.put(QStringLiteral("\\2017\\TARTASIKOT.DTA"), "not used");
        o.put(QStringLiteral("\\2017\\DVER2017.DTA"), "dver");
        o.put(QStringLiteral("\\2018\\JOGVISZ.DTA"), "another year");
        // Both runs write into the same target, so the second run meets the company-level
        // TARTASIKOT.DTA again.
        QVERIFY(o.year(2017, true));
        QVERIFY(o.year(2023, true));
        // 2017 copies TOBBESFOGL.DTA from the company folder into its year folder and ignores the
        // year-folder copy. 2023 takes it from its own year folder, and no copy lands at company
        // level.
        QCOMPARE(o.backup(QStringLiteral("\\2017\\TOBBESFOGL.DTA")), QByteArray("company"));
        QCOMPARE(o.backup(QStringLiteral("\\2023\\TOBBESFOGL.DTA")), QByteArray("year 2023"));
        QVERIFY(!o.backupExists(QStringLiteral("\\TOBBESFOGL.DTA")));
        QCOMPARE(o.backup(QStringLiteral("\\TARTASIKOT.DTA")), QByteArray("tartasi"));
        QVERIFY(!o.backupExists(QStringLiteral("\\2017\\TARTASIKOT.DTA")));
        QCOMPARE(o.backup(QStringLiteral("\\2017\\DVER2017.DTA")), QByteArray("dver"));
        QVERIFY(!o.backupExists(QStringLiteral("\\2018")));
        // The company-level file is met by both members, each in its own slot.
        QCOMPARE(o.engine.slots[17].bytes, 1.0 + 7 + 7 + 4);
        QCOMPARE(o.engine.slots[23].bytes, 1.0 + 9 + 7);
        QCOMPARE(o.ui.overwriteAsked.size(), 1); // TARTASIKOT.DTA the second time
    }

    void undated()
    {
        Office o;
        o.put(QStringLiteral("\\VERZ2009.DTA"), "v");
        o.put(QStringLiteral("\\KMCFILE.DTA"), QByteArray(10, 'k'));
        o.put(QStringLiteral("\\2009\\BERD2009.DTA"), "not in a year folder");
        // 2009 succeeds because "\VERZ2009.DTA" exists; 2010 fails because there is no
        // VERZ2010.DTA.
        QVERIFY(o.undated(QStringLiteral("2009")));
        QVERIFY(o.undated(QStringLiteral("2010")) == false);
        // All 35 undated entries count into slot 7, present or not. Bytes are "v" 1 + KMCFILE 10 =
        // 11, and the year-folder BERD2009.DTA is not read.
        QCOMPARE(o.engine.slots[7].files, 35);
        QCOMPARE(o.engine.slots[7].bytes, 11.0);
        QStringList expected;
        for (const FileEntry& e : tables::payrixUndated()) {
            const QString n = e.name.toString();
            // Stems take the year text plus ".DTA", while names with a dot are kept as they are.
            expected << (n.contains(QLatin1Char('.')) ? n : n + QStringLiteral("2009.DTA"));
        }
        QCOMPARE(o.ui.handed, expected);
        // The bar stops one short of its maximum.
        QCOMPARE(o.ui.foCsik.size(), 1 + 34 + 1);
        // Step 34 of 35 is the last step before the reset to (0, 35).
        QCOMPARE(o.ui.foCsik.at(34), qMakePair(34, 35));
        QCOMPARE(o.ui.foCsik.last(), qMakePair(0, 35));
    }
};

QTEST_GUILESS_MAIN(TestRecipesPayrix)
#include "tst_recipes_payrix.moc"
