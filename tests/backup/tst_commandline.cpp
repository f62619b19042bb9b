/*
 * Runs the real program as a separate process against a temporary prefix and checks its unattended
 * command-line runs end to end: backup, verify, analysis, prune and usage errors. start() sets up
 * the environment and working folder, finish() waits and splits the output into lines, and run()
 * joins the two. Helpers fill the prefix with one office, whose LEDRAWIN work folder holds a
 * company list and one company folder. Checks look at stdout, stderr, the exit code, the files on
 * the virtual drives and the last-run record left in the program folder. Here 0 means success, 1 a
 * failed run and 2 a usage error.
 */
#include "common/CodePage.h"
#include "common/LastRun.h"
#include "common/RecordFile.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace vx;

// The unattended runs, end to end through the real program.
class TestCommandLine : public QObject
{
    Q_OBJECT

    struct Result
    {
        // Stays -1 when the process times out or does not exit normally, so every exit-code
        // comparison then fails.
        int code = -1;
        QStringList out;
        QString err;
    };

    static void start(QProcess& p, const test::TempPrefix& prefix, const QStringList& args,
                      const QString& program = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // WINEPREFIX points the program at the temporary prefix. DISPLAY is removed so the run has
        // no display to reach.
        env.insert(QStringLiteral("WINEPREFIX"), prefix.root());
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        // The program folder is the working folder, so relative names such as the log file land
        // there.
        p.setWorkingDirectory(prefix.programHost());
        // Defaults to the built binary under VX_BIN_DIR; withSettings passes a copy instead.
        p.start(program.isEmpty() ? qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/Vaultix.exe")
                                  : program,
                args);
    }

