/*
 * Checks which dated backup folders the retention rules keep, how the three count settings are
 * parsed, how a day-named target folder is recognised, and how the pruner removes old backups.
 * decide gets plain dates, and its keep verdicts are compared with expected folder names. The
 * pruning tests build fake backups in a temporary prefix with backupFolder. The prefix's drive map
 * lets a FileSystem see paths such as D:\MENTES as host folders. Each test compares the tree
 * before and after a Pruner run, and checks the log lines passed to the run's callback.
 */
#include "backup/engine/Prune.h"
#include "backup/engine/Retention.h"
#include "common/FileSystem.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;
using namespace vx::backup::retention;

namespace {

// Names separated by blanks.
QStringList L(const char* names)
{
    // Qt::SkipEmptyParts drops the pieces that doubled or trailing blanks leave, so an empty
    // argument gives an empty list rather than one empty name.
    return QString::fromUtf8(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QDate day(const QString& yyyymmdd)
{
    // QDate::fromString gives an invalid date when the text names no real day.
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
}

// Every day from first to last, as folder names.
QStringList everyDay(const QString& first, const QString& last)
{
    QStringList out;
    // Both ends are included, so ten consecutive days give ten names; nameOfDate turns each date
    // back into the folder-name form that L(...) lists use.
    for (QDate d = day(first); d <= day(last); d = d.addDays(1))
        out << nameOfDate(d);
    return out;
}

// The backup base in drive notation; TempPrefix maps it and everything under it onto a host
// folder.
const QString kBase = QStringLiteral("D:\\MENTES");
// The removal test writes a list with another first line and expects that folder to stay, so this
// header is part of what marks a folder as a backup to prune.
const QByteArray kManifest = "# Vaultix ellenőrzőlista\nabc  LEDRAWIN/CEG1/A.DTA\n";

// A dated backup as the tool leaves it: files in sibling folders and the
// checksum list last.
void backupFolder(const test::TempPrefix& prefix, const QString& name,
                  const QByteArray& manifest = kManifest)
{
    // The data lies two and three levels below the dated folder, with the checksum list at its
    // top, so removing a backup means removing a whole tree.
    const QString f = kBase + QLatin1Char('\\') + name;
    prefix.write(f + QStringLiteral("\\LEDRAWIN\\CEG1\\A.DTA"), "adat");
    prefix.write(f + QStringLiteral("\\LEDRAWIN\\CEG1\\2025\\B.DTA"), "adat");
    // A null QByteArray writes no checksum list at all, which gives a folder the pruner must skip.
    if (!manifest.isNull())
        prefix.write(f + QStringLiteral("\\vxmanifest.xxh"), manifest);
}

// Every path under a host folder with its content, to see that nothing changed.
QStringList snapshot(const QString& hostFolder)
{
    QStringList out;
    // QDir::System also lists symbolic links, including dangling ones, so a changed link would
    // show up in the comparison.
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // An entry is its path relative to the host folder. A file that can be opened also gets a
        // space and the hex of its bytes, so a change in content shows up as well as a change in
        // structure.
        out << p.mid(hostFolder.size())
                   + (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? u' ' + QString::fromUtf8(f.readAll().toHex()) : QString());
    }
    // QDirIterator promises no order, so the list is sorted to let two snapshots of an unchanged
    // tree compare equal.
    out.sort();
    return out;
}

QStringList folders(const QString& hostFolder)
{
    // Only top-level directories are listed, and links to folders count as directories; a file
    // with a day name is left out and has to be checked with QFile::exists.
    QStringList out = QDir(hostFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

} // namespace

class TestRetention : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the days that have a backup, the daily, weekly and monthly counts, today and
    // the days expected to survive. All counts at 0 keep everything, and a single count at 0 adds
    // nothing.
    void policyKeeps_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("kept");

        const QStringList ten = everyDay(u"20250101"_qs, u"20250110"_qs);
        QTest::newRow("no policy keeps everything") << ten << 0 << 0 << 0 << "20250110" << ten;
        // Daily 3 on ten consecutive days keeps exactly the last three.
        QTest::newRow("daily: the newest days")
            << ten << 3 << 0 << 0 << "20250110" << L("20250108 20250109 20250110");
        // Five daily slots over three backups keep all three: slots go to backups that exist, so
        // the gaps between them use none up.
        QTest::newRow("daily count left: all there is")
            << L("20250101 20250105 20250109") << 5 << 0 << 0 << "20250109"
            << L("20250101 20250105 20250109");
        // 20 January is a Monday: the Sunday before closes the week before.
        QTest::newRow("weekly: Monday to Sunday")
            << everyDay(u"20250101"_qs, u"20250120"_qs) << 0 << 2 << 0 << "20250120"
            << L("20250119 20250120");
        // 30 December 2024 belongs to the first week of 2025.
        QTest::newRow("weekly across the new year")
            << L("20241229 20241230 20250102 20250105") << 0 << 2 << 0
            << "20250105" << L("20241229 20250105");
        // Monthly 2 keeps the last backup of each of the two newest months that have one; the
        // empty month between them is passed over, not counted.
        QTest::newRow("monthly: only months that have a backup count")
            << L("20241115 20241201 20241231 20250210") << 0 << 0 << 2
            << "20250210" << L("20241231 20250210");
        // Three monthly slots but only two months with backups: the spare slot keeps the oldest
        // backup as well, so all three survive.
        QTest::newRow("monthly count left: the oldest stays too")
            << L("20250105 20250120 20250203") << 0 << 0 << 3 << "20250203"
            << L("20250105 20250120 20250203");
        // Daily 7, weekly 4 and monthly 3 on daily backups, today a Wednesday.
        QTest::newRow("daily, weekly and monthly together")
            << everyDay(u"20241201"_qs, u"20250305"_qs) << 7 << 4 << 3 << "20250305"
            << L("20250131 20250216 20250223 20250227 20250228 20250301 20250302 20250303 20250304 20250305");
        // A clock set back: today's backup stays although newer ones exist.
        QTest::newRow("today's stays whatever the policy")
            << everyDay(u"20250101"_qs, u"20250105"_qs) << 1 << 0 << 0 << "20250103"
            << L("20250103 20250105");
    }
    // decide gets the policy in the order daily, weekly, monthly; only verdicts whose keep() is
    // true are collected, and sorting removes any dependence on the order decide returns them in.
    void policyKeeps()
    {
        QFETCH(QStringList, days);
        QFETCH(int, daily);
        QFETCH(int, weekly);
        QFETCH(int, monthly);
        QFETCH(QString, today);
        QFETCH(QStringList, kept);
        QList<QDate> dates;
        for (const QString& d : days)
            dates << day(d);
        QStringList actual;
        for (const Verdict& v : decide({daily, weekly, monthly}, dates, day(today)))
            if (v.keep())
                actual << nameOfDate(v.date);
        actual.sort();
        QCOMPARE(actual, kept);
    }

    // The three text columns are read, in this order, as the daily, weekly and monthly counts, as
    // the comparison in settingsAreRead shows.
    void settingsAreRead_data()
    {
        QTest::addColumn<QString>("napi");
        QTest::addColumn<QString>("heti");
        QTest::addColumn<QString>("havi");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("counts");
        // Empty fields count as 0, which is valid and means that rule is off.
        QTest::newRow("empty") << "" << "" << "" << true << QList<int>{0, 0, 0};
        QTest::newRow("numbers") << "7" << " 4 " << "12" << true << QList<int>{7, 4, 12};
        // A negative count and a non-numeric word are both refused, so these rows expect no
        // counts.
        QTest::newRow("negative") << "-1" << "" << "" << false << QList<int>{};
        QTest::newRow("words") << "" << "hét" << "" << false << QList<int>{};
    }
    void settingsAreRead()
    {
        QFETCH(QString, napi);
        QFETCH(QString, heti);
        QFETCH(QString, havi);
        QFETCH(bool, valid);
        QFETCH(QList<int>, counts);
        QString error;
        // On failure parse returns an empty optional and writes a message into error; the test
        // requires only that the message names the settings section in brackets.
        const auto p = Policy::parse(napi, heti, havi, &error);
        QCOMPARE(p.has_value(), valid);
        if (valid)
            QCOMPARE((QList<int>{p->daily, p->weekly, p->monthly}), counts);
        else
            QVERIFY2(error.contains(u"[Megorzes]"_qs), qPrintable(error));
    }

    void datedFolders_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("base");
        // A trailing backslash after the day is accepted, and the base comes back without one.
        QTest::newRow("dated") << "D:\\MENTES\\20250305\\" << "D:\\MENTES";
        // At a drive root the base keeps its backslash, so it still names the root.
        QTest::newRow("in a root") << "D:\\20250305" << "D:\\";
        // Eight digits are not enough: the day has to exist in the calendar.
        QTest::newRow("no such day") << "D:\\MENTES\\20250230\\" << "";
        QTest::newRow("seven digits") << "D:\\MENTES\\2025030\\" << "";
        QTest::newRow("fixed") << "D:\\MENTES\\" << "";
    }
    void datedFolders()
    {
        QFETCH(QString, target);
        QFETCH(QString, base);
        // value_or turns "no dated base" into an empty string, which is how the rows mark a
        // refusal.
        QCOMPARE(datedBase(target).value_or(QString()), base);
    }

