/*
 * Tests the company register engine against the data files it reads and writes: layout sizes,
 * uncovered byte ranges and field offsets, the cleared image of a company record, first start,
 * conversion of the earlier 1324-byte format, code normalisation and assignment, deletion into the
 * archive, name lookup and two processes appending at the same time. Each test builds a
 * WorkFolder, writes files directly, calls one Registry method and reads the files and counters
 * back. The helpers turn code lists into packed 1372-byte company records and back. The same
 * binary is also the child process of the concurrency test: main checks for "--append" before
 * running any test.
 */
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Registry.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "tests/assistant/WorkFolder.h"

#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace vx;
using namespace vx::assistant;
using test::WorkFolder;

namespace {

using Gaps = QList<QPair<int, int>>;

// Builds a company record with code kod; an empty name becomes "Cég <kod>", so code 4 gives "Cég
// 4". The state CegRekordUrites leaves before the fields are set is checked byte for byte by
// clearedCompanyBytes.
CegRekord company(qint32 kod, const QString& cegnev = {})
{
    CegRekord r;
    r.CegRekordUrites();
    r.setKod(kod);
    r.setText("cegnev", cegnev.isEmpty() ? QStringLiteral("Cég %1").arg(kod) : cegnev);
    return r;
}

// Concatenates the records in list order into the contents of a company file; an empty list gives
// an empty array.
QByteArray companies(const QList<qint32>& codes)
{
    QByteArray out;
    for (qint32 kod : codes)
        out += company(kod).bytes();
    return out;
}

QList<qint32> codesIn(const QByteArray& file)
{
    QList<qint32> out;
    // Steps in whole 1372-byte records, so a trailing partial record is skipped: a file of 2 *
    // 1372 + 5 bytes yields two codes.
    for (qsizetype at = 0; at + 1372 <= file.size(); at += 1372)
        out << CegRekord(Record(kCegRekordLayout, file.mid(at, 1372))).kod();
    return out;
}

// Bytes of a layout that no field covers.
Gaps gaps(const RecordLayout& layout)
{
    Gaps out;
    // end is where the previous field stopped; a field starting later opens a gap of offset - end
    // bytes. For the company layout a field ending at 45 and "tipus" at 48 give the gap {45, 3}.
    int end = 0;
    for (const RecordField& f : layout.fields()) {
        if (f.offset > end)
            out.append({end, f.offset - end});
        end = f.end();
    }
    // Bytes after the last field form a final gap, such as {1370, 2} in the 1372-byte company
    // record.
    if (end < layout.size())
        out.append({end, layout.size() - end});
    return out;
}

// The child of twoProcessesAppendAtOnce: appends `count` companies.
int appendCompanies(const QString& prefixRoot, const QString& tag, int count)
{
    // Opens the folder the parent test prepared through its own FileSystem and Registry, so the
    // two children share only the files on disk. Each record goes in with code 0, leaving the code
    // to the registry; names run "A0", "A1" and so on. An IoError is printed and turned into exit
    // code 1, which the parent checks.
    FileSystem fs(DriveMap::fromWinePrefix(prefixRoot));
    Registry registry(fs, WorkFolder::kWork, WorkFolder::kProgram);
    try {
        for (int i = 0; i < count; ++i) {
            CegRekord r = company(0, tag + QString::number(i));
            registry.appendCeg(r);
        }
    } catch (const IoError& e) {
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutsMatchTheirFiles_data()
    {
        // Each row gives a layout, its total size and the byte ranges no field covers. The
        // counters layout, for example, is 40 bytes with only the first 8 covered, and the
        // operator layout has no gap at all.
        QTest::addColumn<const RecordLayout*>("layout");
        QTest::addColumn<int>("size");
        QTest::addColumn<Gaps>("gaps");
        QTest::newRow("company") << &kCegRekordLayout << 1372
                                 << Gaps{{45, 3}, {858, 2}, {966, 2}, {1370, 2}};
        QTest::newRow("earlier company")
            << &kRegiCegLayout << 1324 << Gaps{{810, 2}, {918, 2}, {1322, 2}};
        QTest::newRow("counters") << &kConfigRekordLayout << 40 << Gaps{{8, 32}};
        QTest::newRow("operator") << &kKezeloRekordLayout << 68 << Gaps{};
        QTest::newRow("diary") << &kNaploRekordLayout << 132 << Gaps{{126, 2}};
    }

    void layoutsMatchTheirFiles()
    {
        QFETCH(const RecordLayout*, layout);
        QFETCH(int, size);
        QFETCH(Gaps, gaps);
        QCOMPARE(layout->size(), size);
        QCOMPARE(::gaps(*layout), gaps);
    }

    void fieldsAtTheirOffsets_data()
    {
        QTest::addColumn<const RecordLayout*>("layout");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("offset");
        const struct
        {
            const RecordLayout* layout;
            const char* field;
            int offset;
        } rows[] = {
            {&kCegRekordLayout, "programok", 25},  {&kCegRekordLayout, "tipus", 48},
            {&kCegRekordLayout, "kshszam", 183},   {&kCegRekordLayout, "kulfoldi", 329},
            {&kCegRekordLayout, "atvett4", 392},   {&kCegRekordLayout, "cegnev", 613},
            {&kCegRekordLayout, "all_jell", 752},  {&kCegRekordLayout, "lev_jell", 860},
            {&kCegRekordLayout, "th_jell", 968},   {&kCegRekordLayout, "telefon", 1017},
            {&kCegRekordLayout, "tevvege", 1359},  {&kRegiCegLayout, "ugyvez", 12},
            {&kRegiCegLayout, "kulfoldi", 281},    {&kRegiCegLayout, "cegnev", 565},
            {&kRegiCegLayout, "tevvege", 1311},    {&kKezeloRekordLayout, "jelszo", 56},
            {&kKezeloRekordLayout, "admin", 67},   {&kNaploRekordLayout, "szoveg", 75},
            {&kNaploRekordLayout, "statusz", 128},
        };
        // Rows are named by layout size and field, such as "1372 cegnev", because the same field
        // name appears in more than one layout.
        for (const auto& r : rows)
            QTest::addRow("%d %s", r.layout->size(), r.field)
                << r.layout << QString::fromLatin1(r.field) << r.offset;
    }

    void fieldsAtTheirOffsets()
    {
        QFETCH(const RecordLayout*, layout);
        QFETCH(QString, field);
        QFETCH(int, offset);
        // field() takes a std::string, hence the conversion of the fetched QString.
        QCOMPARE(layout->field(field.toStdString()).offset, offset);
    }

    void clearedCompanyBytes()
    {
        // Only the listed bytes may be non-zero after normalized(). "programok" starts at 25, so
        // flag 4 is byte 29, and "cegnev" at 613 is stored as a length byte 2 followed by "AB".
        // The two 11-byte fields at 1348 and 1359 ("tevvege") hold length 10 and a blank date
        // pattern; aktivjel is set without the test touching it.
        CegRekord r = company(0, QStringLiteral("AB"));
        r.setFlag("programok", true, 4);
        r.setFlag("kulfoldi", true);
        QByteArray expected(1372, '\0');
        expected[29] = 1;  // programok[4]: TallixWIN
        expected[56] = 1;  // aktivjel
        expected[329] = 1; // kulfoldi
        expected.replace(613, 3,
                         QByteArray("\x02"
                                    "AB"));
        expected.replace(1348, 11, QByteArray("\x0a    .  .  "));
        expected.replace(1359, 11, QByteArray("\x0a    .  .  "));
        QCOMPARE(r.normalized(), expected);
    }

    void firstStartInAnEmptyFolder()
    {
        WorkFolder work;
        // In an empty folder the five data files are created empty, and a 40-byte counters file is
        // written with next company code 1 and next operator code 0.
        work.registry.AdatfajlNyitas();
        for (const QString& name : {files::kTcegadatuj, files::kCegadatuj, files::kFelhasznalok,
                                    files::kNaptback, files::kNaptar})
            QCOMPARE(work.read(name), QByteArray());
        QCOMPARE(work.read(files::kConfig).size(), 40);
        QCOMPARE(work.counters().int32("kovCegkod"), 1);
        QCOMPARE(work.counters().int32("kovKezelokod"), 0);
    }

    void emptyConfigCountsAsMissing()
    {
        WorkFolder work;
        // A zero-length counters file is handled as a missing one: it is rebuilt at 40 bytes and
        // the next company code is one past the largest code found, 4 giving 5.
        work.write(files::kConfig, {});
        work.write(files::kCegadatuj, companies({4}));
        work.registry.AdatfajlNyitas();
        QCOMPARE(work.read(files::kConfig).size(), 40);
        QCOMPARE(work.counters().int32("kovCegkod"), 5);
    }

    void earlierFormatConvertedOnce()
    {
        WorkFolder work;
        QByteArray old;
        // Three records in the earlier 1324-byte layout with codes 5, 0 and 9; only the one with
        // code 9 is marked foreign.
        for (qint32 kod : {5, 0, 9}) {
            Record r(kRegiCegLayout);
            r.setInt32("kod", kod);
            r.setInt32("allapot", 1);
            r.setText("cegnev", QStringLiteral("Régi %1 Kft.").arg(kod));
            r.setText("all_varos", QStringLiteral("Győr"));
            r.setFlag("kulfoldi", kod == 9);
            r.setText("tevvege", QStringLiteral("2020.12.31"));
            old += r.bytes();
        }
        const QString oldPath = WorkFolder::kProgram + QStringLiteral("\\cegadat.dta");
        work.prefix.write(oldPath, old);
        work.registry.AdatfajlNyitas();
        // Opening a second time must not convert again: the register still holds exactly three
        // records.
        work.registry.AdatfajlNyitas();

        const QList<CegRekord> got = work.registry.cegAll();
        QCOMPARE(got.size(), 3);
        // The one without a code gets one after the largest.
        QCOMPARE(codesIn(work.read(files::kCegadatuj)), (QList<qint32>{5, 10, 9}));
        // The record without a code received 10, so the counter moves to 11.
        QCOMPARE(work.counters().int32("kovCegkod"), 11);
        for (int i = 0; i < 3; ++i) {
            const CegRekord& r = got[i];
            // The source of converted record i lies at i * 1324 in the old file, since conversion
            // keeps the order.
            const Record was(kRegiCegLayout, old.mid(i * 1324, 1324));
            QCOMPARE(r.text("cegnev"), was.text("cegnev"));
            QCOMPARE(r.text("all_varos"), QStringLiteral("Győr"));
            QCOMPARE(r.text("tevvege"), QStringLiteral("2020.12.31"));
            QCOMPARE(r.int32("allapot"), 1);
            QCOMPARE(r.flag("kulfoldi"), i == 2);
            // Fields the earlier layout lacks come out empty or zero, including every program
            // flag.
            QCOMPARE(r.text("konyvtar"), QString());
            QCOMPARE(r.int32("aktivjel"), 0);
            for (int p = 0; p < 20; ++p)
                QVERIFY(!r.flag("programok", p));
        }
        // Conversion reads the old file but leaves its bytes unchanged.
        QCOMPARE(work.prefix.read(oldPath), old);
    }

    void codeNormalisationAtStart_data()
    {
        QTest::addColumn<QList<qint32>>("codes");
        QTest::addColumn<qint32>("kov");
        QTest::addColumn<QList<qint32>>("after");
        QTest::addColumn<qint32>("kovAfter");
        // With codes {0, 4, 0} and counter 2 the uncoded records get 5 and 6 in file order after
        // the largest code 4, and the counter becomes 7. A counter already past the codes is kept;
        // a negative counter with a single uncoded record gives code 1 and counter 2.
        QTest::newRow("counter behind the codes")
            << QList<qint32>{3, 7} << 2 << QList<qint32>{3, 7} << 8;
        QTest::newRow("counter ahead stays") << QList<qint32>{3} << 12 << QList<qint32>{3} << 12;
        QTest::newRow("records without a code")
            << QList<qint32>{0, 4, 0} << 2 << QList<qint32>{5, 4, 6} << 7;
        QTest::newRow("negative counter") << QList<qint32>{0} << -5 << QList<qint32>{1} << 2;
    }

    void codeNormalisationAtStart()
    {
        QFETCH(QList<qint32>, codes);
        QFETCH(qint32, kov);
        QFETCH(QList<qint32>, after);
        QFETCH(qint32, kovAfter);
        WorkFolder work;
        work.write(files::kCegadatuj, companies(codes));
        // The first value is the operator counter, which normalisation must leave at 3.
        work.writeCounters(3, kov);
        work.registry.CegkodRendezes();
        QCOMPARE(codesIn(work.read(files::kCegadatuj)), after);
        QCOMPARE(work.counters().int32("kovCegkod"), kovAfter);
        QCOMPARE(work.counters().int32("kovKezelokod"), 3);
    }

    void codeForANewCompany_data()
    {
        QTest::addColumn<QList<qint32>>("codes");
        QTest::addColumn<qint32>("kov");
        QTest::addColumn<qint32>("given");
        QTest::addColumn<qint32>("kovAfter");
        // The new code is the counter or one past the largest code, whichever is higher: {3, 7}
        // with counter 5 gives 8, with counter 12 gives 12. An empty register with counter 0 gives
        // 1, and the counter always ends one past the given code.
        QTest::newRow("counter ahead") << QList<qint32>{3, 7} << 12 << 12 << 13;
        QTest::newRow("counter behind") << QList<qint32>{3, 7} << 5 << 8 << 9;
        QTest::newRow("empty register") << QList<qint32>{} << 0 << 1 << 2;
    }

    void codeForANewCompany()
    {
        QFETCH(QList<qint32>, codes);
        QFETCH(qint32, kov);
        QFETCH(qint32, given);
        QFETCH(qint32, kovAfter);
        WorkFolder work;
        work.write(files::kCegadatuj, companies(codes));
        work.writeCounters(0, kov);
        CegRekord r = company(0, QStringLiteral("Új Kft."));
        // appendCeg returns the position of the new record, which equals the previous record
        // count, and writes the assigned code back into r.
        QCOMPARE(work.registry.appendCeg(r), codes.size());
        QCOMPARE(r.kod(), given);
        QCOMPARE(work.registry.readCeg(codes.size()), r);
        QCOMPARE(work.counters().int32("kovCegkod"), kovAfter);
    }

    void deleteArchivesAndKeepsOrder_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint32>>("left");
        QTest::newRow("first of three") << 0 << QList<qint32>{2, 3};
        QTest::newRow("last of three") << 2 << QList<qint32>{1, 2};
    }

    void deleteArchivesAndKeepsOrder()
    {
        QFETCH(int, n);
        QFETCH(QList<qint32>, left);
        WorkFolder work;
        work.write(files::kCegadatuj, companies({1, 2, 3}));
        work.write(files::kTcegadatuj, companies({8}));
        // Codes 1, 2 and 3 sit at positions 0, 1 and 2, so n + 1 and n name the same record.
        QVERIFY(work.registry.deleteCeg(n + 1, n));
        QCOMPARE(work.read(files::kCegadatuj).size(), 2 * 1372);
        QCOMPARE(codesIn(work.read(files::kCegadatuj)), left);
        // The deleted record is added to the archive file after the record already there with code
        // 8.
        QCOMPARE(codesIn(work.read(files::kTcegadatuj)), (QList<qint32>{8, n + 1}));
    }

    void companyNames()
    {
        // Both records carry code 4; lookup returns the first one's name with its trailing spaces
        // kept. Code 0 yields the all-companies label and an unknown code an empty string.
        WorkFolder work;
        work.write(files::kCegadatuj, company(4, QStringLiteral("Első Kft.  ")).bytes() +
                                          company(4, QStringLiteral("Második")).bytes());
        QCOMPARE(work.registry.CegNeve(0), QStringLiteral("Összes cég"));
        QCOMPARE(work.registry.CegNeve(4), QStringLiteral("Első Kft.  "));
        QCOMPARE(work.registry.CegNeve(5), QString());
    }

    void twoProcessesAppendAtOnce()
    {
        WorkFolder work;
        // The data files are created before the children start, so both find the same existing
        // files.
        work.registry.AdatfajlNyitas();
        constexpr int kEach = 200;
        QProcess a, b;
        for (auto [p, tag] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            // Starts this test binary twice with "--append", each child adding kEach companies
            // with code 0 to the same folder at the same time.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--append"), work.prefix.root(), QString::fromLatin1(tag),
                      QString::number(kEach)});
        }
        for (QProcess* p : {&a, &b}) {
            // Waits up to 300000 ms per child, so a slow run is not reported as a failure.
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const QByteArray file = work.read(files::kCegadatuj);
        // Exactly 400 whole records must be present; sorted codes must run 1 to 400 without a gap
        // or a duplicate, and the counter must end at 401, so neither child lost or reused a code.
        QCOMPARE(file.size(), 2 * kEach * 1372);
        QList<qint32> codes = codesIn(file);
        std::sort(codes.begin(), codes.end());
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(codes[i], i + 1);
        QCOMPARE(work.counters().int32("kovCegkod"), 2 * kEach + 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly five arguments (program, flag, prefix root, tag, count) select the child mode;
    // anything else runs the tests. A count that is not a number parses as 0 and appends nothing.
    if (argc == 5 && qstrcmp(argv[1], "--append") == 0)
        return appendCompanies(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QByteArray(argv[4]).toInt());
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registry.moc"