    static Result finish(QProcess& p)
    {
        Result r;
        // Waits up to 60 seconds; after a hang or a crash, r is returned untouched.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The final newline leaves an empty last element after splitting. Dropping it lets tests
        // compare the whole list of lines.
        if (!r.out.isEmpty() && r.out.last().isEmpty())
            r.out.removeLast();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static Result run(const test::TempPrefix& prefix, const QStringList& args,
                      const QString& program = {})
    {
        QProcess p;
        start(p, prefix, args, program);
        return finish(p);
    }

    // The program in the program folder with its own settings beside it.
    static QString withSettings(const test::TempPrefix& prefix, const QByteArray& ini)
    {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        // Calling this again just rewrites the settings beside the same path.
        const QString exe = prefix.programHost() + u"/Vaultix.exe"_qs;
        QFile::remove(exe);
        QFile::copy(qEnvironmentVariable("VX_BIN_DIR") + u"/Vaultix.exe"_qs, exe);
        QFile f(prefix.programHost() + u"/beallitasok.ini"_qs);
        if (f.open(QIODevice::WriteOnly))
            f.write(ini);
        return exe;
    }

    static std::optional<LastRun> lastRun(const test::TempPrefix& prefix)
    {
        // No file gives nullopt; otherwise the whole content goes to LastRun::parse.
        QFile f(prefix.programHost() + u"/vxutolso.txt"_qs);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return LastRun::parse(f.readAll());
    }

    // Dated backups of earlier days, each with its checksum list.
    static void earlierBackups(const test::TempPrefix& prefix, const QStringList& days)
    {
        for (const QString& d : days) {
            // Each day gets one file and a vxmanifest.xxh. pruneFromTheCommandLine shows that a
            // folder without that file is left alone.
            prefix.write(u"D:\\MENTES\\"_qs + d + u"\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs, "regi");
            prefix.write(u"D:\\MENTES\\"_qs + d + u"\\vxmanifest.xxh"_qs, "# Vaultix\n");
        }
    }

    static QStringList backupArgs()
    {
        return {u"--backup"_qs, u"--target"_qs, u"D:\\MENTES"_qs, u"--from-year"_qs, u"2025"_qs,
                u"--siblings"_qs, u"LEDRAWIN"_qs};
    }

    static QStringList tempsIn(const QString& hostFolder)
    {
        QStringList out;
        // Any *.vxtmp under the folder, at any depth, counts as a left-over temporary file.
        QDirIterator it(hostFolder, {u"*.vxtmp"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

    static void office(const test::TempPrefix& prefix, const QByteArray& list)
    {
        // LEDRAWIN's work folder is D:\ADAT. The company folder CEG1 holds 10 + 90 = 100 bytes,
        // the byte total the backup reports.
        prefix.write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\n");
        prefix.write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), list);
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2025.DTA"), QByteArray(10, 'c'));
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2025.DTA"), QByteArray(90, 'a'));
    }

    static QByteArray company(const char* name, const char* folder)
    {
        // One 248-byte LEDRAWIN record: the name field is at offset 4 with capacity 36, and the
        // folder field is at 41 with capacity 64. 4 + 1 + 36 = 41, so the folder's length byte
        // directly follows the name field.
        QByteArray rec(248, '\0');
        // The name is converted to Windows-1250 and then to DOS bytes, since LEDRAWIN's slot keeps
        // DOS-encoded names.
        record::putShortText(rec, 4, 36, windowsToDosBytes(toCp1250(QString::fromUtf8(name))));
        record::putShortText(rec, 41, 64, folder);
        return rec;
    }

private Q_SLOTS:
    void backupEndToEnd()
    {
        test::TempPrefix prefix;
        office(prefix, company("Őrség Kft", "CEG1"));
        // The target uses a lower-case drive and folder name, and a relative log file name that
        // lands in the working folder.
        const Result r = run(prefix, {QStringLiteral("--backup"), QStringLiteral("--target"),
                                      QStringLiteral("d:\\mentes"), QStringLiteral("--from-year"),
                                      QStringLiteral("2025"), QStringLiteral("--siblings"),
                                      QStringLiteral("LEDRAWIN"), QStringLiteral("--log"),
                                      QStringLiteral("naplo.txt")});
        QCOMPARE(r.code, 0);
        // All of stdout is compared line by line, including the blank line before the closing
        // rule.
        QCOMPARE(r.out, QStringList({QStringLiteral("LEDRAWIN mentése"),
                                     QStringLiteral("---------------------"),
                                     QStringLiteral("Őrség Kft"), QStringLiteral("( 2025 év OK)"),
                                     QStringLiteral("Össz. 96 file, 100 byte"), QString(),
                                     QStringLiteral("---------------------"),
                                     QStringLiteral("A mentés befejeződött")}));
        QCOMPARE(prefix.read(QStringLiteral("D:\\mentes\\LEDRAWIN\\CEG1\\ACNF2025.DTA")),
                 QByteArray(90, 'a'));
        // The log file, and none of the window's own state files.
        QVERIFY(QFile::exists(prefix.programHost() + QStringLiteral("/naplo.txt")));
        QVERIFY(!QFile::exists(prefix.programHost() + QStringLiteral("/HOVAMENT.TXT")));
        QVERIFY(!QFile::exists(prefix.programHost() + QStringLiteral("/USBDISK.DTA")));
    }

    // The backup read back: whole, then damaged; the exit status tells which.
    void verifyEndToEnd()
    {
        test::TempPrefix prefix;
        office(prefix, company("Őrség Kft", "CEG1"));
        // Verify needs a completed backup in the same target first.
        QCOMPARE(run(prefix, backupArgs()).code, 0);
        const QStringList verify{u"--verify"_qs, u"--target"_qs, u"D:\\MENTES"_qs};
        Result r = run(prefix, verify);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.first(), u"D:\\MENTES\\ ellenőrzése"_qs);
        QCOMPARE(r.out.last(), u"Az ellenőrzés befejeződött: a mentés ép"_qs);

        // The backup copy gets different bytes of the same size, so only its content differs.
        prefix.write(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"), QByteArray(90, 'b'));
        // --against-source also compares with D:\ADAT. The source is unchanged, so only the backup
        // side reports a change, and the run exits with 1.
        r = run(prefix, verify + QStringList{u"--against-source"_qs});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(u"Megváltozott: D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs));
        QVERIFY(r.out.contains(u"A forrásban a mentés óta 0 fájl megváltozott, 0 eltűnt"_qs));
    }

    void exitCodes_data()
    {
        // Each row gives the arguments, the expected exit code (2 in every row) and a fragment
        // that stderr must contain.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errPart");
        QTest::newRow("no run") << QStringList{QStringLiteral("--target"), QStringLiteral("D:\\X")}
                                << 2 << QStringLiteral("Pontosan egy futás");
        QTest::newRow("both runs")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--backup")} << 2
            << QStringLiteral("Pontosan egy futás");
        QTest::newRow("dry run of a backup")
            << QStringList{u"--backup"_qs, u"--dry-run"_qs} << 2 << u"--dry-run csak"_qs;
        QTest::newRow("prune with backup options")
            << QStringList{u"--prune"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs} << 2 << u"--prune mellett"_qs;
        QTest::newRow("dated without a base")
            << QStringList{u"--backup"_qs, u"--dated"_qs} << 2 << u"--dated"_qs;
        QTest::newRow("against source alone")
            << QStringList{u"--backup"_qs, u"--against-source"_qs} << 2
            << QStringLiteral("csak a --verify mellett");
        QTest::newRow("bad year")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--from-year"),
                           QStringLiteral("2026")}
            << 2 << QStringLiteral("Hibás év");
        QTest::newRow("bad sibling")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--siblings"),
                           QStringLiteral("KVANTAWIN")}
            << 2 << QStringLiteral("Ismeretlen program");
        QTest::newRow("bad mode")
            << QStringList{QStringLiteral("--backup"), QStringLiteral("--overwrite"),
                           QStringLiteral("sometimes")}
            << 2 << QStringLiteral("Hibás felülírási mód");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--fast")} << 2
            << QStringLiteral("Ismeretlen kapcsoló");
        // What each run takes beside it, and the values that must follow.
        const std::pair<QStringList, const char16_t*> table[] = {
            {{u"--schedule"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs}, u"csak az időponttal"},
            {{u"--schedule"_qs, u"--offsite"_qs}, u"csak az időponttal"},
            {{u"--schedule"_qs, u"--dated"_qs}, u"A --dated mellé"},
            {{u"--schedule"_qs, u"25:00"_qs}, u"Hibás időpont: 25:00"},
            {{u"--prune"_qs, u"--log"_qs, u"x"_qs}, u"--prune mellett"},
            {{u"--verify"_qs, u"--offsite"_qs}, u"Az --offsite csak"},
            {{u"--offsite-list"_qs, u"--dry-run"_qs}, u"--dry-run csak"},
            {{u"--offsite-init"_qs, u"--dated"_qs}, u"A távoli tároló futásai"},
            {{u"--analyze"_qs, u"--to"_qs, u"D:\\X"_qs}, u"A --to csak"},
            {{u"--analyze"_qs, u"--analyze"_qs}, u"Pontosan egy futás"},
            {{u"--analyze"_qs, u"--"_qs}, u"Ismeretlen kapcsoló: --"},
            {{u"--analyze"_qs, u"-x"_qs}, u"Ismeretlen kapcsoló: -x"},
            {{u"--analyze=1"_qs}, u"Ismeretlen kapcsoló: --analyze=1"},
            {{u"--analyze"_qs, u"Orvex"_qs, u"Masik"_qs}, u"Ismeretlen kapcsoló: Masik"},
            {{u"--analyze"_qs, u"--target"_qs}, u"Hiányzik a célmappa"},
            {{u"--analyze"_qs, u"--log"_qs}, u"Hiányzik a fájlnév"},
            {{u"--analyze"_qs, u"--from-year"_qs}, u"Hibás év"},
            {{u"--analyze"_qs, u"--target=MENTES"_qs}, u"Hibás célmappa: \"MENTES\""},
        };
        // Each table row is named by its arguments joined with spaces.
        for (const auto& [args, err] : table)
            QTest::newRow(qPrintable(args.join(u' '))) << args << 2 << QString::fromUtf16(err);
        // A target the window would quietly replace by the program folder.
        for (const char* target : {"", "MENTES", "\\\\szerver\\mentes", "1:\\MENTES", "D:MENTES"})
            QTest::addRow("target \"%s\"", target)
                << QStringList{u"--backup"_qs, u"--target"_qs, QString::fromUtf8(target)} << 2
                << QStringLiteral("Hibás célmappa");
    }

    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, errPart);
        test::TempPrefix prefix;
        // Each row runs in a fresh prefix, and only the exit code and stderr are checked.
        const Result r = run(prefix, args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    }

    void helpIsNoError()
    {
        test::TempPrefix prefix;
        const Result r = run(prefix, {u"--help"_qs});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        QVERIFY(r.out.first().startsWith(u"Használat: Vaultix.exe"_qs));
        // Each option must appear in at least two lines of the help text.
        for (const char* option : {"--target", "--from-year", "--siblings", "--overwrite", "--log"})
            QVERIFY2(r.out.filter(QString::fromUtf8(option)).size() >= 2, option);
    }

    void wrongTargetWritesNothing()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        const Result r = run(prefix, {u"--backup"_qs, u"--target"_qs, u"MENTES"_qs});
        QCOMPARE(r.code, 2);
        // A rejected target leaves the program folder empty: no log, no last-run file, nothing
        // else.
        QVERIFY(QDir(prefix.programHost()).isEmpty());
    }

