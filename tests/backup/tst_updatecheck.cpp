/*
 * Tests the update check against a temporary program folder reached as C:\VAULTIX. The
 * executable's modification date gives the local version, and a fetch lambda writes the version
 * file that the check then reads as the server's answer. Each test builds a Folder, dates the
 * executable, can leave an earlier version file, and records whether a fetch happened. Both the
 * automatic check and the button check must delete the version file once read. The nine-character
 * comparison and the failure counter file are tested on their own.
 */
#include "common/FileSystem.h"
#include "common/update/SelfUpdate.h"
#include "tests/support/TempPrefix.h"
#include "backup/engine/UpdateCheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

// TempPrefix maps this drive-letter path to a host directory, and FileSystem resolves it through
// the same drive map.
const QString kProg = QStringLiteral("C:\\VAULTIX");

// Members are initialised in declaration order, so prefix exists before fs takes its drive map;
// the constructor creates the program folder before any file goes into it.
struct Folder
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};

    Folder() { QDir().mkpath(prefix.host(kProg)); }
    // Writes a small executable and sets its modification time to 10:00 on the given day;
    // setFileTime needs the file open, hence the open before it.
    void exeWritten(const QDate& day)
    {
        const QString h = prefix.write(kProg + QStringLiteral("\\Vaultix.exe"), "exe");
        QFile f(h);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(day, QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    void versionFile(const QByteArray& text) { prefix.write(kProg + QStringLiteral("\\vaultixver.txt"), text); }
    bool hasVersionFile() const { return QFile::exists(prefix.host(kProg + QStringLiteral("\\vaultixver.txt"))); }
};

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no executable the date text is 2025.01.01 and the version 25.01.0101; dating the
    // executable 15 January 2023 changes only the last four characters, to 0115, while 25.01
    // stays.
    void ownVersion()
    {
        Folder f;
        QCOMPARE(ownExeDateText(f.fs, kProg), QStringLiteral("2025.01.01"));
        QCOMPARE(ownVersionText(f.fs, kProg), QStringLiteral("25.01.0101"));
        f.exeWritten(QDate(2023, 1, 15));
        QCOMPARE(ownVersionText(f.fs, kProg), QStringLiteral("25.01.0115"));
    }

    // Executable written on 15 January; the server, when asked, holds `server`.
    void automaticCheck_data()
    {
        // A check is due when today's month and day differ from the executable's, 15 January:
        // 2030.01.15 and 2031.01.15 are not due, 2025.01.16 is. A newer fetched version gives
        // Dialog, a newer left-over file without a fetch gives Notice, and offline never fetches.
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("server"); // what a fetch brings; empty: no file
        QTest::addColumn<QString>("leftOver"); // a version file from an earlier run
        QTest::addColumn<bool>("fetches");
        QTest::addColumn<int>("kind");
        QTest::newRow("same month-day, nothing left") << "2030.01.15" << false << "25.02.0301" << "" << false << int(UpdateNotice::None);
        QTest::newRow("next day, newer") << "2025.01.16" << false << "25.02.0301" << "" << true << int(UpdateNotice::Dialog);
        QTest::newRow("next day, equal") << "2025.01.16" << false << "25.01.0115" << "" << true << int(UpdateNotice::None);
        QTest::newRow("next day, older") << "2025.01.16" << false << "24.12.1201" << "" << true << int(UpdateNotice::None);
        // Only the first line is read, so an empty first line hides the newer version on the
        // second.
        QTest::newRow("next day, empty first line") << "2025.01.16" << false << "\r\n25.09.0101" << "" << true << int(UpdateNotice::None);
        QTest::newRow("next day, nothing fetched") << "2025.01.16" << false << "" << "" << true << int(UpdateNotice::None);
        QTest::newRow("due but offline") << "2025.01.16" << true << "25.02.0301" << "" << false << int(UpdateNotice::None);
        QTest::newRow("not due, newer left over") << "2031.01.15" << false << "" << "25.02.0301" << false << int(UpdateNotice::Notice);
        QTest::newRow("offline, newer left over") << "2025.02.20" << true << "" << "25.02.0301" << false << int(UpdateNotice::Notice);
        QTest::newRow("not due, older left over") << "2031.01.15" << false << "" << "25.01.0101" << false << int(UpdateNotice::None);
        // The fetch overwrites the newer left-over file with an equal version, so there is no
        // notice.
        QTest::newRow("fetch replaces the left over") << "2025.01.16" << false << "25.01.0115" << "25.09.0101" << true << int(UpdateNotice::None);
    }
    void automaticCheck()
    {
        QFETCH(QString, today);
        QFETCH(bool, offline);
        QFETCH(QString, server);
        QFETCH(QString, leftOver);
        QFETCH(bool, fetches);
        QFETCH(int, kind);
        Folder f;
        f.exeWritten(QDate(2024, 1, 15));
        if (!leftOver.isEmpty())
            f.versionFile(leftOver.toLatin1() + "\r\n");
        bool fetched = false;
        // The lambda records the call, writes the version file only when the row has a server
        // value, and returns a default-built ListFetch.
        const UpdateNotice n = automaticUpdateCheck(f.fs, kProg, today, offline, [&] {
            fetched = true;
            if (!server.isEmpty())
                f.versionFile(server.toLatin1() + "\r\n");
            return update::ListFetch{};
        });
        QCOMPARE(fetched, fetches);
        QCOMPARE(int(n.kind), kind);
        if (kind == UpdateNotice::Dialog)
            QCOMPARE(n.labelNet, QStringLiteral("25.02.0301 verzió"));
        QVERIFY2(!f.hasVersionFile(), "the version file is deleted once read");
    }

    void buttonCheck()
    {
        Folder f;
        f.exeWritten(QDate(2024, 1, 15));
        int fetches = 0;
        auto fetch = [&] {
            ++fetches;
            f.versionFile("25.01.0115\r\n");
            return update::ListFetch{};
        };
        // Same version on the server: the dialog opens anyway.
        ButtonOutcome o = updateButtonCheck(f.fs, kProg, QStringLiteral("C:\\FEJLESZTES"), false, fetch);
        QCOMPARE(o.kind, ButtonOutcome::Dialog);
        QCOMPARE(o.labelNet, QStringLiteral("25.01.0115 verzió"));
        QCOMPARE(fetches, 1);
        QVERIFY(!f.hasVersionFile());

        // Nothing fetched: an empty first line.
        o = updateButtonCheck(f.fs, kProg, {}, false, [] { return update::ListFetch{}; });
        // With nothing fetched the label keeps only its suffix, after an empty version.
        QCOMPARE(o.labelNet, QStringLiteral(" verzió"));

        // The server cannot be reached: said so, no dialog, and a version file
        // left from earlier is not taken for the server's answer.
        f.versionFile("25.02.0301\r\n");
        // A fetch result built as {true, false} is reported as Unreachable, and the left-over file
        // written just before is still removed.
        o = updateButtonCheck(f.fs, kProg, {}, false, [] { return update::ListFetch{true, false}; });
        QCOMPARE(o.kind, ButtonOutcome::Unreachable);
        QVERIFY(!f.hasVersionFile());

        f.versionFile("25.02.0301\r\n");
        // Offline: reported without calling fetch, so the count stays 1, and the left-over file is
        // still deleted.
        o = updateButtonCheck(f.fs, kProg, {}, true, fetch);
        QCOMPARE(o.kind, ButtonOutcome::Offline);
        QCOMPARE(fetches, 1);
        QVERIFY(!f.hasVersionFile());

        // With this third argument the button does nothing and never fetches.
        o = updateButtonCheck(f.fs, kProg, QStringLiteral("vaultix"), false, fetch);
        QCOMPARE(o.kind, ButtonOutcome::Nothing);
        QCOMPARE(fetches, 1);
    }

    // Only the first nine characters are compared, so the last digit of the day is ignored:
    // 25.01.0115 against 25.01.0116 compares 25.01.011 with 25.01.011, which is not newer, while
    // 25.01.0125 gives 25.01.012, which is.
    void nineCharacterRule_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << "25.01.0115 verzió telepítve" << "25.02.0301 verzió" << true;
        QTest::newRow("equal") << "25.02.0301 verzió telepítve" << "25.02.0301 verzió" << false;
        QTest::newRow("only the last digit differs") << "25.01.0115 verzió telepítve" << "25.01.0116 verzió" << false;
        QTest::newRow("tenth day later, ninth char differs") << "25.01.0115 verzió telepítve" << "25.01.0125 verzió" << true;
        QTest::newRow("nothing fetched") << "25.01.0115 verzió telepítve" << " verzió" << false;
    }
    void nineCharacterRule()
    {
        QFETCH(QString, local);
        QFETCH(QString, net);
        QTEST(serverLabelNewer(local, net), "newer");
    }

    // The counter's name from the self-update rules resolves to inthiba.dta in the program folder.
    // It holds the count as four little-endian bytes and reads 0 when the file is missing,
    // removed, or only two bytes long.
    void failureCounter()
    {
        Folder f;
        const QString counter = kProg + QLatin1Char('\\') + selfUpdateRules(kProg).failureCounter;
        QCOMPARE(update::readFailureCounter(f.fs, counter), 0);
        update::writeFailureCounter(f.fs, counter, 3);
        QCOMPARE(f.prefix.read(kProg + QStringLiteral("\\inthiba.dta")), QByteArray("\x03\x00\x00\x00", 4));
        QCOMPARE(update::readFailureCounter(f.fs, counter), 3);
        update::removeFailureCounter(f.fs, counter);
        QCOMPARE(update::readFailureCounter(f.fs, counter), 0);
        f.prefix.write(kProg + QStringLiteral("\\inthiba.dta"), "\x05\x00");
        QCOMPARE(update::readFailureCounter(f.fs, counter), 0);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
