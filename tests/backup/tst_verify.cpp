/*
 * Tests the verify step of BackupEngine. Each test backs up a one-company office onto a temporary
 * D: drive and then alters the backup folder, its checksum list vxmanifest.xxh, or the source. It
 * then reads the VerifyResult and the lines the recording UI logged. The last test checks the list
 * with the xxhsum tool alone.
 */
#include "backup/engine/BackupEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/RecordFile.h"
#include "tests/support/OneCompanyOffice.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vx;
using namespace vx::backup;

// Reading a backup back against its checksum list.
class TestVerify : public QObject
{
    Q_OBJECT

    struct Office : test::OneCompanyOffice
    {
        explicit Office(const QString& target = u"D:\\MENTES\\20250101\\"_qs)
            : OneCompanyOffice(5000, target)
        {
        }
        // Path of one of the company's files inside the backup, under the target's LEDRAWIN\CEG1
        // folder.
        QString inBackup(const QString& name) const
        {
            return engine.target() + u"LEDRAWIN\\CEG1\\"_qs + name;
        }
    };

private Q_SLOTS:
    void damage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("whole") << u"none"_qs << QString();
        QTest::newRow("flipped byte") << u"flip"_qs << u"Megváltozott: "_qs;
        QTest::newRow("truncated") << u"truncate"_qs << u"Megváltozott: "_qs;
        QTest::newRow("missing") << u"remove"_qs << u"Hiányzik: "_qs;
        QTest::newRow("extra") << u"extra"_qs << u"Nincs a listában: "_qs;
    }

    void damage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        Office o;
        o.engine.runBackup();
        // For extra, the bytes of ERTEKCSK.DTA go under a name the list lacks; every other kind
        // alters ERTEKCSK.DTA itself.
        const QString name = kind == u"extra"_qs ? u"IDEGEN.DTA"_qs : u"ERTEKCSK.DTA"_qs;
        const QString host = o.prefix.host(o.inBackup(name));
        QByteArray bytes = o.prefix.read(o.inBackup(u"ERTEKCSK.DTA"_qs));
        // Flipping the low bit of byte 2500 keeps the size the same, so only the checksum can
        // tell.
        if (kind == u"flip"_qs)
            bytes[2500] = char(bytes[2500] ^ 1);
        else if (kind == u"truncate"_qs)
            bytes.chop(1);
        if (kind == u"remove"_qs) {
            QVERIFY(QFile::remove(host));
        } else if (kind != u"none"_qs) {
            // Written in place, as a failing disk or another program would.
            QFile f(host);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }

        const VerifyResult r = o.engine.runVerify();
        QVERIFY(r.listFound);
        QCOMPARE(r.allWhole(), kind == u"none"_qs);
        // Every listed file is counted exactly once, as whole, changed or missing.
        QCOMPARE(r.files, r.whole + r.changed + r.missing);
        // Problem lines end with the file's D: path, so this filter picks them out; exactly one is
        // expected, with the row's prefix.
        const QStringList problems = o.ui.log.filter(u": D:\\"_qs);
        if (line.isEmpty()) {
            QCOMPARE(problems, QStringList());
            QCOMPARE(o.ui.log.last(), u"Az ellenőrzés befejeződött: a mentés ép"_qs);
        } else {
            QCOMPARE(problems, QStringList{line + o.inBackup(name)});
            QCOMPARE(o.ui.log.last(), u"Az ellenőrzés befejeződött: a mentés HIBÁS"_qs);
        }
    }

    // A folder from an earlier version has no list: nothing to check, no error.
    void noListNothingToVerify()
    {
        Office o;
        o.engine.runBackup();
        QVERIFY(QFile::remove(o.prefix.host(u"D:\\MENTES\\20250101\\vxmanifest.xxh"_qs)));
        const VerifyResult r = o.engine.runVerify();
        QVERIFY(!r.listFound);
        QVERIFY(r.allWhole());
        QVERIFY(o.ui.log.join(u'\n').contains(u"nincs mit ellenőrizni"_qs));
        QVERIFY(o.ui.messages.isEmpty());
    }

    // A list names files inside its folder only: a line that climbs out is
    // not followed.
    void listStaysInsideItsFolder()
    {
        Office o;
        o.engine.runBackup();
        const QString list = o.prefix.host(u"D:\\MENTES\\20250101\\vxmanifest.xxh"_qs);
        QFile f(list);
        QVERIFY(f.open(QIODevice::Append));
        // Appends a relative line that climbs two levels and an absolute one; neither is followed,
        // so the result stays whole and no log line names ADAT.
        f.write("#= 100 - D:\\ADAT\\CEG1\\ACNF2024.DTA\n"
                "0123456789abcdef0123456789abcdef  ../../ADAT/CEG1/ACNF2024.DTA\n"
                "0123456789abcdef0123456789abcdef  /etc/passwd\n");
        f.close();
        const VerifyResult r = o.engine.runVerify();
        QVERIFY(r.allWhole());
        QVERIFY(o.ui.log.filter(u"ADAT"_qs).isEmpty());
    }

    // Files a later run into the same folder keeps stay listed: those of a
    // list by the run that wrote them, those of an earlier version by what
    // they hold.
    void keptFilesStayListed()
    {
        Office o(u"D:\\MENTES\\"_qs);
        o.engine.runBackup();
        o.ui.defaultOverwrite = 2; // "A régebbieket írja felül": all kept
        o.engine.runBackup();
        QVERIFY(o.engine.runVerify().allWhole());

        // Without a list, the next run must list the files it keeps by their content, so verify
        // still finds more than three files and all of them whole.
        QVERIFY(QFile::remove(o.prefix.host(u"D:\\MENTES\\vxmanifest.xxh"_qs)));
        o.engine.runBackup();
        const VerifyResult r = o.engine.runVerify();
        QVERIFY(r.allWhole());
        QVERIFY(r.files > 3);
    }

    void againstSource()
    {
        Office o;
        o.engine.runBackup();
        o.prefix.write(u"D:\\ADAT\\CEG1\\ACNF2024.DTA"_qs, QByteArray(101, 'x'));
        QVERIFY(QFile::remove(o.prefix.host(u"D:\\ADAT\\CEG1\\CONF2024.DTA"_qs)));
        // Passing true also compares the source with the list: the 101-byte rewrite counts as
        // changed and the deleted file as gone, while the backup stays whole.
        const VerifyResult r = o.engine.runVerify(true);
        QVERIFY(r.allWhole()); // the backup itself is whole
        QCOMPARE(r.sourceChanged, 1);
        QCOMPARE(r.sourceGone, 1);
        QVERIFY(o.ui.log.contains(
            u"A mentés óta megváltozott a forrásban: D:\\ADAT\\CEG1\\ACNF2024.DTA"_qs));
        QVERIFY(
            o.ui.log.contains(u"A mentés óta eltűnt a forrásból: D:\\ADAT\\CEG1\\CONF2024.DTA"_qs));
    }

    // The list is checked by the standard tool, from the backup's folder.
    void checkedWithoutTheProgram()
    {
        const QString xxhsum = QStandardPaths::findExecutable(u"xxhsum"_qs);
        if (xxhsum.isEmpty())
            QSKIP("xxhsum is not installed");
        Office o;
        o.engine.runBackup();
        auto check = [&] {
            QProcess p;
            p.setWorkingDirectory(o.prefix.host(u"D:\\MENTES\\20250101"_qs));
            p.start(xxhsum, {u"-c"_qs, u"vxmanifest.xxh"_qs});
            // Gives -1 when xxhsum does not finish within 30 seconds, which fails the comparison.
            return p.waitForFinished(30000) ? p.exitCode() : -1;
        };
        QCOMPARE(check(), 0);
        QFile f(o.prefix.host(o.inBackup(u"ACNF2024.DTA"_qs)));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // ReadWrite does not truncate, so only the first byte is replaced and the size stays;
        // xxhsum -c then exits with 1.
        f.write("b");
        f.close();
        QCOMPARE(check(), 1);
    }
};

QTEST_GUILESS_MAIN(TestVerify)
#include "tst_verify.moc"
