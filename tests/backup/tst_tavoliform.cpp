/*
 * Runs the whole off-site round trip as one test on a temporary prefix, each step resting on the
 * one before: the main window, started as by the assistant, finds the repository settings; the
 * remote window creates the repository; a backup of LEDRA2001 is saved and pushed; the data is
 * spoiled and the local day deleted; the repository restores into D:\VISSZA; the restore dialog
 * copies the company's files back from there; and a check finishes. Message boxes are recorded
 * instead of shown, so each step is judged by the recorded texts, the logs and the bytes on the
 * prefix.
 */
#include "backup/ui/BackupWindows.h"
#include "backup/ui/FoformUnit.h"
#include "backup/ui/LogListBox.h"
#include "backup/ui/TavoliFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/LastRun.h"
#include "common/RecordFile.h"
#include "common/update/Offline.h"
#include "tests/support/TempPrefix.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

using namespace vx;
using namespace vx::backup;

// The off-site copy from the windows, against the real restic: the window's
// box pushes each backup, "Távoli tároló" creates, lists, checks and restores,
// and the restore dialog reads from the restored folder.
class TestTavoliForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without restic on the path every test of the class is skipped rather than failed.
        if (QStandardPaths::findExecutable(u"restic"_qs).isEmpty())
            QSKIP("restic is not installed (scripts/deps installs it)");
        MsgBox::setTestMode(true);
        update::setOfflineProbe([] { return true; });
    }

    void fromTheWindows()
    {
        test::TempPrefix prefix;
        // restic's cache lives in the prefix, so that runs do not share or leave a cache.
        qputenv("RESTIC_CACHE_DIR", QFile::encodeName(prefix.root() + u"/cache"_qs));
        FileSystem fs(prefix.driveMap());
        prefix.write(u"C:\\VAULTIX\\restic.jelszo"_qs, "az iroda jelszava\n");
        QDir().mkpath(prefix.host(u"D:\\TAVOLI"_qs));
        fs.setCurrentFolder(u"C:\\VAULTIX"_qs);
        // LEDRA2001 with one company, whose restore the dialog offers.
        QByteArray company(248, '\0');
        record::putShortText(company, 4, 36, windowsToDosBytes(toCp1250(u"Árvíz Kft"_qs)));
        record::putShortText(company, 41, 64, "ARVIZ");
        // MUNKADIR.TXT points LEDRA2001 at D:\LEDRA, where CEGEK.DTA lists the one company.
        prefix.write(u"C:\\LEDRA2001\\MUNKADIR.TXT"_qs, "D:\\LEDRA\r\n");
        prefix.write(u"D:\\LEDRA\\CEGEK.DTA"_qs, company);
        prefix.write(u"D:\\LEDRA\\ARVIZ\\VERZ2019.DTA"_qs, "v");
        prefix.write(u"D:\\LEDRA\\ARVIZ\\KONY2019.DTA"_qs, "good");

        Config config;
        config.offsiteRepository = u"D:\\TAVOLI"_qs;
        config.offsitePasswordFile = u"restic.jelszo"_qs;
        config.offsiteOffice = u"Ablak Iroda"_qs;
        // Orvex FIXUT makes this a start by the assistant.
        BackupWindows windows(fs, config, {u"Vaultix.exe"_qs, u"Orvex"_qs, u"FIXUT"_qs});
        TFoform& f = windows.foform();
        // A fixed day, so that the local backup lands in C:\VAULTIX\20300301, which is deleted
        // later.
        f.setToday(QDate(2030, 3, 1));
        f.show();
        QVERIFY(QTest::qWaitFor([&] { return f.isActivated(); }));
        QVERIFY(f.CBtavoli->isEnabled() && f.CBtavoli->isChecked());

        // Opened before there is a repository: the log says so, no box.
        TTavoliForm& tavoli = windows.tavoliForm();
        MsgBox::clearRecorded();
        tavoli.show();
        // The window fills its log in the background; up to 30 seconds are allowed for restic.
        QTRY_VERIFY_WITH_TIMEOUT(tavoli.Naplo->count() > 0, 30000);
        QVERIFY(tavoli.Naplo->item(0)->text().contains(u"nincs restic tároló"_qs));
        QVERIFY(MsgBox::recordedTexts().isEmpty());
        QTest::mouseClick(tavoli.LetrehozasGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts().size(), 1);
        QVERIFY(MsgBox::recordedTexts().first().startsWith(u"Létrehoztam a távoli tárolót: D:\\TAVOLI"_qs));
        tavoli.hide();

        // Every backup goes on into the repository.
        f.rowBoxes[int(Row::Ledra2001)]->setChecked(true);
        QTest::mouseClick(f.AnalizisGomb, Qt::LeftButton);
        QTest::mouseClick(f.MentesGomb, Qt::LeftButton);
        QStringList log;
        for (int i = 0; i < f.ListBox1->count(); ++i)
            log << f.ListBox1->item(i)->text();
        // The off-site lines must follow the completion line straight away.
        QVERIFY2(log.join(u'\n').contains(u"A mentés befejeződött\nTávoli másolat: D:\\TAVOLI\n"
                                          "Távoli másolat kész: pillanatkép "_qs),
                 qPrintable(log.join(u'\n')));
        const auto last = LastRun::read(fs, u"C:\\VAULTIX"_qs);
        QVERIFY(last && last->ok);
        QCOMPARE(last->offsite, LastRun::Offsite::Ok);

        // The office loses its data and its local backup; the repository
        // brings the backup back into a new folder ...
        prefix.write(u"D:\\LEDRA\\ARVIZ\\KONY2019.DTA"_qs, "bad");
        // With the local day gone only the repository can give the backup back.
        QVERIFY(QDir(prefix.host(u"C:\\VAULTIX\\20300301"_qs)).removeRecursively());
        MsgBox::clearRecorded();
        tavoli.show();
        QTRY_COMPARE_WITH_TIMEOUT(tavoli.Lista->topLevelItemCount(), 1, 30000);
        QCOMPARE(tavoli.Lista->topLevelItem(0)->text(2), u"Ablak Iroda"_qs);
        QCOMPARE(tavoli.Lista->topLevelItem(0)->text(3), u"LEDRA2001"_qs);
        tavoli.ECel->setText(u"D:\\VISSZA"_qs);
        QTest::mouseClick(tavoli.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts().size(), 1);
        QVERIFY2(MsgBox::recordedTexts().first().startsWith(u"A visszatöltés befejeződött"_qs),
                 qPrintable(MsgBox::recordedTexts().first()));
        QCOMPARE(prefix.read(u"D:\\VISSZA\\LEDRA2001\\ARVIZ\\KONY2019.DTA"_qs), QByteArray("good"));

        // ... from where the restore dialog takes the company's data back.
        TVisszatoltForm& restore = windows.visszatoltForm();
        restore.show();
        QCOMPARE(restore.EMentesHelye->text(), u"D:\\VISSZA\\"_qs);
        restore.CBprogramValaszto->setCurrentIndex(restore.CBprogramValaszto->findText(u"LEDRA2001 program"_qs));
        QTest::keyClick(restore.CBprogramValaszto, Qt::Key_Return);
        QCOMPARE(restore.Lista->count(), 1);
        QTest::mouseClick(restore.MindetGomb, Qt::LeftButton);
        // Answers yes to the confirmation the restore asks for.
        MsgBox::setNextAnswer(true);
        QTest::mouseClick(restore.VisszatoltesGomb, Qt::LeftButton);
        // The "bad" bytes are replaced by the saved "good" ones.
        QCOMPARE(prefix.read(u"D:\\LEDRA\\ARVIZ\\KONY2019.DTA"_qs), QByteArray("good"));
        restore.hide();

        MsgBox::clearRecorded();
        QTest::mouseClick(tavoli.EllenorzesGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts(), QStringList{u"A távoli tároló ellenőrzése rendben: nem talált hibát."_qs});
        tavoli.hide();
    }
};

QTEST_MAIN(TestTavoliForm)
#include "tst_tavoliform.moc"
