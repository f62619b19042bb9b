#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "tests/support/RecipeOffice.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;
using tables::TallixEntry;

namespace {

struct Office : test::RecipeOffice
{
    Office() : RecipeOffice(QStringLiteral("TallixWIN")) {}
    bool run(Recipe recipe, bool tarol) { return RecipeOffice::run(recipe, QStringLiteral("2015"), tarol); }
};

QByteArray warehouses(const QList<QByteArray>& codes)
{
    QByteArray out;
    for (const QByteArray& c : codes) {
        QByteArray rec(36, '\0');
        record::putShortText(rec, 0, 35, c);
        out += rec;
    }
    return out;
}

QByteArray numbers(int recordSize, std::initializer_list<qint32> list)
{
    QByteArray out;
    for (qint32 n : list) {
        QByteArray rec(recordSize, '\0');
        record::putInt32(rec, 0, n);
        out += rec;
    }
    return out;
}

QByteArray plisRecord(const QByteArray& f1, const QByteArray& f2)
{
    QByteArray rec(152, '\0');
    record::putShortText(rec, 78, 20, f1);
    record::putShortText(rec, 99, 52, f2);
    return rec;
}

QStringList fixedNames(TallixEntry::Edition ed, int from, int to)
{
    QStringList out;
    const auto t = tables::tallixTable();
    for (int i = from; i < to; ++i) {
        if (t[i].edition != TallixEntry::Both && t[i].edition != ed)
            continue;
        const QString n = t[i].name.toString();
        out << (n.contains(QLatin1Char('.')) ? n : n + QStringLiteral("2015.DTA"));
    }
    return out;
}

void markReadOnly(const QString& host)
{
    QFile::setPermissions(host, QFile::ReadOwner | QFile::ReadGroup);
}

} // namespace

