/*
 * Drives a backup engine through its analysis and backup buttons against a small fake office tree
 * built in a temporary prefix. Each test then checks the log lines, the copies in the target and
 * the overwrite questions RecordingUi recorded. Office builds the whole setup for a test: the
 * working-folder pointer, a company list with two companies, data files for one of them, and the
 * settings. Each test makes its own Office, so files and answers do not carry over from one test
 * to the next.
 */
#include "backup/engine/BackupEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/HostIo.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempPrefix.h"

#include <QFile>
#include <QTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace vx;
using namespace vx::backup;

namespace {

// A 248-byte company record. The name goes through code page 1250 and then windowsToDosBytes, but
// the folder is stored in plain 1250; the test expects the name to show correctly in the log
// either way.
QByteArray companyRecord(const QString& name, const QString& folder)
{
    QByteArray rec(248, '\0');
    record::putShortText(rec, 4, 36, windowsToDosBytes(toCp1250(name)));
    record::putShortText(rec, 41, 64, toCp1250(folder));
    return rec;
}

// One 120-byte record per number, each starting with that number as a 32-bit integer; penzList({5,
// 12}) gives 240 bytes.
QByteArray penzList(std::initializer_list<qint32> numbers)
{
    QByteArray out;
    for (qint32 n : numbers) {
        QByteArray rec(120, '\0');
        record::putInt32(rec, 0, n);
        out += rec;
    }
    return out;
}

} // namespace

class TestRun : public QObject
{
    Q_OBJECT

    struct Office
    {
        // Members are built in declaration order, so the FileSystem, the UI and the engine can
        // rely on the prefix and on each other; reordering them would hand the engine unbuilt
        // parts.
        test::TempPrefix prefix;
        FileSystem fs{prefix.driveMap()};
        test::RecordingUi ui;
        BackupEngine engine{fs, ui};

        Office()
        {
            // The working-folder file: one path line ending in CRLF, which leads the engine to the
            // company list under D:\ADAT.
            prefix.write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\n");
            // The second company's folder is lower case and holds only an ACNF2024.DTA; the
            // expected log gives it no year line, and no folder for it appears in the target.
            prefix.write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"),
                         companyRecord(QStringLiteral("Árvíz Kft"), QStringLiteral("CEG1"))
                             + companyRecord(QStringLiteral("Béta Bt"), QStringLiteral("ceg2")));
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2024.DTA"), QByteArray(10, 'c'));
            // Stored in another letter case than the recipe names it.
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\acnf2024.dta"), QByteArray(100, 'a'));
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ERTEKCSK.DTA"), QByteArray(50, 'e'));
            // Entries 5 and 12, which match the numbers in the DP05 and DC12 file names written
            // below.
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\PENZLIST2024.DTA"), penzList({5, 12}));
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\DP052024.DTA"), QByteArray(20, 'p'));
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\DC122024.DTA"), QByteArray(30, 'd'));
            prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2025.DTA"), QByteArray(10, 'c'));
            prefix.write(QStringLiteral("D:\\ADAT\\ceg2\\ACNF2024.DTA"), QByteArray(7, 'x'));
            test::change(engine, [&](backup::RunSettings& s) { s.startYear = 2024; });
            // saveLog writes its file into this folder, as savedLogIsCp1250WithCrLf reads it back
            // from there.
            engine.values.ProgramFolder = fs.pathTextOf(prefix.programHost());
            // The target ends in a backslash, and only one program row is ticked.
            test::change(engine, [&](backup::RunSettings& s) {
                s.target = QStringLiteral("D:\\MENTES\\");
                s.ticked[int(Row::LedraWin)] = true;
            });
        }
        QString backupOf(const QString& name) const
        {
            // The engine joins the target's trailing backslash with another separator; the tests
            // read the copies through this exact spelling.
            return QStringLiteral("D:\\MENTES\\\\LEDRAWIN\\CEG1\\") + name;
        }
    };

