/*
 * Checks that each recipe refuses a company-year whose marker file is absent or cannot be opened
 * for writing. Each Case names a sibling, a recipe, a year text, the files to lay out and an
 * optional file that must not be created. markerRule builds a RecipeOffice from the case and runs
 * the recipe with tarol false. It then expects a false result, zero files and bytes in slots 1 to
 * 25, no bar steps and no handed names.
 */
#include "backup/recipes/Recipe.h"
#include "common/RecordFile.h"
#include "tests/support/RecipeOffice.h"

#include <QTest>

#include <vector>

using namespace vx;
using namespace vx::backup;

namespace {

// The yearly PayrixWIN pass with a recipe's shape: the year is the year text.
bool payrixYear(BackupEngine& engine, const QString& konyvtar, const QString& celkonyvtar,
                const QString& evs, bool tarol)
{
    // Adapts PAYRIXwinmentYear to the recipe signature so it can sit in the case table. "2017" is
    // passed both as the int 2017 and as the year text.
    return PAYRIXwinmentYear(evs.toInt(), engine, konyvtar, celkonyvtar, evs, tarol);
}

QByteArray oneNumber(int recordSize)
{
    // A zero-filled record of recordSize bytes with 1 written as a 32-bit integer at offset 0. It
    // gives the read-only SolvaWIN and RovanaWIN markers record content of 248 bytes instead of a
    // short text.
    QByteArray rec(recordSize, '\0');
    record::putInt32(rec, 0, 1);
    return rec;
}

struct File
{
    QString name;
    QByteArray bytes;
    // When set, the file is laid out with putReadOnly, so it exists but refuses writing.
    bool readOnly = false;
};

struct Case
{
    const char* tag;
    QString sibling;
    test::RecipeOffice::Recipe recipe;
    QString evs;
    std::vector<File> files;
    QString neverMade; // a file of the company that the recipe must not create
};

// A company-year is saved only when its marker file is there and opens for
// writing; every other file of the year then stays untouched, nothing is
// counted and the bar does not move.
const std::vector<Case>& cases()
{
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // Built once on the first call and shared by markerRule_data and markerRule, which address the
    // cases by position.
    static const std::vector<Case> all = {
        {"LEDRA2001 missing", s("DOS"), &LEDRAment, s("2019"), {{s("\\KONY2019.DTA"), "data"}}, {}},
        {"LEDRA2001 read-only", s("DOS"), &LEDRAment, s("2019"),
         {{s("\\KONY2019.DTA"), "data"}, {s("\\VERZ2019.DTA"), "v", true}}, {}},
        {"SOLVA2001 missing", s("DOS"), &SOLVAment, s("2019"), {{s("\\KONY2019.DTA"), "data"}}, {}},
        {"SOLVA2001 read-only", s("DOS"), &SOLVAment, s("2019"),
         {{s("\\KONY2019.DTA"), "data"}, {s("\\VERZ2019.DTA"), "v", true}}, {}},
        {"SolvaWIN missing", s("SIB"), &SVWment, s("2019"),
         {{s("\\PART2019.DTA"), "p"}, {s("\\KONY2019.DTA"), "k"}}, s("\\PLIS2019.DTA")},
        {"SolvaWIN read-only", s("SIB"), &SVWment, s("2019"),
         {{s("\\PART2019.DTA"), "p"}, {s("\\KONY2019.DTA"), "k"}, {s("\\VERZ2019.DTA"), oneNumber(248), true}},
         s("\\PLIS2019.DTA")},
        {"RovanaWIN missing", s("SIB"), &RVWment, s("2019"),
         {{s("\\PART2019.DTA"), "p"}, {s("\\KONY2019.DTA"), "k"}}, s("\\PLIS2019.DTA")},
        {"RovanaWIN read-only", s("SIB"), &RVWment, s("2019"),
         {{s("\\PART2019.DTA"), "p"}, {s("\\KONY2019.DTA"), "k"}, {s("\\AUTO2019.DTA"), oneNumber(248), true}},
         s("\\PLIS2019.DTA")},
        {"TallixWIN 15 missing", s("TallixWIN"), &TLXWment15, s("2015"), {{s("\\AFAC2015.DTA"), "a"}},
         s("\\PLIS2015.DTA")},
        {"TallixWIN 15 read-only", s("TallixWIN"), &TLXWment15, s("2015"),
         {{s("\\AFAC2015.DTA"), "a"}, {s("\\CONF2015.DTA"), "c", true}}, s("\\PLIS2015.DTA")},
        {"TallixWIN XE6 missing", s("TallixWIN"), &TLXWmentXE6, s("2015"), {{s("\\AFAC2015.DTA"), "a"}},
         s("\\PLIS2015.DTA")},
        {"TallixWIN XE6 read-only", s("TallixWIN"), &TLXWmentXE6, s("2015"),
         {{s("\\AFAC2015.DTA"), "a"}, {s("\\CONF2015.DTA"), "c", true}}, s("\\PLIS2015.DTA")},
        // Every file of the year but its marker; the marker of another place.
        {"PayrixWIN marker elsewhere", s("PayrixWIN"), &payrixYear, s("2017"),
         {{s("\\2017\\DVER2017.DTA"), "d"}, {s("\\JOGC2017.DTA"), "j"}, {s("\\2016\\JOGC2017.DTA"), "j"}},
         {}},
        {"PayrixWIN read-only", s("PayrixWIN"), &payrixYear, s("2018"),
         {{s("\\2018\\JOGC2018.DTA"), "j", true}}, {}},
        {"PayrixWIN no year folder", s("PayrixWIN"), &payrixYear, s("2019"), {}, {}},
        {"PayrixWIN undated, another year's marker", s("PayrixWIN"), &PAYRIXwinment, s("2008"),
         {{s("\\VERZ2009.DTA"), "v"}}, {}},
    };
    return all;
}

} // namespace

class TestRecipesMarker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markerRule_data()
    {
        QTest::addColumn<int>("index");
        // Each row is tagged with its case's tag and carries only the case's index into cases().
        for (std::size_t i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].tag) << int(i);
    }
    void markerRule()
    {
        QFETCH(int, index);
        const Case& c = cases()[index];
        test::RecipeOffice o(c.sibling);
        for (const File& f : c.files)
            f.readOnly ? o.putReadOnly(f.name, f.bytes) : o.put(f.name, f.bytes);
        // A false return means the company-year was skipped; the checks below confirm that the
        // skip left no trace.
        QVERIFY(!o.run(c.recipe, c.evs, false));
        // Every slot from 1 to 25 is checked, not only the recipe's own, so a count leaking into
        // any slot fails the test.
        for (int slot = 1; slot <= 25; ++slot) {
            QCOMPARE(o.engine.slots[slot].files, 0);
            QCOMPARE(o.engine.slots[slot].bytes, 0.0);
        }
        QVERIFY(o.ui.foCsik.isEmpty());
        QVERIFY(o.ui.handed.isEmpty());
        // Only the SolvaWIN, RovanaWIN and TallixWIN cases name such a file; an empty name skips
        // the check.
        if (!c.neverMade.isEmpty())
            QVERIFY(!QFile::exists(o.src(c.neverMade)));
    }
};

QTEST_GUILESS_MAIN(TestRecipesMarker)
#include "tst_recipes_marker.moc"