class TestRecipesTallix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table()
    {
        const auto t = tables::tallixTable();
        QCOMPARE(t.size(), 154u);
        int n15 = 0, nXe6 = 0, steps15 = 0, stepsXe6 = 0;
        for (const TallixEntry& e : t) {
            if (e.edition != TallixEntry::EdXE6) {
                ++n15;
                steps15 += e.steps;
            }
            if (e.edition != TallixEntry::Ed15) {
                ++nXe6;
                stepsXe6 += e.steps;
            }
        }
        QCOMPARE(n15, 136);
        QCOMPARE(nXe6, 135);
        QCOMPARE(steps15, 132);
        QCOMPARE(stepsXe6, 135);
        QCOMPARE(t[tables::kTallixFirstPart - 1].name.toString(), QStringLiteral("\\RAKT"));
        QCOMPARE(t[90].name.toString(), QStringLiteral("\\PLIS"));
        // The XE6 edition's repeated entries.
        const QStringList xe6 = fixedNames(TallixEntry::EdXE6, 0, 154);
        QCOMPARE(xe6.count(QStringLiteral("\\AJANOLD.DTA")), 2);
        QCOMPARE(xe6.count(QStringLiteral("\\SZUJ2015.DTA")), 2);
        const QStringList e15 = fixedNames(TallixEntry::Ed15, 0, 154);
        QCOMPARE(e15.count(QStringLiteral("\\AJANOLD.DTA")), 1);
        QCOMPARE(e15.count(QStringLiteral("\\SZUJ2015.DTA")), 1);
        QVERIFY(e15.contains(QStringLiteral("\\szorzok.dta")));
        QVERIFY(e15.contains(QStringLiteral("\\V2_0002015.DTA")));
        QVERIFY(xe6.contains(QStringLiteral("\\VXE6_0002015.DTA")));
    }

    // The whole call: fixed list, warehouse group between the two parts,
    // twenty \RHT files, \PT and \PLIS groups; the groups count and step as
    // the sibling does, and no name from the lists leaves the company folder.
    void allGroups_data()
    {
        QTest::addColumn<bool>("xe6");
        QTest::newRow("15") << false;
        QTest::newRow("XE6") << true;
    }
    void allGroups()
    {
        QFETCH(bool, xe6);
        const int slot = xe6 ? 3 : 5;
        Office o;
        o.put(QStringLiteral("\\CONF2015.DTA"), QByteArray(10, 'c'));
        o.put(QStringLiteral("\\RAKT2015.DTA"),
              warehouses({"KP", "KOZPONT", "KOZEP", "\\..\\..\\SECRET"}));
        o.put(QStringLiteral("\\PT2015.DTA"), numbers(48, {5, 1000}));
        QByteArray longName = plisRecord("", "");
        longName[99] = char(255); // a length byte beyond the field
        longName.replace(100, 30, "LONGNAME0123456789ABCDEFGHIJKL");
        o.put(QStringLiteral("\\PLIS2015.DTA"),
              plisRecord("ABCDEFGHIJKLMNOPQRST", "..\\..\\SECRET.DTA") + longName);
        o.put(QStringLiteral("\\rnyKP.DTA"), QByteArray(1, 'r'));
        o.put(QStringLiteral("\\rnyKOZ.DTA"), QByteArray(2, 'r'));
        o.put(QStringLiteral("\\R2015KP.DTA"), QByteArray(4, 'r'));
        o.put(QStringLiteral("\\RHT05.DTA"), QByteArray(8, 'h'));
        o.put(QStringLiteral("\\A0052015.DTA"), QByteArray(16, 'a'));
        o.put(QStringLiteral("\\A10002015.DTA"), QByteArray(32, 'a'));
        o.put(QStringLiteral("\\ABCDEFGHIJKLMNOPQRST"), QByteArray(64, 'f'));
        o.put(QStringLiteral("\\LONGNAME0123456789AB"), QByteArray(128, 'f'));
        o.put(QStringLiteral("\\AJANOLD.DTA"), QByteArray(256, 'j'));
        o.put(QStringLiteral("\\SZUJ2015.DTA"), QByteArray(512, 's'));
        o.prefix.write(QStringLiteral("D:\\ADAT\\SECRET.DTA"), QByteArray(100000, 'x'));
        o.prefix.write(QStringLiteral("D:\\SECRET.DTA"), QByteArray(100000, 'x'));

        QVERIFY(o.run(xe6 ? &TLXWmentXE6 : &TLXWment15, true));

        const auto ed = xe6 ? TallixEntry::EdXE6 : TallixEntry::Ed15;
        QStringList expected = fixedNames(ed, 0, tables::kTallixFirstPart);
        expected << QStringLiteral("\\R2015KP.DTA") << QStringLiteral("\\rnyKP.DTA")
                 << QStringLiteral("\\A2015KP.DTA") << QStringLiteral("\\K2015KP.DTA")
                 << QStringLiteral("\\L2015KP.DTA");
        for (const QString& w : {QStringLiteral("KOZPONT"), QStringLiteral("KOZEP")})
            expected << QStringLiteral("\\R2015") + w + QStringLiteral(".DTA")
                     << QStringLiteral("\\rnyKOZ.DTA")
                     << QStringLiteral("\\A2015") + w + QStringLiteral(".DTA")
                     << QStringLiteral("\\K2015") + w + QStringLiteral(".DTA")
                     << QStringLiteral("\\L2015") + w + QStringLiteral(".DTA");
        expected << QStringLiteral("\\rny\\...DTA"); // the rest of that code climbs out
        expected << fixedNames(ed, tables::kTallixFirstPart, 154);
        for (int n = 1; n <= 20; ++n)
            expected << QStringLiteral("\\RHT%1.DTA").arg(n, 2, 10, QLatin1Char('0'));
        for (const QString& nnn : {QStringLiteral("005"), QStringLiteral("1000")})
            for (const QString& p : {QStringLiteral("\\A"), QStringLiteral("\\V"),
                                     QStringLiteral("\\K"), QStringLiteral("\\T"),
                                     QStringLiteral("\\V2_")})
                expected << p + nnn + QStringLiteral("2015.DTA");
        expected << QStringLiteral("\\ABCDEFGHIJKLMNOPQRST") << QStringLiteral("\\")
                 << QStringLiteral("\\LONGNAME0123456789AB");
        QCOMPARE(o.ui.handed, expected);

        QCOMPARE(o.engine.slots[slot].files, 132 + 4 * 5);
        const double lists = 10 + 4 * 36 + 2 * 48 + 2 * 152;
        const double groups = 1 + 2 * 2 + 4 + 8 + 16 + 32 + 64 + 128;
        QCOMPARE(o.engine.slots[slot].bytes, lists + groups + (xe6 ? 2 : 1) * (256 + 512));

        // The bar: maximum 133, one step per stepping entry only.
        const int steps = xe6 ? 135 : 132;
        QCOMPARE(o.ui.foCsik.size(), steps + 2);
        QCOMPARE(o.ui.foCsik.first(), qMakePair(0, 133));
        QCOMPARE(o.ui.foCsik.at(steps), qMakePair(steps, 133));
        QCOMPARE(o.ui.foCsik.last(), qMakePair(0, 133));

        QCOMPARE(o.backup(QStringLiteral("\\rnyKOZ.DTA")), QByteArray(2, 'r'));
        QCOMPARE(o.backup(QStringLiteral("\\ABCDEFGHIJKLMNOPQRST")), QByteArray(64, 'f'));
        QDirIterator it(o.prefix.host(QStringLiteral("D:\\MENTES")), QDir::Files,
                        QDirIterator::Subdirectories);
        const QString inside = o.prefix.host(QStringLiteral("D:\\MENTES\\TallixWIN\\CEG1\\"));
        while (it.hasNext()) {
            const QString f = it.next();
            QVERIFY2(f.startsWith(inside), qPrintable(f));
            QVERIFY(!f.endsWith(QStringLiteral("SECRET.DTA")));
        }
    }

    // A missing \PLIS list is created empty, after its entry was handed over.
    void plisCreated()
    {
        Office o;
        o.put(QStringLiteral("\\CONF2015.DTA"), "c");
        QVERIFY(o.run(&TLXWmentXE6, true));
        QVERIFY(o.ui.handed.contains(QStringLiteral("\\PLIS2015.DTA")));
        QVERIFY(QFile::exists(o.src(QStringLiteral("\\PLIS2015.DTA"))));
        QCOMPARE(QFileInfo(o.src(QStringLiteral("\\PLIS2015.DTA"))).size(), 0);
        QVERIFY(!QFile::exists(o.prefix.host(QStringLiteral("D:\\MENTES\\TallixWIN\\CEG1\\PLIS2015.DTA"))));
        QCOMPARE(o.engine.slots[3].files, 132);
        QCOMPARE(o.ui.handed.size(), 135 + 20);
    }

    // Lists that cannot be opened skip their group; a read-only \PLIS does not hang.
    void unreadableLists()
    {
        Office o;
        o.put(QStringLiteral("\\CONF2015.DTA"), "c");
        markReadOnly(o.put(QStringLiteral("\\PLIS2015.DTA"), plisRecord("X.DTA", "Y.DTA")));
        o.put(QStringLiteral("\\PT2015.DTA"), numbers(48, {}));
        QVERIFY(o.run(&TLXWment15, false));
        QCOMPARE(o.ui.handed.size(), 136 + 20);
        QCOMPARE(o.engine.slots[5].files, 132);
    }

    void partialRecordStopsTheRun()
    {
        Office o;
        o.put(QStringLiteral("\\CONF2015.DTA"), "c");
        o.put(QStringLiteral("\\RAKT2015.DTA"), warehouses({"KP"}) + QByteArray(4, 'x'));
        QVERIFY_THROWS_EXCEPTION(IoError, o.run(&TLXWment15, false));
        QCOMPARE(o.engine.slots[5].files, 132 + 5);
    }
};

QTEST_GUILESS_MAIN(TestRecipesTallix)
#include "tst_recipes_tallix.moc"