private Q_SLOTS:
    void analysisAndBackupLog()
    {
        Office o;
        o.engine.AnalizisGombClick();
        // The 510 bytes are the 2024 files (10+100+50+240+20+30) plus, for 2025, CONF2025's 10 and
        // the fixed 50-byte file again. The empty list created for 2025 adds nothing.
        const QStringList expected = {
            QStringLiteral("LEDRAWIN elemzése"),
            QStringLiteral("---------------------"),
            QStringLiteral("Árvíz Kft"),
            QStringLiteral("( 2024 2025 év OK)"),
            QStringLiteral("Béta Bt"),
            QStringLiteral("Össz. 192 file, 510 byte"),
            QString(),
            QStringLiteral("---------------------"),
            QStringLiteral("Az analízis befejeződött"),
        };
        QCOMPARE(o.ui.log, expected);
        // The analysis created the missing numbered-entry list in the source,
        // and nothing in the target.
        QVERIFY(QFile::exists(o.prefix.host(QStringLiteral("D:\\ADAT\\CEG1\\PENZLIST2025.DTA"))));
        // The analysis writes nothing under the target.
        QVERIFY(!QFile::exists(o.prefix.host(QStringLiteral("D:\\MENTES"))));

        o.engine.MentesGombClick();
        // The backup log matches the analysis log except for its first and last lines.
        QStringList backupLog = expected;
        backupLog[0] = QStringLiteral("LEDRAWIN mentése");
        backupLog.last() = QStringLiteral("A mentés befejeződött");
        QCOMPARE(o.ui.log, backupLog);
        // The fixed file, met again in 2025 after its 2024 copy, is not asked
        // about: the run has just written it from the same source.
        QCOMPARE(o.ui.overwriteAsked, QStringList());
        // The doubled backslash of the target is one separator; the copy keeps
        // the name the recipe gives, not the source's spelling.
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(100, 'a'));
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("DC122024.DTA"))), QByteArray(30, 'd'));
        QVERIFY(QFile::exists(o.prefix.host(o.backupOf(QStringLiteral("PENZLIST2025.DTA")))));
        QVERIFY(!QFile::exists(o.prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\ceg2"))));
    }

    void overwriteAnswers()
    {
        Office o;
        o.engine.MentesGombClick();
        // Changing both sources after the first backup makes them differ from their copies, so the
        // second run has to ask.
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"), QByteArray(100, 'N'));
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2024.DTA"), QByteArray(10, 'N'));
        // "Ne írja felül" keeps the file and asks again; "Írja felül" copies
        // this one and asks again; "Mindet írja felül" ends the questions.
        o.ui.overwriteAsked.clear();
        // Answers are used in the order the questions come, which is why exactly three questions
        // are expected.
        o.ui.overwriteAnswers = {0, 1, 3};
        o.engine.MentesGombClick();
        QCOMPARE(o.ui.overwriteAsked.size(), 3);
        QCOMPARE(o.ui.overwriteAsked.at(0), o.backupOf(QStringLiteral("ACNF2024.DTA")));
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(100, 'a'));
        // The last answer stays in OverwriteMode after the run.
        QCOMPARE(o.engine.values.OverwriteMode, 3);
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("CONF2024.DTA"))), QByteArray(10, 'N'));

        // A new run asks again.
        o.ui.overwriteAsked.clear();
        o.ui.defaultOverwrite = 0;
        o.engine.MentesGombClick();
        // Even after a run that ended with mode 3, a new run raises questions again.
        QVERIFY(!o.ui.overwriteAsked.isEmpty());
    }

    void emptySourceNeverOverwrites()
    {
        Office o;
        o.engine.MentesGombClick();
        // The list created by the analysis pass is empty: under "Mindet írja
        // felül" an existing empty copy is neither asked about nor replaced.
        const QString copy = o.prefix.host(o.backupOf(QStringLiteral("PENZLIST2025.DTA")));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        // 3 is the "Mindet írja felül" answer, yet an empty source still must not replace an
        // existing copy.
        o.ui.defaultOverwrite = 3;
        o.engine.MentesGombClick();
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("PENZLIST2025.DTA"))), QByteArray("keep"));
    }

    void newerByCalendarDay()
    {
        Office o;
        o.engine.MentesGombClick();
        const QString src = o.prefix.host(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"));
        const QString dst = o.prefix.host(o.backupOf(QStringLiteral("ACNF2024.DTA")));
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"), QByteArray(100, 'N'));
        auto setTime = [](const QString& host, const QDateTime& t) {
            QFile f(host);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
        };
        // A fixed 9:00 start keeps the one-hour step within the same calendar day.
        const QDateTime today(QDate::currentDate(), QTime(9, 0));
        o.ui.overwriteAsked.clear();
        // Same day, a later hour: not copied.
        setTime(dst, today);
        setTime(src, today.addSecs(3600));
        // With answer 2 the question is still recorded, but the copy is made only when the
        // source's calendar day is later than the copy's.
        o.ui.defaultOverwrite = 2;
        o.engine.MentesGombClick();
        QCOMPARE(o.ui.overwriteAsked.size(), 1);
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(100, 'a'));
        // The source changed on a later day: copied.
        setTime(dst, today.addDays(-7));
        setTime(src, today.addDays(-1));
        o.engine.MentesGombClick();
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(100, 'N'));
    }

    void failedCopyKeepsPreviousBackup()
    {
#ifndef Q_OS_UNIX
        QSKIP("the disk is filled through a file-size limit, which Windows lacks");
#else
        Office o;
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"), QByteArray(4000, 'a'));
        o.engine.MentesGombClick();
        // The new source is 200000 bytes, twice the 100000-byte limit set below, so its copy
        // cannot finish.
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"), QByteArray(200000, 'N'));

        // With SIGXFSZ ignored, going past the file-size limit makes the write fail instead of
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 100000;
        // The limit covers every file the process writes; the catch below expects the engine to
        // report it as ErrDiskFull.
        setrlimit(RLIMIT_FSIZE, &small);
        o.ui.defaultOverwrite = 3;
        bool stopped = false;
        try {
            o.engine.MentesGombClick();
        } catch (const IoError& e) {
            stopped = true;
            QCOMPARE(e.code(), int(ErrDiskFull));
        }
        // The limit is restored before the checks, since a failing QVERIFY or QCOMPARE returns
        // from the test at once.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(stopped);
        // The earlier copy is unchanged, so the new one was written elsewhere first, and the
        // *.vxtmp check below shows that partial file was removed.
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(4000, 'a'));
        const QDir folder(o.prefix.host(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1")));
        QVERIFY(folder.entryList({QStringLiteral("*.vxtmp")}, QDir::Files).isEmpty());
#endif
    }

    void badListsStopOrSkip()
    {
        Office o;
        // A read-only numbered-entry list skips its group instead of waiting.
        const QString list = o.prefix.host(QStringLiteral("D:\\ADAT\\CEG1\\PENZLIST2024.DTA"));
        // Dropping the owner's write right makes the list read-only.
        QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // The read-only list counts as missing, and so do the numbered files it names: 510 − 240 −
        // 20 − 30 = 220 bytes.
        o.engine.AnalizisGombClick();
        // It counts as missing for the copy too: 0 bytes, no numbered files.
        QVERIFY(o.ui.log.contains(QStringLiteral("Össz. 192 file, 220 byte")));

        // A list that is not a whole number of records stops the run.
        QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // 130 bytes is one 120-byte record plus 10, not a whole number of records, so the analysis
        // throws IoError.
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\PENZLIST2024.DTA"), QByteArray(130, '\1'));
        QVERIFY_THROWS_EXCEPTION(IoError, o.engine.AnalizisGombClick());
    }

    void companyFolderCannotClimbOut()
    {
        Office o;
        // The company list is replaced by one company whose folder climbs out with "..".
        o.prefix.write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"),
                       companyRecord(QStringLiteral("Rossz"), QStringLiteral("..\\..\\C:")));
        o.engine.MentesGombClick();
        QCOMPARE(o.ui.log.at(2), QStringLiteral("Rossz"));
        // Refused, and the log says why.
        QCOMPARE(o.ui.log.at(3),
                 QStringLiteral("Kihagyva: a cég mappájának nevében \"..\" áll (..\\..\\C:), "
                                "ez kivezetne a munkamappából."));
        // The refused company adds nothing, so the totals are zero.
        QCOMPARE(o.ui.log.at(4), QStringLiteral("Össz. 0 file, 0 byte"));
    }

    void leftoverTempsOfTheTargetRemoved()
    {
        Office o;
        // A temporary that a killed copy left inside the target.
        const QString killed = o.prefix.write(
            QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2024.DTA.999-3.vxtmp"), "half a copy");
        // A temporary of another program folder under the target, without the number pair in its
        // name: it goes too.
        const QString oldStyle = o.prefix.write(
            QStringLiteral("D:\\MENTES\\TallixWIN\\X\\A.DTA.vxtmp"), "older half");
        // Not the target's: another backup folder beside it.
        const QString elsewhere =
            o.prefix.write(QStringLiteral("D:\\MASIK\\LEDRAWIN\\A.DTA.1-1.vxtmp"), "x");
        // runBackup clears temporaries under the target only, then backs up as usual.
        QCOMPARE(o.engine.runBackup(), BackupEngine::BackupResult::Done);
        QVERIFY(!QFile::exists(killed));
        QVERIFY(!QFile::exists(oldStyle));
        QVERIFY(QFile::exists(elsewhere));
        QCOMPARE(o.prefix.read(o.backupOf(QStringLiteral("ACNF2024.DTA"))), QByteArray(100, 'a'));
    }

    void heldTargetRefusesBackup()
    {
        Office o;
        o.prefix.write(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2024.DTA.999-3.vxtmp"), "x");
        // A second holder of the target's lock, taken before the run, as another backup would hold
        // it.
        hostio::FolderLock other;
        bool busy = false;
        QVERIFY(o.fs.lockFolder(QStringLiteral("D:\\MENTES"), other, &busy));
        // While the folder is held the run returns Busy and shows one message.
        QCOMPARE(o.engine.runBackup(), BackupEngine::BackupResult::Busy);
        QCOMPARE(o.ui.messages.size(), 1);
        QVERIFY(o.ui.messages.first().contains(QStringLiteral("éppen egy másik mentés")));
        // Nothing written, nothing cleaned: the holder's files are its own.
        QVERIFY(o.ui.log.isEmpty());
        QVERIFY(!QFile::exists(o.prefix.host(o.backupOf(QStringLiteral("ACNF2024.DTA")))));
        QCOMPARE(o.prefix.read(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2024.DTA.999-3.vxtmp")),
                 QByteArray("x"));
    }

    void noBoxTicked()
    {
        Office o;
        // An empty ticked list clears every row.
        test::change(o.engine, [&](backup::RunSettings& s) { s.ticked = {}; });
        o.engine.AnalizisGombClick();
        // With no program ticked, only the rule and the closing line reach the log.
        QCOMPARE(o.ui.log, QStringList({QStringLiteral("---------------------"),
                                        QStringLiteral("Az analízis befejeződött")}));
        // The log stays as it was; a message says why there was nothing.
        QCOMPARE(o.ui.messages,
                 QStringList{u"Nincs mit felmérni: egyetlen program sincs bejelölve."_qs});
    }

    void savedLogIsCp1250WithCrLf()
    {
        Office o;
        o.engine.AnalizisGombClick();
        o.engine.saveLog(o.ui.log);
        QFile f(o.prefix.programHost() + QStringLiteral("/vxnaplo.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The bytes are checked raw: the accented letters must be single CP1250 bytes, and every
        // line must end in CRLF.
        QVERIFY(bytes.startsWith("LEDRAWIN elemz\xE9se\r\n---------------------\r\n"));
        QVERIFY(bytes.endsWith("Az anal\xEDzis befejez\xF5""d\xF6tt\r\n"));
    }
};

// QTEST_GUILESS_MAIN is enough here, since the engine is driven with no widgets.
QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
