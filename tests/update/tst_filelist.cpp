/*
 * Checks how the update code parses the tab-separated file list and applies its fetch-by-date
 * rule, how it classifies program, loaded-code and settings names, and how localPathInside maps
 * list names into a program folder. Table-driven tests pair each input with the result the
 * functions must give. The path tests run on a TempDrive, so symbolic links can be placed on a
 * real disk.
 */
#include "common/update/CodeFiles.h"
#include "common/update/FileList.h"
#include "common/update/LocalPath.h"
#include "tests/update/UpdateTestKit.h"

#include <QTest>

using namespace vx;
using namespace vx::update;

class TestFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("date");
        // Fields are server name, local name and date, split on tabs; complete is true only when
        // all three are present.
        QTest::newRow("three fields") << QByteArray("Vaultix.ex\tVaultix.ex\t2025.02.03") << true
                                      << "Vaultix.ex" << "Vaultix.ex" << "2025.02.03";
        QTest::newRow("always fetched") << QByteArray("a.dta\tdata\\a.dta\t0000.00.00") << true
                                        << "a.dta" << "data\\a.dta" << "0000.00.00";
        // Only the first two tabs split, so anything after the date stays in it.
        QTest::newRow("extra field stays in the date")
            << QByteArray("a\tb\t2025.01.10\tx") << true << "a" << "b" << "2025.01.10\tx";
        QTest::newRow("empty fields") << QByteArray("\t\t") << true << "" << "" << "";
        QTest::newRow("two fields") << QByteArray("a\tb") << false << "a" << "b" << "";
        QTest::newRow("one field") << QByteArray("a") << false << "a" << "" << "";
        QTest::newRow("not a date") << QByteArray("a\tb\tholnap") << true << "a" << "b" << "holnap";
        // Non-ASCII bytes must come out as the accented names shown, so they are not read as
        // UTF-8.
        QTest::newRow("ANSI name") << QByteArray("\xe1rlista.dta\t\xc1RLISTA.DTA\t2025.01.01") << true
                                   << QStringLiteral("árlista.dta") << QStringLiteral("ÁRLISTA.DTA") << "2025.01.01";
    }
    void parsesLines()
    {
        QFETCH(QByteArray, line);
        const FileListEntry e = parseFileListLine(line);
        QTEST(e.complete, "complete");
        QTEST(e.serverName, "server");
        QTEST(e.localName, "local");
        QTEST(e.date, "date");
    }

    void splitsAList()
    {
        // Lines end in CRLF or LF, blank lines are dropped, a 100000-byte field is kept whole, and
        // a last line with no line end still counts, giving four entries.
        const QByteArray text = "a\tA\t2025.01.01\r\n\r\nb\tB\t2025.01.02\nc\tC\t2025.01.03\r\n"
            + QByteArray(100000, 'x') + "\tD\t2025.01.04";
        const QList<FileListEntry> list = parseFileList(text);
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(0).date, QStringLiteral("2025.01.01"));
        QCOMPARE(list.at(1).localName, QStringLiteral("B"));
        QCOMPARE(list.at(2).date, QStringLiteral("2025.01.03"));
        QCOMPARE(list.at(3).serverName.size(), 100000);
        QCOMPARE(list.at(3).date, QStringLiteral("2025.01.04"));
        // No text at all and blank lines alone both give an empty list.
        QVERIFY(parseFileList(QByteArray()).isEmpty());
        QVERIFY(parseFileList("\r\n\n").isEmpty());
    }

    void dateRule_data()
    {
        QTest::addColumn<QString>("listDate");
        QTest::addColumn<QString>("localDate");
        QTest::addColumn<bool>("fetch");
        // A file is fetched when the list date is later than the local one, compared as text:
        // 2025.01.11 beats 2025.01.10, and the same day does not.
        QTest::newRow("same day") << "2025.01.10" << "2025.01.10" << false;
        QTest::newRow("a day newer") << "2025.01.11" << "2025.01.10" << true;
        QTest::newRow("older") << "2024.12.31" << "2025.01.10" << false;
        // 0000.00.00 in the list means always fetch. As the local date it stands for a missing
        // file, which is fetched against any real date.
        QTest::newRow("always") << "0000.00.00" << "2025.01.10" << true;
        QTest::newRow("missing local file") << "2001.01.01" << "0000.00.00" << true;
        QTest::newRow("always, missing local file") << "0000.00.00" << "0000.00.00" << true;
        // An empty list date is not fetched even when the local file is missing.
        QTest::newRow("empty date") << "" << "0000.00.00" << false;
        // Letters compare above digits, so a list value that is not a date is fetched.
        QTest::newRow("not a date sorts above digits") << "holnap" << "2025.01.10" << true;
    }
    void dateRule()
    {
        QFETCH(QString, listDate);
        QFETCH(QString, localDate);
        QTEST(needsFetch(listDate, localDate), "fetch");
    }

    void programFiles()
    {
        // Program files end in .ex, .exe or .ex_ in any letter case. Only the extension counts, so
        // ex.txt is not one.
        QVERIFY(isProgramFile(QStringLiteral("Vaultix.ex")));
        QVERIFY(isProgramFile(QStringLiteral("ledrawin.EXE")));
        QVERIFY(isProgramFile(QStringLiteral("a.Ex_")));
        QVERIFY(!isProgramFile(QStringLiteral("datacsom.dta")));
        QVERIFY(!isProgramFile(QStringLiteral("ex.txt")));
    }

    // What a program updating itself may not let the list write in place.
    void loadedAndSteeringNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("steers");
        // Loaded code covers .so, .dll and versioned .so.N names with either separator, ignoring
        // trailing dots and blanks, plus the renaming program itself. Steering names are the
        // settings file and qt.conf, in any folder.
        QTest::newRow("module") << "VaultixUi.so" << true << false;
        QTest::newRow("Windows module, upper case") << "VAULTIXUI.DLL" << true << false;
        QTest::newRow("versioned shared object") << "lib\\libQt6Core.so.6.4.2" << true << false;
        QTest::newRow("renaming program") << "Zelkora.exe" << true << false;
        QTest::newRow("trailing dot and blank") << "VaultixUi.dll. " << true << false;
        QTest::newRow("plugin in a folder") << "platforms/qwindows.dll" << true << false;
        QTest::newRow("program file") << "Vaultix.ex" << false << false;
        QTest::newRow("kept program") << "Vaultix.ex_" << false << false;
        QTest::newRow("data") << "ADAT.DTA" << false << false;
        QTest::newRow("so inside a name") << "so.txt" << false << false;
        QTest::newRow("settings") << "BEALLITASOK.INI" << false << true;
        QTest::newRow("settings in a folder") << "x\\beallitasok.ini" << false << true;
        QTest::newRow("qt.conf") << "qt.conf" << false << true;
    }
    void loadedAndSteeringNames()
    {
        QFETCH(QString, name);
        QTEST(update::isLoadedCode(name), "loaded");
        QTEST(update::steersTheProgram(name), "steers");
    }

    void localNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // empty: refused
        // Names resolve below C:\VAULTIX; slashes become backslashes and a lone dot component is
        // dropped.
        QTest::newRow("plain") << "Vaultix.ex" << "C:\\VAULTIX\\Vaultix.ex";
        QTest::newRow("below") << "data\\a.dta" << "C:\\VAULTIX\\data\\a.dta";
        QTest::newRow("slashes") << "data/a.dta" << "C:\\VAULTIX\\data\\a.dta";
        QTest::newRow("dot component") << ".\\a.dta" << "C:\\VAULTIX\\a.dta";
        QTest::newRow("empty") << "" << "";
        // Any .. component is refused, even one that would end inside the folder.
        QTest::newRow("parent") << "..\\evil.exe" << "";
        QTest::newRow("parent inside") << "data\\..\\..\\evil.exe" << "";
        QTest::newRow("parent that stays inside") << "data\\..\\a.dta" << "";
        QTest::newRow("dots only") << "...\\a.dta" << "";
        // Rooted, UNC, drive-qualified and drive-relative names are refused. So are a colon
        // anywhere, a trailing separator and a bare dot.
        QTest::newRow("absolute backslash") << "\\WINDOWS\\a.dll" << "";
        QTest::newRow("absolute slash") << "/etc/passwd" << "";
        QTest::newRow("UNC") << "\\\\server\\share\\a" << "";
        QTest::newRow("drive letter") << "D:\\a.dta" << "";
        QTest::newRow("drive-relative") << "C:a.dta" << "";
        QTest::newRow("colon inside") << "a.dta:stream" << "";
        QTest::newRow("folder only") << "data\\" << "";
        QTest::newRow("dot") << "." << "";
    }
    void localNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        testkit::TempDrive drive;
        drive.mkdir(QStringLiteral("VAULTIX/data"));
        // A refused name yields no value, which value_or turns into the empty string the table
        // expects.
        const auto got = localPathInside(*drive.fs, QStringLiteral("C:\\VAULTIX"), name);
        QCOMPARE(got.value_or(QString()), path);
    }

    void linkOutOfTheFolderRefused()
    {
        testkit::TempDrive drive;
        drive.mkdir(QStringLiteral("VAULTIX"));
        // A link inside the folder that points to the temporary folder outside C: must make any
        // path through it refused.
        QVERIFY(QFile::link(drive.outside(), drive.host(QStringLiteral("VAULTIX/kint"))));
        QVERIFY(!localPathInside(*drive.fs, QStringLiteral("C:\\VAULTIX"), QStringLiteral("kint\\a.dta")));
        drive.mkdir(QStringLiteral("VAULTIX/bent"));
        // A link whose target stays inside the folder is still accepted, so links are judged by
        // where they lead and are not refused outright.
        QVERIFY(QFile::link(drive.host(QStringLiteral("VAULTIX/bent")), drive.host(QStringLiteral("VAULTIX/bent2"))));
        QVERIFY(localPathInside(*drive.fs, QStringLiteral("C:\\VAULTIX"), QStringLiteral("bent2\\a.dta")));
    }
};

QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
