#include "common/CodePage.h"
#include "common/RecordFile.h"
#include "tests/support/TempPrefix.h"

#include <QFile>
#include <QProcess>
#include <QTest>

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

    static Result run(const test::TempPrefix& prefix, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), prefix.root());
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(prefix.programHost());
        p.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/Vaultix.exe"), args);
        Result r;
        if (!p.waitForFinished(60000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        if (!r.out.isEmpty() && r.out.last().isEmpty())
            r.out.removeLast();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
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

    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errPart");
        QTest::newRow("no run") << QStringList{QStringLiteral("--target"), QStringLiteral("D:\\X")}
                                << 2 << QStringLiteral("--analyze vagy --backup");
        QTest::newRow("both runs")
            << QStringList{QStringLiteral("--analyze"), QStringLiteral("--backup")} << 2
            << QStringLiteral("--analyze vagy --backup");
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