    // Only day-named folders that hold our checksum list ever go; the dry run
    // names the same ones and changes nothing.
    void removesOnlyOurOldBackups()
    {
        test::TempPrefix prefix;
        for (const char* name : {"20250101", "20250102", "20250103"})
            backupFolder(prefix, QString::fromLatin1(name));
        // Has no checksum list, so the run must skip it and log why, even though it is old.
        backupFolder(prefix, u"20241231"_qs, QByteArray()); // an earlier version's
        // A list with another header does not mark the folder as a backup either.
        backupFolder(prefix, u"20241230"_qs, "# valami más\n");
        // A day-shaped name that is no real date never counts as a dated backup.
        backupFolder(prefix, u"20250230"_qs);                // no such day
        backupFolder(prefix, u"REGI"_qs);
        // A file, not a folder, with a day name and list content must not be taken for a backup.
        prefix.write(kBase + u"\\20241229"_qs, kManifest);  // a file, not a folder
        // A link out of a backup: what it points at is not ours.
        const QString outside = prefix.write(u"D:\\KULSO\\fontos.txt"_qs, "marad");
        // A link inside a backup that points outside: removing that backup must delete the link
        // and leave the folder it points at.
        QVERIFY(QFile::link(QFileInfo(outside).path(),
                            prefix.host(kBase + u"\\20250101\\LEDRAWIN\\kulso"_qs)));
        // A day-named link at the top level; the folder listing after the run shows it is left in
        // place.
        QVERIFY(QFile::link(QFileInfo(outside).path(), prefix.host(kBase + u"\\20241228"_qs)));
        const QString baseHost = prefix.host(kBase);
        const QStringList before = snapshot(baseHost);

        FileSystem fs(prefix.driveMap());
        // One daily slot and a today after every backup: of the three genuine backups only the
        // newest survives, so two are to go.
        Pruner pruner(fs, kBase, {1, 0, 0}, QDate(2025, 1, 10));
        QStringList lines;
        // With (true, true) the run changes nothing yet reports two removals and logs kept and
        // skipped folders too; the (false, false) run below deletes and logs only the removals.
        auto out = pruner.run(true, true, [&](const QString& l) { lines << l; });
        QCOMPARE(out.removed, 2);
        // The dry run must leave every path and every byte as it was, links included.
        QCOMPARE(snapshot(baseHost), before);
        QVERIFY(lines.contains(u"Törlendő: D:\\MENTES\\20250101"_qs));
        QVERIFY(lines.contains(u"Megmarad (napi, legújabb): D:\\MENTES\\20250103"_qs));
        QVERIFY(lines.contains(
            u"Kihagyva, nem Vaultix-mentés (nincs benne vxmanifest.xxh): D:\\MENTES\\20241231"_qs));

        lines.clear();
        out = pruner.run(false, false, [&](const QString& l) { lines << l; });
        QCOMPARE(out.removed, 2);
        QCOMPARE(lines, QStringList({u"Törölve: D:\\MENTES\\20250101"_qs,
                                     u"Törölve: D:\\MENTES\\20250102"_qs}));
        // What is left: the link, the foreign, misnamed and non-day folders, and the newest
        // backup.
        QCOMPARE(folders(baseHost), QStringList({u"20241228"_qs, u"20241230"_qs, u"20241231"_qs,
                                                 u"20250103"_qs, u"20250230"_qs, u"REGI"_qs}));
        QVERIFY(QFile::exists(baseHost + u"/20241229"_qs));
        // The file behind both links survives the removal of the backup that linked to it.
        QVERIFY(QFile::exists(outside));
    }