    void secondBackupIntoOneTargetRefused()
    {
#ifndef Q_OS_UNIX
        QSKIP("the first run is held up on a POSIX named pipe");
#else
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        // The first run stops inside its copy until the test lets it go: a
        // source file that is a pipe opens only when a writer comes.
        const QString pipe = prefix.host(QStringLiteral("D:\\ADAT\\CEG1\\ERTEKCSK.DTA"));
        // The pipe sits at the path of a source file in CEG1. Opening it for reading blocks until
        // a writer opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        QProcess first;
        start(first, prefix, backupArgs());
        // Waiting for ACNF2025.DTA in the target shows the first run has reached its copy before
        // the second one starts.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1"))).exists(u"ACNF2025.DTA"_qs),
            20000);

        // A second run into the same target must fail with exit 1, explain itself on stderr and
        // never print the completion line.
        const Result second = run(prefix, backupArgs());
        QCOMPARE(second.code, 1);
        QVERIFY2(second.err.contains(u"éppen egy másik mentés"_qs), qPrintable(second.err));
        QVERIFY(!second.out.contains(u"A mentés befejeződött"_qs));

        // Opening the pipe for writing releases the first run's open, and closing it gives end of
        // file, so the pipe is copied as an empty file.
        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.close();
        // Collects the first run through the QProcess started earlier; it must finish normally
        // with exit 0.
        const Result r = finish(first);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(u"A mentés befejeződött"_qs));
        QCOMPARE(prefix.read(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA")),
                 QByteArray(90, 'a'));
        // Free again once the first run has ended.
        QCOMPARE(run(prefix, backupArgs()).code, 0);
#endif
    }

    void fileSizeLimitIsAnError()
    {
#ifndef Q_OS_UNIX
        QSKIP("a file-size limit is a POSIX one");
#else
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        // 300000 bytes, three times the limit set below, replace the 90-byte file that office()
        // wrote.
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2025.DTA"), QByteArray(300000, 'a'));
        QProcess p;
        // The modifier runs in the child before the program starts, so only the program gets the
        // 100000-byte cap on the size of any file it writes.
        p.setChildProcessModifier([] {
            const rlimit small{100000, 100000};
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
        start(p, prefix, backupArgs());
        const Result r = finish(p);
        QCOMPARE(r.code, 1); // not killed by the signal
        // Code 112 with the built target path. "D:\\MENTES" plus "\\" plus "\\LEDRAWIN\\" gives
        // the doubled backslash.
        QVERIFY2(r.err.contains(u"I/O hiba=112 Fájl: D:\\MENTES\\\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(u"megenged"_qs), qPrintable(r.err)); // the plain reason
        // No temporary *.vxtmp and no partial target file may remain after the failure.
        QVERIFY(tempsIn(prefix.host(QStringLiteral("D:\\MENTES"))).isEmpty());
        QVERIFY(!QFile::exists(prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"))));
#endif
    }

    void climbingCompanyNamedOnStandardError()
    {
        test::TempPrefix prefix;
        // The second record's folder "..\\CEG1" climbs out of the work folder.
        office(prefix, company("Első Kft", "CEG1") + company("Kifelé Bt", "..\\CEG1"));
        const Result r = run(prefix, {u"--analyze"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs,
                                      u"--from-year"_qs, u"2025"_qs});
        // The skip is not a failure, so the exit code stays 0.
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(u"Kifelé Bt: Kihagyva"_qs), qPrintable(r.err));
        // stdout carries the skip line exactly once as well.
        QVERIFY(r.out.filter(u"Kihagyva"_qs).size() == 1);
    }

    void stoppedRunPrintsWhatItDid()
    {
        test::TempPrefix prefix;
        // The second record is cut short: the pass reads the first company and
        // then stops on the read error.
        office(prefix, company("Első Kft", "CEG1") + QByteArray(100, '\0'));
        const Result r = run(prefix, {QStringLiteral("--analyze"), QStringLiteral("--siblings"),
                                      QStringLiteral("LEDRAWIN"), QStringLiteral("--from-year"),
                                      QStringLiteral("2025")});
        // The read error fails the run, but what it printed before the error stays on stdout.
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(QStringLiteral("Első Kft")));
        QVERIFY(r.out.contains(QStringLiteral("( 2025 év OK)")));
        QVERIFY2(r.err.contains(QStringLiteral("CEGEK.DTA")), qPrintable(r.err));
    }

    // Every run leaves its outcome for the assistant; an analysis neither
    // hides a failed backup nor forgets the last good one.
    void lastRunIsRecorded()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        QCOMPARE(run(prefix, backupArgs()).code, 0);
        const auto good = lastRun(prefix);
        QVERIFY(good);
        QCOMPARE(good->kind, LastRun::Kind::Backup);
        QVERIFY(good->ok);
        QCOMPARE(good->target, u"D:\\MENTES\\"_qs);
        // 96 files and 100 bytes, the same totals the backup prints in backupEndToEnd.
        QCOMPARE(good->files, qint64(96));
        QCOMPARE(good->bytes, qint64(100));
        QVERIFY(qAbs(good->when.secsTo(QDateTime::currentDateTime())) < 60);
        // For a successful backup, lastBackup is the run's own time.
        QCOMPARE(good->lastBackup, good->when);

        // A file at D:\FOGLALT stands where the target's parent folder would have to be created.
        prefix.write(u"D:\\FOGLALT"_qs, "egy fájl a mappa helyén");
        QCOMPARE(run(prefix, {u"--backup"_qs, u"--target"_qs, u"D:\\FOGLALT\\X"_qs}).code, 1);
        const auto failed = lastRun(prefix);
        QVERIFY(failed && !failed->ok);
        QVERIFY2(failed->error.contains(u"nem hozható létre"_qs), qPrintable(failed->error));
        // A failed backup keeps the time of the last good one and copies its own error into
        // lastBackupError.
        QCOMPARE(failed->lastBackup, good->when);
        QCOMPARE(failed->lastBackupError, failed->error);

        QCOMPARE(run(prefix, {u"--analyze"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs}).code, 0);
        const auto analysis = lastRun(prefix);
        QVERIFY(analysis && analysis->ok);
        QCOMPARE(analysis->kind, LastRun::Kind::Analysis);
        // An analysis records itself as ok and carries both the last good backup time and the last
        // backup error forward.
        QCOMPARE(analysis->lastBackup, good->when);
        QCOMPARE(analysis->lastBackupError, failed->error);
    }

    // After a dated backup the policy of "[Megorzes]" removes old backups;
    // the backup's own log comes first, unchanged.
    void datedBackupKeepsWhatThePolicySays()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        earlierBackups(prefix, {u"20200101"_qs, u"20200102"_qs, u"20200103"_qs});
        // Napi=1 in the [Megorzes] section of the copied program's settings.
        const QString exe = withSettings(prefix, "[Megorzes]\nNapi=1\n");
        const Result r = run(prefix, {u"--backup"_qs, u"--target"_qs, u"D:\\MENTES"_qs, u"--dated"_qs,
                                      u"--from-year"_qs, u"2025"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs},
                             exe);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // A dated backup goes into a folder under the target named by today's date as yyyyMMdd.
        const QString today = QDate::currentDate().toString(u"yyyyMMdd"_qs);
        QCOMPARE(prefix.read(u"D:\\MENTES\\"_qs + today + u"\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs),
                 QByteArray(90, 'a'));
        // The oldest earlier backup has been removed.
        QVERIFY(!QDir(prefix.host(u"D:\\MENTES\\20200101"_qs)).exists());
        const qsizetype done = r.out.indexOf(u"A mentés befejeződött"_qs);
        QCOMPARE(r.out.mid(0, 4), QStringList({u"LEDRAWIN mentése"_qs, u"---------------------"_qs,
                                               u"Első Kft"_qs, u"( 2025 év OK)"_qs}));
        // The deletion line must come after the completion line, and the retention summary is the
        // last line.
        QVERIFY(done > 0 && r.out.indexOf(u"Törölve: D:\\MENTES\\20200101"_qs) > done);
        QVERIFY(r.out.last().startsWith(u"Megőrzés: "_qs));
    }

    void pruneFromTheCommandLine()
    {
        test::TempPrefix prefix;
        earlierBackups(prefix, {u"20200101"_qs, u"20200102"_qs, u"20200103"_qs});
        // A dated-looking folder with no vxmanifest.xxh, holding a file of its own.
        prefix.write(u"D:\\MENTES\\20191231\\sajat.txt"_qs, "nem a miénk");
        // Napi=2 keeps the two newest dated backups, 20200102 and 20200103.
        const QString exe = withSettings(prefix, "[Megorzes]\nNapi=2\n");

        Result r = run(prefix, {u"--prune"_qs, u"--target"_qs, u"D:\\MENTES"_qs, u"--dry-run"_qs}, exe);
        QCOMPARE(r.code, 0);
        // A dry run lists every folder it looked at, oldest first, then the summary, and removes
        // nothing.
        QCOMPARE(r.out, QStringList({
            u"Kihagyva, nem Vaultix-mentés (nincs benne vxmanifest.xxh): D:\\MENTES\\20191231"_qs,
            u"Törlendő: D:\\MENTES\\20200101"_qs,
            u"Megmarad (napi): D:\\MENTES\\20200102"_qs,
            u"Megmarad (napi, legújabb): D:\\MENTES\\20200103"_qs,
            u"Megőrzés: 2 mentés maradna, 1 törlődne."_qs}));
        QVERIFY(QDir(prefix.host(u"D:\\MENTES\\20200101"_qs)).exists());

        // A dated folder names its base.
        r = run(prefix, {u"--prune"_qs, u"--target"_qs, u"D:\\MENTES\\20200103"_qs}, exe);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(u"Törölve: D:\\MENTES\\20200101"_qs));
        QVERIFY(!QDir(prefix.host(u"D:\\MENTES\\20200101"_qs)).exists());
        // The folder without a manifest still holds its file.
        QCOMPARE(prefix.read(u"D:\\MENTES\\20191231\\sajat.txt"_qs), QByteArray("nem a miénk"));

        // Rewrites only the settings, so the same exe path stays valid.
        withSettings(prefix, "[Megorzes]\nNapi=sok\n");
        r = run(prefix, {u"--prune"_qs, u"--target"_qs, u"D:\\MENTES"_qs}, exe);
        // A non-numeric Napi value fails the run with exit 1, names the setting on stderr and
        // deletes nothing.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"[Megorzes] Napi=sok"_qs), qPrintable(r.err));
        QVERIFY(QDir(prefix.host(u"D:\\MENTES\\20200102"_qs)).exists());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
