/*
 * Checks how ProgramStarter launches programs inside a temporary Wine prefix, using
 * CommandRecorder executables that note their arguments, prefix and working folder. Each test
 * builds a TempPrefix, a FileSystem over its drive map and a ProgramStarter given the Wine command
 * path. Every start returns a StartResult whose status and message are checked before the
 * recorder's call is awaited. Windows programs go through the Wine command, the own program runs
 * directly, and openWithDefault hands targets to a separate open command set by setOpenCommand.
 */
#include "common/FileSystem.h"
#include "common/ProgramStarter.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/TempPrefix.h"

#include <QFileInfo>
#include <QTest>

using namespace vx;
using vx::test::CommandRecorder;
using vx::test::TempPrefix;

namespace {

QString canonical(const QString& host)
{
    // canonicalFilePath gives an empty string for a path that does not exist. Comparisons built on
    // it therefore hold only when both sides name real files or folders, and links on either side
    // are resolved.
    return QFileInfo(host).canonicalFilePath();
}

} // namespace

class TstProgramStarter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A sibling goes through the Wine command: its path text first, the
    // prefix of our drive map, its install folder as working folder.
    void windowsProgramThroughWine()
    {
        TempPrefix prefix;
        prefix.write(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), "MZ");
        CommandRecorder wine(prefix.root() + QStringLiteral("/bin/wine-standin"));
        FileSystem fs(prefix.driveMap());
        ProgramStarter starter(fs, wine.path());

        // The program text differs in case from the file written above. The start still succeeds,
        // and Wine receives the text exactly as given.
        const StartResult r = starter.startWindowsProgram(
            {QStringLiteral("C:\\ledrawin\\LedraWIN.exe"), {QStringLiteral("/X"), QStringLiteral("két szó")},
             QStringLiteral("C:\\LedraWIN"), {}});
        QVERIFY2(r.started(), qPrintable(r.message));
        QVERIFY(r.message.isEmpty());
        const auto call = wine.waitForCall();
        QVERIFY(call);
        QCOMPARE(call->arguments, (QStringList{QStringLiteral("C:\\ledrawin\\LedraWIN.exe"), QStringLiteral("/X"),
                                               QStringLiteral("két szó")}));
        QCOMPARE(call->winePrefix, canonical(prefix.root()));
        QCOMPARE(call->workFolder, canonical(prefix.host(QStringLiteral("C:\\LedraWIN"))));
    }

    void ownProgramStartsDirectly()
    {
        TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        CommandRecorder wine(prefix.root() + QStringLiteral("/bin/wine-standin"));
        CommandRecorder own(prefix.programHost() + QStringLiteral("/Vaultix.exe"));
        ProgramStarter starter(fs, wine.path());
        // The own program's folder is turned from a host path into path text, so the request uses
        // the same form as a Windows program's.
        const QString folder = fs.pathTextOf(prefix.programHost());

        const StartResult r = starter.startOwnProgram(
            {folder + QStringLiteral("\\Vaultix.exe"), {QStringLiteral("Orvex"), QStringLiteral("FIXUT")}, folder, {}});
        QVERIFY2(r.started(), qPrintable(r.message));
        const auto call = own.waitForCall();
        QVERIFY(call);
        // The own command receives only the arguments, without the program's path text that Wine
        // gets first.
        QCOMPARE(call->arguments, (QStringList{QStringLiteral("Orvex"), QStringLiteral("FIXUT")}));
        QCOMPARE(call->workFolder, canonical(prefix.programHost()));
        QVERIFY(!wine.called());
    }

    void failuresComeBackWithAMessage()
    {
        TempPrefix prefix;
        prefix.write(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), "MZ");
        FileSystem fs(prefix.driveMap());
        const StartRequest ledra{QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), {}, QStringLiteral("C:\\LedraWIN"), {}};

        // A Wine command path that does not exist makes the start fail, with a message naming both
        // the program and Wine.
        ProgramStarter noWine(fs, prefix.root() + QStringLiteral("/nincs/wine"));
        StartResult r = noWine.startWindowsProgram(ledra);
        QCOMPARE(r.status, StartResult::Failed);
        QVERIFY(r.message.contains(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe")));
        QVERIFY(r.message.contains(QStringLiteral("Wine")));

        CommandRecorder wine(prefix.root() + QStringLiteral("/bin/wine-standin"));
        ProgramStarter starter(fs, wine.path());
        // A missing executable has its own status, distinct from a general failure.
        r = starter.startWindowsProgram({QStringLiteral("C:\\LedraWIN\\Nincs.exe"), {}, QStringLiteral("C:\\LedraWIN"), {}});
        QCOMPARE(r.status, StartResult::ProgramMissing);
        QVERIFY(r.message.contains(QStringLiteral("C:\\LedraWIN\\Nincs.exe")));

        // An existing program with a missing working folder fails, and the message names the
        // folder.
        r = starter.startWindowsProgram({ledra.program, {}, QStringLiteral("C:\\Nincs"), {}});
        QCOMPARE(r.status, StartResult::Failed);
        QVERIFY(r.message.contains(QStringLiteral("C:\\Nincs")));
        // Waits so that a process wrongly spawned by any of the three failed starts has time to
        // record its call before the check below.
        QTest::qWait(200);
        QVERIFY(!wine.called());
    }

    void openWithDefault_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expectedHost"); // empty: the target as it is
        QTest::newRow("web address") << QStringLiteral("http://www.orvex.hu/files/orvexadoku.pdf") << QString();
        QTest::newRow("mail address") << QStringLiteral("mailto:support@orvex.hu") << QString();
        QTest::newRow("document path text") << QStringLiteral("C:\\DOKU\\kezikonyv.pdf")
                                            << QStringLiteral("C:\\DOKU\\kezikonyv.pdf");
    }

    void openWithDefault()
    {
        QFETCH(QString, target);
        QFETCH(QString, expectedHost);
        TempPrefix prefix;
        prefix.write(QStringLiteral("C:\\DOKU\\kezikonyv.pdf"), "%PDF");
        FileSystem fs(prefix.driveMap());
        CommandRecorder opener(prefix.root() + QStringLiteral("/bin/open-standin"));
        // The Wine command plays no part here; only the open command set on the next line is used.
        ProgramStarter starter(fs, QStringLiteral("wine"));
        starter.setOpenCommand(opener.path());

        const StartResult r = starter.openWithDefault(target);
        QVERIFY2(r.started(), qPrintable(r.message));
        const auto call = opener.waitForCall();
        QVERIFY(call);
        // Exactly one argument reaches the open command: the target itself for addresses, or the
        // document's host path for path text.
        QCOMPARE(call->arguments.size(), 1);
        if (expectedHost.isEmpty())
            QCOMPARE(call->arguments.first(), target);
        else
            QCOMPARE(canonical(call->arguments.first()), canonical(prefix.host(expectedHost)));
    }
};

QTEST_GUILESS_MAIN(TstProgramStarter)
#include "tst_programstarter.moc"
