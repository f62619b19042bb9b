#include "backup/engine/BackupEngine.h"
#include "backup/engine/SizeText.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

// Paths are drive-letter texts as the engine sees them; prefix.host turns them into real paths
// under the temporary root.
const QString kProg = QStringLiteral("C:\\VAULTIX");
const QString kHovament = QStringLiteral("C:\\VAULTIX\\HOVAMENT.TXT");
const QString kMarker = QStringLiteral("C:\\VAULTIX\\USBDISK.DTA");
// A fixed day, so that dated folders are named 20240105 and TodayText reads "2024.01.05" whatever
// day the test runs on.
const QDate kToday(2024, 1, 5);

// Builds argv with the program name first; empty pieces are skipped, so "" gives only the program
// name and "Orvex FIXUT" gives three items.
QStringList args(const QString& params)
{
    return QStringList{QStringLiteral("Vaultix.exe")} + params.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Clears every write bit, so that later writes to the file fail; the test uses this for
// HOVAMENT.TXT and UJCEGEK.DTA.
void makeReadOnly(const QString& hostPath)
{
    QFile::setPermissions(hostPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    // The program folder C:\VAULTIX on a fresh prefix, the engine's values
    // built as at start-up.
    struct Tool
    {
        // Members are built in declaration order: the prefix must exist before fs takes its drive
        // map, and fs and ui before the engine that is given both.
        test::TempPrefix prefix;
        FileSystem fs{prefix.driveMap()};
        test::RecordingUi ui;
        BackupEngine engine{fs, ui};

        explicit Tool(const QString& params = {})
        {
            // The folders are made before setCurrentFolder and initValues, so that ProgramFolder
            // is read from a folder that exists.
            QDir().mkpath(prefix.host(kProg));
            QDir().mkpath(prefix.host(QStringLiteral("D:\\")));
            fs.setCurrentFolder(kProg);
            engine.initValues(kToday, args(params));
        }
        bool exists(const QString& pathText) const { return QFile::exists(prefix.host(pathText)); }
        QString hovament() const { return QString::fromLatin1(prefix.read(kHovament)); }
        // What FormActivate does with the save mode.
        QString start(bool sideEffects = true)
        {
            // The mode check's answer is passed on to the click handler; an empty string back
            // means no message for the user.
            const bool fixed = engine.HordozhatoEllenorzes();
            return engine.RBhordozhatoClick(fixed, sideEffects);
        }
    };

private Q_SLOTS:
    // The figures' text: fixed notation, "." as the decimal mark, no grouping.
    void sizeText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // Right-aligned in the given width, with the given number of decimals, rounded: 2.999
        // becomes 3.00.
        QTest::newRow("zero") << 0.0 << 10 << 2 << u"      0.00"_qs;
        QTest::newRow("1536") << 1536.0 << 10 << 2 << u"   1536.00"_qs;
        QTest::newRow("rounded up") << 2.999 << 10 << 2 << u"      3.00"_qs;
        QTest::newRow("no grouping") << 1234567.891 << 10 << 2 << u"1234567.89"_qs;
        // A value wider than the width is not cut: all 14 characters are returned.
        QTest::newRow("wider than width") << 12345678901.0 << 10 << 2 << u"12345678901.00"_qs;
        // With no decimals 7.5 rounds to 8, padded to the width of 4 with three spaces.
        QTest::newRow("no decimals") << 7.5 << 4 << 0 << u"   8"_qs;
    }

    void sizeText()
    {
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(SizeText(width, decimals, value), expected);
    }

    void programWideValues_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("fixedPath");
        QTest::addColumn<bool>("byAssistant");
        // StartedByAssistant needs "Orvex" as the first parameter, while FixedPathStart takes
        // "FIXUT" in any place; both compare case by case, so lower case sets neither.
        QTest::newRow("assistant") << "Orvex FIXUT" << true << true;
        QTest::newRow("none") << "" << false << false;
        QTest::newRow("FIXUT anywhere, Orvex not first") << "FIXUT Orvex" << true << false;
        QTest::newRow("case counts") << "orvex fixut" << false << false;
    }
    void programWideValues()
    {
        QFETCH(QString, params);
        Tool t(params);
        QFETCH(bool, fixedPath);
        QFETCH(bool, byAssistant);
        QCOMPARE(t.engine.values.FixedPathStart, fixedPath);
        QCOMPARE(t.engine.values.StartedByAssistant, byAssistant);
        QCOMPARE(t.engine.values.ProgramFolder, kProg);
        QCOMPARE(t.engine.values.TodayText, QStringLiteral("2024.01.05"));
        QCOMPARE(t.engine.values.OverwriteMode, 0);
    }

    void programFolderAtDriveRoot()
    {
        Tool t;
        // Started from a drive root, the program folder loses its trailing backslash: "C:\"
        // becomes "C:".
        t.fs.setCurrentFolder(QStringLiteral("C:\\"));
        t.engine.initValues(kToday, args({}));
        QCOMPARE(t.engine.values.ProgramFolder, QStringLiteral("C:"));
    }

    // The save mode and target chosen at start-up from the command line and
    // the two files of the program folder.
    void startMode_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("hovamentBefore"); // empty: no file
        QTest::addColumn<bool>("markerBefore");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("hovamentAfter");
        QTest::addColumn<QString>("markerAfter"); // where USBDISK.DTA is; empty: nowhere

        // No remembered folder and no marker: the dated mode, with the day's folder under the
        // program folder, and the program folder written to HOVAMENT.TXT.
        QTest::newRow("assistant, first start")
            << "Orvex FIXUT" << "" << false << false << "C:\\VAULTIX\\20240105\\" << "C:\\VAULTIX\\" << "";
        QTest::newRow("assistant, next start")
            << "Orvex FIXUT" << "C:\\VAULTIX\\" << false << true << "C:\\VAULTIX\\" << "C:\\VAULTIX"
            << "C:\\VAULTIX\\USBDISK.DTA";
        // With FIXUT a remembered folder that does not exist is still used: it is made and gets
        // the marker.
        QTest::newRow("assistant, remembered folder missing")
            << "Orvex FIXUT" << "D:\\MENTES\\KULSO" << false << true << "D:\\MENTES\\KULSO\\"
            << "D:\\MENTES\\KULSO" << "D:\\MENTES\\KULSO\\USBDISK.DTA";
        QTest::newRow("FIXUT, marker only")
            << "FIXUT" << "" << true << true << "C:\\VAULTIX\\" << "C:\\VAULTIX" << "C:\\VAULTIX\\USBDISK.DTA";
        // Without parameters the target is MENTESEK in the program folder, with the day's folder
        // only in the dated mode.
        QTest::newRow("no parameters, no marker")
            << "" << "" << false << false << "C:\\VAULTIX\\MENTESEK\\20240105\\" << "C:\\VAULTIX\\MENTESEK\\" << "";
        QTest::newRow("no parameters, marker")
            << "" << "" << true << true << "C:\\VAULTIX\\MENTESEK\\" << "C:\\VAULTIX\\MENTESEK"
            << "C:\\VAULTIX\\USBDISK.DTA";
        // Without FIXUT the contents of HOVAMENT.TXT are not used, and the file is rewritten with
        // MENTESEK.
        QTest::newRow("remembered folder ignored without FIXUT")
            << "Orvex" << "D:\\MASHOL" << false << false << "C:\\VAULTIX\\MENTESEK\\20240105\\"
            << "C:\\VAULTIX\\MENTESEK\\" << "";
        QTest::newRow("assistant, remembered folder exists")
            << "Orvex FIXUT" << "D:\\MENTES" << false << true << "D:\\MENTES\\" << "D:\\MENTES" << "D:\\MENTES\\USBDISK.DTA";
    }
    void startMode()
    {
        QFETCH(QString, params);
        QFETCH(QString, hovamentBefore);
        QFETCH(bool, markerBefore);
        QFETCH(bool, fixed);
        QFETCH(QString, target);
        QFETCH(QString, hovamentAfter);
        QFETCH(QString, markerAfter);

        Tool t(params);
        // HOVAMENT.TXT holds one Latin-1 line ending in CR LF, as hovament() reads it back.
        if (!hovamentBefore.isEmpty())
            t.prefix.write(kHovament, hovamentBefore.toLatin1() + "\r\n");
        if (markerBefore)
            t.prefix.write(kMarker, {});

        // The mode check alone already tells the fixed mode from the dated one, before any click.
        QCOMPARE(t.engine.HordozhatoEllenorzes(), fixed);
        QCOMPARE(t.start(), QString());
        QCOMPARE(t.engine.settings().fixed, fixed);
        QCOMPARE(t.engine.settings().dated, !fixed);
        QCOMPARE(t.engine.target(), target);
        QCOMPARE(t.hovament(), hovamentAfter + QStringLiteral("\r\n"));
        // All three possible marker places are checked, so a marker left anywhere other than
        // markerAfter fails; an empty markerAfter means none may exist.
        for (const QString& marker : {kMarker, QStringLiteral("D:\\MENTES\\KULSO\\USBDISK.DTA"),
                                      QStringLiteral("D:\\MENTES\\USBDISK.DTA")})
            QCOMPARE(t.exists(marker), marker == markerAfter);
        // The remembered folder is made only when the fixed mode came from FIXUT.
        if (fixed && params.contains(QStringLiteral("FIXUT")))
            QVERIFY(t.fs.folderExists(target)); // the remembered folder is made
    }

    // The command line asks for the same decision without touching anything.
    void startWithoutSideEffects()
    {
        Tool t(QStringLiteral("Orvex FIXUT"));
        t.prefix.write(kHovament, "D:\\MENTES\\KULSO\r\n");
        // Without side effects the target comes out the same, but the folder is not made and
        // HOVAMENT.TXT is left as it was.
        QCOMPARE(t.start(false), QString());
        QCOMPARE(t.engine.target(), QStringLiteral("D:\\MENTES\\KULSO\\"));
        QVERIFY(!t.exists(QStringLiteral("D:\\MENTES")));
        QCOMPARE(t.hovament(), QStringLiteral("D:\\MENTES\\KULSO\r\n"));

        Tool plain;
        plain.prefix.write(kMarker, {});
        // Choosing the dated mode without side effects neither deletes the marker nor writes
        // HOVAMENT.TXT.
        plain.engine.RBhordozhatoClick(false, false);
        QCOMPARE(plain.engine.target(), QStringLiteral("C:\\VAULTIX\\MENTESEK\\20240105\\"));
        QVERIFY(plain.exists(kMarker));
        QVERIFY(!plain.exists(kHovament));
    }

    void switchingModes()
    {
        Tool t;
        t.start();
        QVERIFY(t.engine.settings().dated);

        // Switching to the fixed mode writes the marker, drops the day's folder from the target
        // and remembers MENTESEK.
        QCOMPARE(t.engine.RBhordozhatoClick(true), QString());
        QCOMPARE(t.engine.target(), QStringLiteral("C:\\VAULTIX\\MENTESEK\\"));
        QVERIFY(t.exists(kMarker));
        QCOMPARE(t.hovament(), QStringLiteral("C:\\VAULTIX\\MENTESEK\r\n"));

        // A new Tool has its own prefix, so the marker is written by hand to stand for the one the
        // first run left.
        Tool next; // a second start in the same folder sees the marker
        next.prefix.write(kMarker, {});
        QVERIFY(next.engine.HordozhatoEllenorzes());

        // Back to the dated mode the marker is deleted and the day's folder returns to the target.
        t.engine.RBhordozhatoClick(false);
        QVERIFY(!t.exists(kMarker));
        QCOMPARE(t.engine.target(), QStringLiteral("C:\\VAULTIX\\MENTESEK\\20240105\\"));
    }

    void markerThatCannotBeCreated()
    {
        Tool t;
        // A folder of the marker's name (with something in it) cannot be
        // replaced by a file, nor deleted.
        t.prefix.write(kMarker + QStringLiteral("\\benne.txt"), "x");
        // A folder with the marker's name does not count as the marker.
        QVERIFY(!t.engine.HordozhatoEllenorzes());
        t.start();

        // The message names the path and error 5, and afterwards neither mode is ticked.
        const QString message = t.engine.RBhordozhatoClick(true);
        QCOMPARE(message, QStringLiteral("Nem tudom létrehozni a jelző file-t (\"C:\\VAULTIX\\USBDISK.DTA\" hiba: 5)!"));
        QVERIFY(!t.engine.settings().fixed);
        QVERIFY(!t.engine.settings().dated);
        QCOMPARE(t.engine.target(), QStringLiteral("C:\\VAULTIX\\MENTESEK\\"));
        // Neither mode ticked behaves as the fixed mode.
        QCOMPARE(t.hovament(), QStringLiteral("C:\\VAULTIX\\MENTESEK\r\n"));
    }

    void normalisation_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("drive letter upper-cased, backslash added")
            << false << "d:\\mentes" << "D:\\mentes\\" << "D:\\mentes";
        // A network path, an empty text and a relative path all fall back to the program folder.
        QTest::newRow("network path") << false << "\\\\szerver\\mentes" << "C:\\VAULTIX\\" << "C:\\VAULTIX";
        QTest::newRow("empty") << false << "" << "C:\\VAULTIX\\" << "C:\\VAULTIX";
        QTest::newRow("relative") << true << "mentes\\x" << "C:\\VAULTIX\\" << "C:\\VAULTIX";
        // In the dated mode a last folder that is the date is left out of HOVAMENT.TXT, while the
        // target keeps the text as typed, doubled backslash included.
        QTest::newRow("dated, date folder dropped")
            << true << "D:\\MENTES\\20240105\\\\" << "D:\\MENTES\\20240105\\\\" << "D:\\MENTES\\";
        QTest::newRow("dated, other last folder kept whole")
            << true << "D:\\MENTES\\ABC\\" << "D:\\MENTES\\ABC\\" << "D:\\MENTES\\ABC";
        QTest::newRow("fixed keeps a date folder") << false << "D:\\MENTES\\20240105" << "D:\\MENTES\\20240105\\"
                                                   << "D:\\MENTES\\20240105";
    }
    void normalisation()
    {
        QFETCH(bool, dated);
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QFETCH(QString, remembered);
        Tool t;
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.dated = dated;
            s.fixed = !dated;
            s.target = typed;
        });
        // Normalises the target, writes it to HOVAMENT.TXT and refreshes FreeBytes for the new
        // target.
        t.engine.EcelkonyvtarExit();
        QCOMPARE(t.engine.target(), target);
        QCOMPARE(t.hovament(), remembered + QStringLiteral("\r\n"));
        QVERIFY(t.engine.values.FreeBytes > 0);
    }

    void hovamentNotWritable()
    {
        Tool t;
        makeReadOnly(t.prefix.write(kHovament, "D:\\REGI\r\n"));
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.target = QStringLiteral("d:\\uj");
        });
        // The target is normalised before the write to the read-only HOVAMENT.TXT throws, and the
        // old line stays in the file.
        QVERIFY_THROWS_EXCEPTION(IoError, t.engine.EcelkonyvtarExit());
        QCOMPARE(t.engine.target(), QStringLiteral("D:\\uj\\"));
        QCOMPARE(t.hovament(), QStringLiteral("D:\\REGI\r\n"));
    }

    void freeSpaceText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Up to and including 1 MiB the text is in kB (1048576 / 1024 = 1024.00 kB); one byte more
        // switches to MB.
        QTest::newRow("nothing") << qint64(0) << "      0.00 kB";
        QTest::newRow("exactly 1 MiB") << qint64(1048576) << "   1024.00 kB";
        QTest::newRow("one byte more") << qint64(1048577) << "      1.00 MB";
        // 5 GiB is 5 × 1024 MB, so 5120.00 MB.
        QTest::newRow("large") << qint64(5) * 1024 * 1048576 << "   5120.00 MB";
    }
    void freeSpaceText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        Tool t;
        t.engine.values.FreeBytes = bytes;
        QCOMPARE(t.engine.freeSpaceText(), text);
    }

    void freeSpaceFollowsTarget()
    {
        Tool t;
        test::change(t.engine, [&](backup::RunSettings& s) { s.target = QStringLiteral("D:\\"); });
        t.engine.SzabadTer();
        QCOMPARE(t.fs.currentFolder(), QStringLiteral("D:\\"));
        QVERIFY(t.engine.values.FreeBytes > 0);
        // A target that does not exist leaves the current folder alone.
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.target = QStringLiteral("D:\\NINCS\\");
        });
        t.engine.SzabadTer();
        QCOMPARE(t.fs.currentFolder(), QStringLiteral("D:\\"));
    }

    void screenFigures()
    {
        Tool t;
        test::change(t.engine, [&](backup::RunSettings& s) { s.ticked.fill(true); });
        t.engine.values.FreeBytes = 10 * 1024;
        // Slots 3 and 5 both go into the TallixWIN row: 1 + 2 = 3 files and 1024 + 1024 bytes =
        // 2.00 kB; with LedraWIN's 1536 bytes the total is 3584 bytes, 3.50 kB, below the 10 kB
        // free.
        t.engine.slots[4].files = 3;
        t.engine.slots[4].bytes = 1536;  // LedraWIN
        t.engine.slots[3].files = 1;
        t.engine.slots[3].bytes = 1024;  // TallixWIN, new edition
        t.engine.slots[5].files = 2;
        t.engine.slots[5].bytes = 1024;  // TallixWIN, old edition
        ScreenFigures f = t.engine.screenFigures();
        QCOMPARE(f.files[int(Row::LedraWin)], QStringLiteral("3"));
        QCOMPARE(f.files[int(Row::TallixWin)], QStringLiteral("3"));
        QCOMPARE(f.sizes[int(Row::LedraWin)], QStringLiteral("      1.50 kB"));
        QCOMPARE(f.sizes[int(Row::TallixWin)], QStringLiteral("      2.00 kB"));
        QCOMPARE(f.total, QStringLiteral("      3.50 kB"));
        QVERIFY(f.fits);
        QVERIFY(f.enableMentes);

        // An unticked row shows 0 and leaves the total, but keeps its figures.
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.ticked[int(Row::TallixWin)] = false;
        });
        f = t.engine.screenFigures();
        QCOMPARE(f.sizes[int(Row::TallixWin)], QStringLiteral("      0.00 kB"));
        QCOMPARE(f.files[int(Row::TallixWin)], QStringLiteral("3"));
        QCOMPARE(f.total, QStringLiteral("      1.50 kB"));
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.ticked[int(Row::TallixWin)] = true;
        });
        QCOMPARE(t.engine.screenFigures().sizes[int(Row::TallixWin)], QStringLiteral("      2.00 kB"));

        // Over 1024 kB the total is in MB; the rows stay in kB.
        t.engine.slots[4].bytes = 3 * 1048576;
        t.engine.values.FreeBytes = qint64(100) * 1048576;
        f = t.engine.screenFigures();
        QCOMPARE(f.sizes[int(Row::LedraWin)], QStringLiteral("   3072.00 kB"));
        QCOMPARE(f.total, QStringLiteral("      3.00 MB"));
        t.engine.slots[3].bytes = t.engine.slots[5].bytes = 0;
        t.engine.slots[4].bytes = 1048576;
        QCOMPARE(t.engine.screenFigures().total, QStringLiteral("   1024.00 kB"));
    }

    void totalAgainstFreeSpace_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("enable");
        // Fits only when the total is strictly below the free space; the save button also needs a
        // total above zero, so 0 against 0 free neither fits nor enables.
        QTest::newRow("one kB to spare") << 9.0 * 1024 << qint64(10 * 1024) << true << true;
        QTest::newRow("equal total") << 10.0 * 1024 << qint64(10 * 1024) << false << false;
        QTest::newRow("larger total") << 11.0 * 1024 << qint64(10 * 1024) << false << false;
        QTest::newRow("nothing to save") << 0.0 << qint64(10 * 1024) << true << false;
        QTest::newRow("nothing, no free space") << 0.0 << qint64(0) << false << false;
    }
    void totalAgainstFreeSpace()
    {
        QFETCH(double, bytes);
        QFETCH(qint64, free);
        QFETCH(bool, fits);
        QFETCH(bool, enable);
        Tool t;
        test::change(t.engine, [&](backup::RunSettings& s) {
            s.ticked[int(Row::SolvaWin)] = true;
        });
        // The SolvaWIN row is ticked and its bytes are put in slot 9.
        t.engine.slots[9].bytes = bytes;
        t.engine.values.FreeBytes = free;
        const ScreenFigures f = t.engine.screenFigures();
        QCOMPARE(f.fits, fits);
        QCOMPARE(f.enableMentes, enable);
    }

    void rovanaCompaniesAndTicks_data()
    {
        QTest::addColumn<int>("bytes"); // -1: no list
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("companies");
        // The list is read in 380-byte records and a partial record is not counted: 860 bytes give
        // 2 companies.
        QTest::newRow("two records and a partial one") << 2 * 380 + 100 << false << 2;
        QTest::newRow("missing") << -1 << false << 0;
        QTest::newRow("empty") << 0 << false << 0;
        // A read-only list gives no companies and no message.
        QTest::newRow("read-only") << 380 << true << 0;
    }
    void rovanaCompaniesAndTicks()
    {
        QFETCH(int, bytes);
        QFETCH(bool, readOnly);
        QFETCH(int, companies);
        Tool t;
        if (bytes >= 0) {
            const QString host = t.prefix.write(QStringLiteral("C:\\RovanaWIN\\UJCEGEK.DTA"), QByteArray(bytes, 'r'));
            if (readOnly)
                makeReadOnly(host);
        }
        t.engine.countRovanaCompanies();
        QCOMPARE(t.engine.slots[6].companies, companies);
        QCOMPARE(t.ui.messages, QStringList());
        // Sets the ticks from the counts: the fifth row is ticked only when companies were found.
        t.engine.CheckBoxBeallitas();
        const std::array<bool, kRowCount> expected = {false, false, true, true, companies > 0, true, true};
        QCOMPARE(t.engine.settings().ticked, expected);
    }

    void yearList()
    {
        // A date in 2030 lists 2001 to 2025, 25 items; a date in 2019 ends the list at 2019.
        QStringList items = BackupEngine::yearItems(QDate(2030, 6, 1));
        QCOMPARE(items.size(), 25);
        QCOMPARE(items.first(), QStringLiteral("2001. évtől"));
        QCOMPARE(items.last(), QStringLiteral("2025. évtől"));
        items = BackupEngine::yearItems(QDate(2019, 12, 31));
        QCOMPARE(items.last(), QStringLiteral("2019. évtől"));
    }

    void yearChoice_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("xe6");
        // The start year is taken from the item's text; the xe6 start year is never earlier than
        // 2016.
        QTest::newRow("first") << "2001. évtől" << 2001 << 2016;
        QTest::newRow("before the new edition") << "2015. évtől" << 2015 << 2016;
        QTest::newRow("after it") << "2019. évtől" << 2019 << 2019;
        QTest::newRow("last") << "2025. évtől" << 2025 << 2025;
    }
    void yearChoice()
    {
        QFETCH(QString, item);
        QFETCH(int, start);
        QFETCH(int, xe6);
        Tool t;
        t.engine.CBminEVChange(item);
        QCOMPARE(t.engine.settings().startYear, start);
        QCOMPARE(t.engine.settings().xe6StartYear(), xe6);
    }

    void windowTitle()
    {
        Tool t;
        // With no program file the title carries 25.01.0101; after the file is dated 2024-01-04 it
        // carries 0104.
        QCOMPARE(t.engine.windowTitle(), QStringLiteral("Vaultix 25.01.0101 verzió"));
        QFile exe(t.prefix.write(QStringLiteral("C:\\VAULTIX\\Vaultix.exe"), "MZ"));
        QVERIFY(exe.open(QIODevice::ReadWrite));
        QVERIFY(exe.setFileTime(QDateTime(QDate(2024, 1, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
        exe.close();
        // Listings are forgotten so the engine looks at the folder again and sees the new file and
        // its time.
        t.fs.forgetListings();
        QCOMPARE(t.engine.windowTitle(), QStringLiteral("Vaultix 25.01.0104 verzió"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
