#include "backup/recipes/Recipe.h"
#include "backup/recipes/RecipeTables.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "tests/support/RecipeOffice.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

using Bar = QList<QPair<int, int>>;

constexpr int kSolva = 9;
constexpr int kRovana = 6;

struct Office : test::RecipeOffice
{
    Office() : RecipeOffice(QStringLiteral("SIB")) {}
};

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

QStringList expanded(std::span<const FileEntry> list, const QString& evs)
{
    QStringList out;
    for (const FileEntry& e : list) {
        const QString n = e.name.toString();
        out << (n.contains(QLatin1Char('.')) ? n : n + evs + QStringLiteral(".DTA"));
    }
    return out;
}

} // namespace

class TestRecipesSolvaRovana : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        const auto svw = tables::solvaWinTable();
        QCOMPARE(svw.size(), 39u);
        QCOMPARE(svw[20].name.toString(), QStringLiteral("\\PLIS"));
        QCOMPARE(svw[28].name.toString(), QStringLiteral("\\VERZ"));
        const QStringList names = expanded(svw, QStringLiteral("2019"));
        QCOMPARE(names.filter(QStringLiteral("2019.DTA")).size(), 34);
        QVERIFY(names.contains(QStringLiteral("\\eteljkonv2019.DTA")));
        QVERIFY(names.contains(QStringLiteral("\\nfny2019.DTA")));
        QVERIFY(names.contains(QStringLiteral("\\TENYAFA.OK")));
        QCOMPARE(expanded(tables::rovanaWinTable(), QStringLiteral("2019")),
                 (QStringList{QStringLiteral("\\KMCfile.DTA"), QStringLiteral("\\AUTO2019.DTA"),
                              QStringLiteral("\\PART2019.DTA")}));
    }

    // 39 + 4 counted, maximum 43, and the 8 numbered files step the bar past it.
    void solvaWinNumberedFiles()
    {
        Office o;
        o.put(QStringLiteral("\\VERZ2019.DTA"), QByteArray(3, 'v'));
        o.put(QStringLiteral("\\PLIS2019.DTA"), numbers(54, {5, 42, 1234, 5}));
        o.put(QStringLiteral("\\P0052019.DTA"), QByteArray(10, 'p'));
        o.put(QStringLiteral("\\C12342019.DTA"), QByteArray(100, 'c'));
        QVERIFY(o.run(&SVWment, QStringLiteral("2019"), false));

        QStringList expected = expanded(tables::solvaWinTable(), QStringLiteral("2019"));
        for (const char* nnn : {"005", "042", "1234", "005"})
            for (const char* p : {"\\P", "\\C"})
                expected << QLatin1String(p) + QLatin1String(nnn) + QStringLiteral("2019.DTA");
        QCOMPARE(o.ui.handed, expected);
        QCOMPARE(o.engine.slots[kSolva].files, 43);
        QCOMPARE(o.engine.slots[kSolva].bytes, 3.0 + 4 * 54 + 10 + 100 + 10);
        Bar bar{{0, 39}, {0, 43}};
        for (int i = 1; i <= 47; ++i)
            bar << qMakePair(i, 43);
        bar << qMakePair(0, 43);
        QCOMPARE(o.ui.foCsik, bar);
    }

    // A missing list is created before the fixed list, so it is copied at once.
    void solvaWinListCreated()
    {
        Office o;
        o.put(QStringLiteral("\\VERZ2019.DTA"), "v");
        QVERIFY(o.run(&SVWment, QStringLiteral("2019"), true));
        QCOMPARE(QFileInfo(o.src(QStringLiteral("\\PLIS2019.DTA"))).size(), 0);
        QVERIFY(QFile::exists(o.backupHost() + QStringLiteral("/PLIS2019.DTA")));
        QCOMPARE(o.engine.slots[kSolva].files, 39);
        QCOMPARE(o.ui.handed.size(), 39);
    }

    void solvaWinUnreadableList()
    {
        Office o;
        o.put(QStringLiteral("\\VERZ2019.DTA"), "v");
        QFile::setPermissions(o.put(QStringLiteral("\\PLIS2019.DTA"), numbers(54, {1, 2})),
                              QFile::ReadOwner);
        QVERIFY(o.run(&SVWment, QStringLiteral("2019"), false));
        QCOMPARE(o.ui.handed.size(), 39);
        QCOMPARE(o.engine.slots[kSolva].files, 39);
    }

    // The year first, the number padded to three, one file counted per record,
    // the bar's maximum raised but not reached.
    void rovanaWin()
    {
        Office o;
        o.put(QStringLiteral("\\AUTO2020.DTA"), numbers(248, {12, 7, 1234}));
        o.put(QStringLiteral("\\KMCFILE.DTA"), QByteArray(5, 'k'));
        o.put(QStringLiteral("\\2020M007.DTA"), QByteArray(20, 'm'));
        QVERIFY(o.run(&RVWment, QStringLiteral("2020"), true));
        QCOMPARE(o.ui.handed,
                 (QStringList{QStringLiteral("\\KMCfile.DTA"), QStringLiteral("\\AUTO2020.DTA"),
                              QStringLiteral("\\PART2020.DTA"), QStringLiteral("\\2020M012.DTA"),
                              QStringLiteral("\\2020M007.DTA"), QStringLiteral("\\2020M1234.DTA")}));
        QCOMPARE(o.engine.slots[kRovana].files, 6);
        QCOMPARE(o.engine.slots[kRovana].bytes, 3.0 * 248 + 5 + 20);
        const Bar bar{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 6}, {0, 6}};
        QCOMPARE(o.ui.foCsik, bar);
        // The settings file is saved under the name the sibling gives it.
        QVERIFY(QDir(o.backupHost()).entryList(QDir::Files).contains(QStringLiteral("KMCfile.DTA")));
        QVERIFY(QFile::exists(o.backupHost() + QStringLiteral("/2020M007.DTA")));
    }

    void partialRecordStopsTheRun_data()
    {
        QTest::addColumn<bool>("rovana");
        QTest::newRow("SolvaWIN \\PLIS") << false;
        QTest::newRow("RovanaWIN \\AUTO") << true;
    }
    void partialRecordStopsTheRun()
    {
        QFETCH(bool, rovana);
        Office o;
        if (rovana) {
            o.put(QStringLiteral("\\AUTO2019.DTA"), numbers(248, {1}) + "tail");
        } else {
            o.put(QStringLiteral("\\VERZ2019.DTA"), "v");
            o.put(QStringLiteral("\\PLIS2019.DTA"), numbers(54, {1}) + "tail");
        }
        QVERIFY_THROWS_EXCEPTION(IoError, o.run(rovana ? &RVWment : &SVWment,
                                                QStringLiteral("2019"), false));
        // Everything before the broken record was handed over.
        QCOMPARE(o.ui.handed.size(), rovana ? 3 + 1 : 39 + 2);
    }
};

QTEST_GUILESS_MAIN(TestRecipesSolvaRovana)
#include "tst_recipes_solvarovana.moc"
