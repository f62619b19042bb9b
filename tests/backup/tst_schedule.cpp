/*
 * Tests the backup scheduler: the text it writes for systemd user units and for a Windows Task
 * Scheduler task, and the program's --schedule command run as a child process. Unit text is
 * written to files and checked with systemd-analyze verify, then parsed back with the schedule
 * helpers. Command runs use a shell script named systemctl that is placed first on PATH and
 * records each call in a file beside it. All tests share one temporary home, so units that one
 * test leaves behind are still there for the tests after it.
 */
#include "backup/engine/Schedule.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace vx;
using namespace vx::backup;

namespace {

// Result of one child process; code stays -1 and both texts stay empty if the process does not
// finish within a minute or never starts.
struct Ran
{
    int code = -1;
    QString out;
    QString err;
};

// systemd's own check of user units, without a running user manager.
Ran verifyUnits(const QStringList& unitFiles)
{
    QTemporaryDir runtime;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the user runtime folder at a fresh empty folder, so the --user check can run without
    // a login session.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("systemd-analyze"), QStringList{u"--user"_qs, u"verify"_qs} + unitFiles);
    Ran r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A stand-in for systemctl on the PATH: it notes its arguments, and a user
// manager "runs" while the file "manager" lies beside it.
QString fakeSystemctl(const QString& folder)
{
    const QString path = folder + u"/systemctl"_qs;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The script appends its argument list to systemctl.calls beside itself. It fails
    // daemon-reload only while no file named manager sits in the same folder. $2 is the second
    // word of calls such as "--user daemon-reload".
    f.write("#!/bin/sh\n"
            "printf '%s\\n' \"$*\" >> \"$0.calls\"\n"
            "if [ \"$2\" = daemon-reload ] && [ ! -e \"$(dirname \"$0\")/manager\" ]; then exit 1; fi\n"
            "exit 0\n");
    f.close();
    // Adds owner execute so the shell can run the script by name from PATH.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Folder that holds the systemctl script; it is put in front of PATH for every run.
    QString m_bin;

    Ran vaultix(const test::TempPrefix& prefix, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"WINEPREFIX"_qs, prefix.root());
        // Config goes under the shared home, so the program writes its units where unit() looks
        // for them.
        env.insert(u"XDG_CONFIG_HOME"_qs, m_home.path() + u"/config"_qs);
        // Prepending the script's folder makes the program find it before any real systemctl.
        env.insert(u"PATH"_qs, m_bin + u':' + env.value(u"PATH"_qs));
        env.remove(u"DISPLAY"_qs);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(prefix.programHost());
        p.start(qEnvironmentVariable("VX_BIN_DIR") + u"/Vaultix.exe"_qs, args);
        Ran r;
        if (!p.waitForFinished(60000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString unit(const char* suffix) const
    {
        // For example ".timer" gives <home>/config/systemd/user/vaultix-mentes.timer.
        return m_home.path() + u"/config/systemd/user/vaultix-mentes"_qs + QLatin1String(suffix);
    }
    QStringList calls() const
    {
        QFile f(m_bin + u"/systemctl.calls"_qs);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Deleting the file after reading means each call returns only the systemctl calls made
        // since the previous read. An empty list means none were made.
        f.remove();
        return lines;
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        // Returns an empty string if the file is missing, so the contains checks that follow fail
        // rather than crash.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(u"systemd-analyze"_qs).isEmpty(),
                 "systemd-analyze is needed (Debian package systemd)");
        // The script folder lives inside m_home, so it is removed together with the home when the
        // test object goes away.
        m_bin = m_home.path() + u"/bin"_qs;
        QVERIFY(QDir().mkpath(m_bin));
        QVERIFY(!fakeSystemctl(m_bin).isEmpty());
    }

    // Names with blanks, quotes, percent and dollar signs reach systemd
    // intact, and what is written passes its own check (which refuses a
    // quote in the program's own path).
    void unitsPassSystemdsCheck()
    {
        QTemporaryDir dir;
        // The folder name mixes a blank, a percent sign, a dollar sign and a non-ASCII letter. All
        // of them must be escaped in the unit and still name this folder.
        const QString folder = dir.path() + u"/Iroda 100% fő $HOME"_qs;
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + u"/Vaultix.exe"_qs;
        // The check requires the ExecStart program to exist as an executable file, so a copy of
        // /bin/true takes its place.
        QVERIFY(QFile::copy(QStringLiteral("/bin/true"), program));
        schedule::Request r;
        r.time = QTime(2, 30);
        r.program = program;
        r.arguments = {u"--backup"_qs, u"--target"_qs, u"D:\\MENTÉS 2\\"_qs, u"--log"_qs,
                       u"\"100%\" $HOME\t.txt"_qs};
        r.workFolder = folder;
        r.winePrefix = folder + u"/prefix"_qs;
        const QString service = dir.path() + u"/vaultix-mentes.service"_qs;
        const QString timer = dir.path() + u"/vaultix-mentes.timer"_qs;
        for (const auto& [path, text] : {std::pair{service, schedule::systemdService(r)},
                                         std::pair{timer, schedule::systemdTimer(r)}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        const Ran v = verifyUnits({service, timer});
        // Passing means exit code 0 and nothing on stderr. Warnings alone would also fail the
        // check.
        QVERIFY2(v.code == 0 && v.err.isEmpty(), qPrintable(v.out + v.err));

        // What is written reads back as it was meant.
        QCOMPARE(schedule::serviceCommand(schedule::systemdService(r)),
                 QStringList{program} + r.arguments);
        QCOMPARE(schedule::timerTime(schedule::systemdTimer(r)), QTime(2, 30));
        QVERIFY(schedule::systemdTimer(r).contains(u"Persistent=true\n"_qs));
    }

    // From the command line: set, tell, remove; the daily run keeps the
    // target, siblings and settings of the command that set it.
    void commandLineSetsTellsAndRemoves()
    {
        test::TempPrefix prefix;
        Ran r = vaultix(prefix, {u"--schedule"_qs, u"2:05"_qs, u"--target"_qs, u"d:\\mentes"_qs,
                                 u"--dated"_qs, u"--siblings"_qs, u"ledrawin,payrixwin"_qs,
                                 u"--from-year"_qs, u"2020"_qs});
        // This first run happens with no manager file, so daemon-reload exits 1.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // No user manager: the timer is enabled by its link and the user is told the rest.
        QCOMPARE(calls(), QStringList({u"--user daemon-reload"_qs,
                                       u"--user enable vaultix-mentes.timer"_qs}));
        QVERIFY2(r.err.contains(u"loginctl enable-linger"_qs), qPrintable(r.err));
        QVERIFY(r.out.contains(u"minden nap 02:05-kor"_qs));

        const QString service = read(unit(".service"));
        const QString exe = QFileInfo(qEnvironmentVariable("VX_BIN_DIR") + u"/Vaultix.exe"_qs)
                                .canonicalFilePath();
        // Expected ExecStart: --schedule becomes --backup, and the time is dropped. The target is
        // upper-cased, with its backslash doubled for systemd, and the siblings are upper-cased.
        // "--overwrite" "newer" comes last.
        QVERIFY2(service.contains(u"ExecStart=\""_qs + exe + u"\" \"--backup\" \"--target\" "
                                  u"\"D:\\\\mentes\" \"--dated\" \"--siblings\" "
                                  u"\"LEDRAWIN,PAYRIXWIN\" \"--from-year\" \"2020\" "
                                  u"\"--overwrite\" \"newer\"\n"_qs),
                 qPrintable(service));
        QVERIFY(service.contains(u"WorkingDirectory="_qs + prefix.programHost() + u'\n'));
        QVERIFY(service.contains(u"Environment=\"WINEPREFIX="_qs + prefix.root() + u"\"\n"_qs));
        const Ran v = verifyUnits({unit(".service"), unit(".timer")});
        QVERIFY2(v.code == 0, qPrintable(v.out + v.err));

        r = vaultix(prefix, {u"--schedule"_qs});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"minden nap 02:05-kor"_qs), qPrintable(r.out));
        // Reporting the schedule reads the command back from the service and quotes the target in
        // single quotes.
        QVERIFY2(r.out.contains(u"--target 'D:\\mentes' --dated --siblings LEDRAWIN,PAYRIXWIN"_qs),
                 qPrintable(r.out));
        // Discards any calls made by the reporting run, so the next comparison sees only the next
        // run's calls.
        calls();

        // A running user manager takes the new time at once.
        QFile manager(m_bin + u"/manager"_qs);
        QVERIFY(manager.open(QIODevice::WriteOnly));
        manager.close();
        // With the manager file present, daemon-reload succeeds. A restart must then follow the
        // enable, and nothing goes to stderr.
        r = vaultix(prefix, {u"--schedule"_qs, u"23:59"_qs, u"--target"_qs, u"D:\\MENTES"_qs, u"--offsite"_qs});
        QVERIFY2(r.code == 0 && r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(calls(), QStringList({u"--user daemon-reload"_qs,
                                       u"--user enable vaultix-mentes.timer"_qs,
                                       u"--user restart vaultix-mentes.timer"_qs}));
        QCOMPARE(schedule::timerTime(read(unit(".timer"))), QTime(23, 59));
        // This command names no siblings, yet --siblings still follows the target directly, and
        // --dated from the first command is gone.
        QVERIFY(read(unit(".service")).contains(u"\"--target\" \"D:\\\\MENTES\" \"--siblings\""_qs));
        // The daily backup goes on off-site when the command said so.
        QVERIFY(read(unit(".service")).contains(u"\"--overwrite\" \"newer\" \"--offsite\"\n"_qs));

        r = vaultix(prefix, {u"--schedule"_qs, u"off"_qs});
        QCOMPARE(r.code, 0);
        QVERIFY(!QFile::exists(unit(".service")) && !QFile::exists(unit(".timer")));
        QVERIFY(calls().contains(u"--user disable --now vaultix-mentes.timer"_qs));
        // Removes the manager file so that later runs again see no user manager.
        QVERIFY(manager.remove());
        r = vaultix(prefix, {u"--schedule"_qs});
        QVERIFY(r.out.contains(u"Nincs beállítva ütemezett mentés."_qs));
    }

    void badRequestsAreUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("hour") << QStringList{u"--schedule"_qs, u"24:00"_qs};
        QTest::newRow("words") << QStringList{u"--schedule"_qs, u"reggel"_qs};
        QTest::newRow("options with off")
            << QStringList{u"--schedule"_qs, u"off"_qs, u"--target"_qs, u"D:\\M"_qs};
    }
    void badRequestsAreUsageErrors()
    {
        QFETCH(QStringList, args);
        test::TempPrefix prefix;
        // Exit code 2 marks a usage error. No timer may exist afterwards, and the earlier test has
        // already removed its own.
        QCOMPARE(vaultix(prefix, args).code, 2);
        QVERIFY(!QFile::exists(unit(".timer")));
    }

    // The Task Scheduler gets the arguments as the C runtime splits them.
    void windowsCommandLineQuoting_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "D:\\MENTES" << "D:\\MENTES";
        QTest::newRow("blank") << "D:\\A B" << "\"D:\\A B\"";
        QTest::newRow("blank, trailing backslash") << "D:\\A B\\" << "\"D:\\A B\\\\\"";
        QTest::newRow("quote") << "a\"b" << "\"a\\\"b\"";
        // A backslash before a quote is doubled, and the quote then gets its own backslash. a\"b
        // becomes "a\\\"b".
        QTest::newRow("backslash before quote") << "a\\\"b" << "\"a\\\\\\\"b\"";
        // An empty argument must still appear as "" so that it is not lost when the command line
        // is split.
        QTest::newRow("empty") << "" << "\"\"";
    }
    void windowsCommandLineQuoting()
    {
        QFETCH(QString, arg);
        QFETCH(QString, quoted);
        QCOMPARE(schedule::windowsCommandLine({arg}), quoted);
    }

    void taskDefinitionHoldsTheRun()
    {
        schedule::Request r;
        r.time = QTime(2, 30);
        r.program = u"C:\\Orvex\\Vaultix.exe"_qs;
        // The & must be escaped in the XML and come back unchanged. Only the argument with a blank
        // gets quotes.
        r.arguments = {u"--backup"_qs, u"--target"_qs, u"D:\\A & B"_qs};
        r.workFolder = u"C:\\Orvex"_qs;
        QXmlStreamReader x(schedule::taskXml(r));
        QMap<QString, QString> values;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement
                && QStringList{u"StartBoundary"_qs, u"Command"_qs, u"Arguments"_qs,
                               u"WorkingDirectory"_qs, u"StartWhenAvailable"_qs}
                       .contains(x.name().toString()))
                values[x.name().toString()] = x.readElementText();
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        // Only the time part is compared, because the date in the boundary is not fixed.
        QCOMPARE(values.value(u"StartBoundary"_qs).right(8), u"02:30:00"_qs);
        QCOMPARE(values.value(u"Command"_qs), r.program);
        QCOMPARE(values.value(u"Arguments"_qs), u"--backup --target \"D:\\A & B\""_qs);
        QCOMPARE(values.value(u"WorkingDirectory"_qs), r.workFolder);
        QCOMPARE(values.value(u"StartWhenAvailable"_qs), u"true"_qs);
    }
};

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