    // A backup typed into an older day's folder is not removed right after it.
    void theRunsOwnFolderStays()
    {
        test::TempPrefix prefix;
        for (const char* name : {"20240101", "20250104", "20250105"})
            backupFolder(prefix, QString::fromLatin1(name));
        FileSystem fs(prefix.driveMap());
        Pruner pruner(fs, kBase, {1, 0, 0}, QDate(2025, 1, 10));
        // keepThisRun marks the oldest folder as the one this run wrote. Daily 1 keeps the newest,
        // this keeps the run's own, and only the middle one goes.
        pruner.keepThisRun(QDate(2024, 1, 1));
        QStringList lines;
        // (false, true) removes and still logs the kept folders, as the expected kept-folder line
        // shows.
        pruner.run(false, true, [&](const QString& l) { lines << l; });
        QCOMPARE(folders(prefix.host(kBase)), L("20240101 20250105"));
        QVERIFY(lines.contains(u"Megmarad (most készült): D:\\MENTES\\20240101"_qs));
    }

    // A run killed while removing leaves "YYYYMMDD.torles": whole, half
    // emptied, or empty. The next run finishes those, and only those that are ours.
    void killedRemovalIsFinished()
    {
        test::TempPrefix prefix;
        // A pending removal that never started: the whole backup is still there under the suffix.
        backupFolder(prefix, u"20250101.torles"_qs);
        backupFolder(prefix, u"20250102.torles"_qs);
        // Half emptied: the data is gone but the checksum list is still there.
        QVERIFY(QDir(prefix.host(kBase + u"\\20250102.torles\\LEDRAWIN"_qs)).removeRecursively());
        // An empty folder with the suffix is finished too, as the count of 3 below shows.
        QVERIFY(QDir().mkpath(prefix.host(kBase + u"\\20250103.torles"_qs)));
        backupFolder(prefix, u"20250104.torles"_qs, QByteArray()); // someone else's
        backupFolder(prefix, u"20250105"_qs);

        FileSystem fs(prefix.driveMap());
        QStringList lines;
        const auto out = Pruner(fs, kBase, {1, 0, 0}, QDate(2025, 1, 10))
                             .run(false, true, [&](const QString& l) { lines << l; });
        // Three removals finished: whole, half emptied and empty. The dated backup is the only
        // real one and fills the single daily slot, so nothing new is removed.
        QCOMPARE(out.finished, 3);
        QCOMPARE(out.removed, 0);
        QCOMPARE(folders(prefix.host(kBase)), QStringList({u"20250104.torles"_qs, u"20250105"_qs}));
        QVERIFY(lines.contains(u"Félbemaradt törlés befejezve: D:\\MENTES\\20250101.torles"_qs));
        QVERIFY(lines.contains(u"Kihagyva, nem Vaultix-mentés: D:\\MENTES\\20250104.torles"_qs));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestRetention)
#include "tst_retention.moc"
