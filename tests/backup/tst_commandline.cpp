#include "common/CodePage.h"
#include "common/RecordFile.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace vx;

// The unattended runs, end to end through the real program.
class TestCommandLine : public QObject
{
    Q_OBJECT

    struct Result
    {
        int code = -1;
        QStringList out;
        QString err;
    };

    static void start(QProcess& p, const test::TempPrefix& prefix, const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), prefix.root());
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(prefix.programHost());
        p.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/Vaultix.exe"), args);
    }

    static Result finish(QProcess& p)
    {
        Result r;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        if (!r.out.isEmpty() && r.out.last().isEmpty())
            r.out.removeLast();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static Result run(const test::TempPrefix& prefix, const QStringList& args)
    {
        QProcess p;
        start(p, prefix, args);
        return finish(p);
    }

    static QStringList backupArgs()
    {
        return {u"--backup"_qs, u"--target"_qs, u"D:\\MENTES"_qs, u"--from-year"_qs, u"2025"_qs,
                u"--siblings"_qs, u"LEDRAWIN"_qs};
    }

    static QStringList tempsIn(const QString& hostFolder)
    {
        QStringList out;
        QDirIterator it(hostFolder, {u"*.vxtmp"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

    static void office(const test::TempPrefix& prefix, const QByteArray& list)
    {
        prefix.write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\n");
        prefix.write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), list);
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2025.DTA"), QByteArray(10, 'c'));
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2025.DTA"), QByteArray(90, 'a'));
    }

    static QByteArray company(const char* name, const char* folder)
    {
        QByteArray rec(248, '\0');
        record::putShortText(rec, 4, 36, windowsToDosBytes(toCp1250(QString::fromUtf8(name))));
        record::putShortText(rec, 41, 64, folder);
        return rec;
    }

private Q_SLOTS:
    void backupEndToEnd()
    {
        test::TempPrefix prefix;
        office(prefix, company("Őrség Kft", "CEG1"));
        const Result r = run(prefix, {QStringLiteral("--backup"), QStringLiteral("--target"),
                                      QStringLiteral("d:\\mentes"), QStringLiteral("--from-year"),
                                      QStringLiteral("2025"), QStringLiteral("--siblings"),
                                      QStringLiteral("LEDRAWIN"), QStringLiteral("--log"),
                                      QStringLiteral("naplo.txt")});
        QCOMPARE(r.code, 0);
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
        QCOMPARE(run(prefix, backupArgs()).code, 0);
        const QStringList verify{u"--verify"_qs, u"--target"_qs, u"D:\\MENTES"_qs};
        Result r = run(prefix, verify);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.first(), u"D:\\MENTES\\ ellenőrzése"_qs);
        QCOMPARE(r.out.last(), u"Az ellenőrzés befejeződött: a mentés ép"_qs);

        prefix.write(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"), QByteArray(90, 'b'));
        r = run(prefix, verify + QStringList{u"--against-source"_qs});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(u"Megváltozott: D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs));
        QVERIFY(r.out.contains(u"A forrásban a mentés óta 0 fájl megváltozott, 0 eltűnt"_qs));
    }

    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errPart");
        QTest::newRow("no run") << QStringList{QStringLiteral("--target"), QStringLiteral("D:\\X")}
                                << 2 << QStringLiteral("--analyze, --backup vagy --verify");
        QTest::newRow("both runs")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--backup")} << 2
            << QStringLiteral("--analyze, --backup vagy --verify");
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
        for (const char* option : {"--target", "--from-year", "--siblings", "--overwrite", "--log"})
            QVERIFY2(r.out.filter(QString::fromUtf8(option)).size() >= 2, option);
    }

    void wrongTargetWritesNothing()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        const Result r = run(prefix, {u"--backup"_qs, u"--target"_qs, u"MENTES"_qs});
        QCOMPARE(r.code, 2);
        QVERIFY(QDir(prefix.programHost()).isEmpty());
    }

    void secondBackupIntoOneTargetRefused()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        // The first run stops inside its copy until the test lets it go: a
        // source file that is a pipe opens only when a writer comes.
        const QString pipe = prefix.host(QStringLiteral("D:\\ADAT\\CEG1\\ERTEKCSK.DTA"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        QProcess first;
        start(first, prefix, backupArgs());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1"))).exists(u"ACNF2025.DTA"_qs),
            20000);

        const Result second = run(prefix, backupArgs());
        QCOMPARE(second.code, 1);
        QVERIFY2(second.err.contains(u"éppen egy másik mentés"_qs), qPrintable(second.err));
        QVERIFY(!second.out.contains(u"A mentés befejeződött"_qs));

        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.close();
        const Result r = finish(first);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(u"A mentés befejeződött"_qs));
        QCOMPARE(prefix.read(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA")),
                 QByteArray(90, 'a'));
        // Free again once the first run has ended.
        QCOMPARE(run(prefix, backupArgs()).code, 0);
    }

    void fileSizeLimitIsAnError()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1"));
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2025.DTA"), QByteArray(300000, 'a'));
        QProcess p;
        p.setChildProcessModifier([] {
            const rlimit small{100000, 100000};
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
        start(p, prefix, backupArgs());
        const Result r = finish(p);
        QCOMPARE(r.code, 1); // not killed by the signal
        QVERIFY2(r.err.contains(u"I/O hiba=112 Fájl: D:\\MENTES\\\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(u"megenged"_qs), qPrintable(r.err)); // the plain reason
        QVERIFY(tempsIn(prefix.host(QStringLiteral("D:\\MENTES"))).isEmpty());
        QVERIFY(!QFile::exists(prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2025.DTA"))));
    }

    void climbingCompanyNamedOnStandardError()
    {
        test::TempPrefix prefix;
        office(prefix, company("Első Kft", "CEG1") + company("Kifelé Bt", "..\\CEG1"));
        const Result r = run(prefix, {u"--analyze"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs,
                                      u"--from-year"_qs, u"2025"_qs});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(u"Kifelé Bt: Kihagyva"_qs), qPrintable(r.err));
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
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(QStringLiteral("Első Kft")));
        QVERIFY(r.out.contains(QStringLiteral("( 2025 év OK)")));
        QVERIFY2(r.err.contains(QStringLiteral("CEGEK.DTA")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
