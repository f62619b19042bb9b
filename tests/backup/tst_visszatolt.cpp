/*
 * Tests the restore dialog TVisszatoltForm on a BackupEngine over a temporary drive map. Message
 * boxes run in test mode, so questions are recorded and answered in advance. Tool builds the
 * engine and form and lays out offices. damagedLedraOffice backs up a LEDRA2001 company and then
 * rewrites one of its files, so a restore shows as that file reading "good" again. Tests drive the
 * form through its combo boxes and buttons, then check the program and year lists, the messages,
 * the column alignment in a grab of the window, and restoring from a folder other than the target.
 */
#include "backup/engine/BackupEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "widgets/MsgBox.h"
#include "widgets/RowHeight.h"
#include "common/RecordFile.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/ComboText.h"
#include "tests/support/TempPrefix.h"
#include "backup/ui/VisszaToltFormUnit.h"

#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

// Texts of the combo box's items in order, so whole lists can be compared at once.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Builds one 248-byte company record with the rest zero: the name at offset 4 in 36 bytes,
// converted to CP1250 and then to DOS bytes; the folder at offset 41 in 64 bytes; and a tax number
// at offset 143 in 13 bytes.
QByteArray ledraRecord(const QString& name, const QString& folder)
{
    QByteArray rec(248, '\0');
    record::putShortText(rec, 4, 36, windowsToDosBytes(toCp1250(name)));
    record::putShortText(rec, 41, 64, toCp1250(folder));
    record::putShortText(rec, 143, 13, "11111111-1-11");
    return rec;
}

// The first column, from the left of the region, that holds ink: a pixel
// unlike the region's right end, which is background. From `from` on.
int firstInk(const QImage& image, const QRect& region, int from)
{
    // Column right() - 1 is the background reference, so the scan stops before it; -1 means no ink
    // was found.
    for (int x = from; x < region.right(); ++x)
        for (int y = region.top(); y <= region.bottom(); ++y)
            if (image.pixel(x, y) != image.pixel(region.right() - 1, y))
                return x;
    return -1;
}

// First column from `from` on whose every pixel matches the background column; it steps past the
// check box to the gap before the text. Returns -1 when every column holds ink.
int firstBlank(const QImage& image, const QRect& region, int from)
{
    for (int x = from; x < region.right(); ++x) {
        bool blank = true;
        for (int y = region.top(); y <= region.bottom() && blank; ++y)
            blank = image.pixel(x, y) == image.pixel(region.right() - 1, y);
        if (blank)
            return x;
    }
    return -1;
}

// Declaration order matters: fs takes prefix's drive map, engine takes fs and ui, and form takes
// the engine.
struct Tool
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    test::RecordingUi ui;
    BackupEngine engine{fs, ui};
    TVisszatoltForm form{engine};

    Tool()
    {
        // Message boxes are recorded, not shown; the recording belongs to MsgBox as a whole, so
        // what an earlier Tool left is cleared here.
        MsgBox::setTestMode(true);
        MsgBox::clearRecorded();
        engine.values.ProgramFolder = fs.pathTextOf(prefix.programHost());
        test::change(engine, [&](backup::RunSettings& s) {
            s.target = QStringLiteral("D:\\MENTES\\");
        });
    }
    // A LEDRA2001 office with one company, backed up, then damaged.
    void damagedLedraOffice()
    {
        // MUNKADIR.TXT names the data folder that holds CEGEK.DTA and the company folders.
        prefix.write(QStringLiteral("C:\\LEDRA2001\\MUNKADIR.TXT"), "D:\\LEDRA\r\n");
        prefix.write(QStringLiteral("D:\\LEDRA\\CEGEK.DTA"),
                     ledraRecord(QStringLiteral("Árvíz Kft"), QStringLiteral("ARVIZ")));
        prefix.write(QStringLiteral("D:\\LEDRA\\ARVIZ\\VERZ2019.DTA"), "v");
        prefix.write(QStringLiteral("D:\\LEDRA\\ARVIZ\\KONY2019.DTA"), "good");
        // The LEDRA2001 row is ticked so the backup takes this office; KONY2019.DTA is then
        // rewritten, so a restore is seen by its content.
        test::change(engine, [&](backup::RunSettings& s) { s.ticked[int(Row::Ledra2001)] = true; });
        engine.MentesGombClick();
        prefix.write(QStringLiteral("D:\\LEDRA\\ARVIZ\\KONY2019.DTA"), "bad");
    }
    // SOLVA2001 with one company that has data for 2019.
    void solvaOffice()
    {
        prefix.write(QStringLiteral("C:\\SOLVA2001\\MUNKADIR.TXT"), "D:\\SOLVA\r\n");
        // Same record layout with one zero byte appended; slot 2 gets a company, but no backup is
        // made.
        QByteArray rec = ledraRecord(QStringLiteral("Egy Bt"), QStringLiteral("EGY"));
        rec.append('\0');
        prefix.write(QStringLiteral("D:\\SOLVA\\CEGEK.DTA"), rec);
        prefix.write(QStringLiteral("D:\\SOLVA\\EGY\\VERZ2019.DTA"), "v");
        engine.slots[2].companies = 1;
    }
    QByteArray kony() const
    {
        return prefix.read(QStringLiteral("D:\\LEDRA\\ARVIZ\\KONY2019.DTA"));
    }
    void choose(const QString& entry)
    {
        // Selects the entry by its text, then presses Return on the combo box.
        form.CBprogramValaszto->setCurrentIndex(form.CBprogramValaszto->findText(entry));
        QTest::keyClick(form.CBprogramValaszto, Qt::Key_Return);
    }
};

} // namespace

class TestVisszatolt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls()
    {
        Tool t;
        QCOMPARE(t.form.windowTitle(), QStringLiteral("Visszatöltés"));
        const auto* label = t.form.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Cég neve             Adószám       Könyvtár"));
        QVERIFY(QFontInfo(label->font()).fixedPitch());
        QVERIFY(QFontInfo(t.form.findChild<QListWidget*>(QStringLiteral("Lista"))->font())
                    .fixedPitch());
        for (const char* name : {"MindetGomb", "EgysemGomb", "VisszatoltesGomb", "BezarasGomb"})
            QVERIFY2(t.form.findChild<QPushButton*>(QString::fromLatin1(name)), name);
        // Before the form is shown, the program box holds only this one entry.
        QCOMPARE(items(t.form.CBprogramValaszto),
                 QStringList{QStringLiteral("A rendszer tölti fel")});
    }

    // Each slot with companies adds its program's entry after the prompt. Slots 7 and 8 together
    // give one PAYRIXWIN entry, slots 12 and 25 give none, and entries keep a fixed order whatever
    // order the slots come in.
    void programList_data()
    {
        QTest::addColumn<QList<int>>("slotsWithCompanies");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing installed") << QList<int>{} << QStringList{u"Kérem válasszon!"_qs};
        QTest::newRow("PayrixWIN once for both lists")
            << QList<int>{7, 8} << QStringList{u"Kérem válasszon!"_qs, u"PAYRIXWIN program"_qs};
        QTest::newRow("PayrixWIN from 2011 only")
            << QList<int>{8} << QStringList{u"Kérem válasszon!"_qs, u"PAYRIXWIN program"_qs};
        QTest::newRow("yearly lists do not count")
            << QList<int>{12, 25} << QStringList{u"Kérem válasszon!"_qs};
        QTest::newRow("all, in order")
            << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}
            << QStringList{
                   u"Kérem válasszon!"_qs,  u"LEDRA2001 program"_qs, u"SOLVA2001 program"_qs,
                   u"FIXORA program"_qs,    u"LEDRAWIN program"_qs,  u"TALLIXWIN program"_qs,
                   u"ROVANAWIN program"_qs, u"PAYRIXWIN program"_qs, u"SOLVAWIN program"_qs};
    }
    void programList()
    {
        QFETCH(QList<int>, slotsWithCompanies);
        QFETCH(QStringList, entries);
        Tool t;
        for (int slot : slotsWithCompanies)
            t.engine.slots[slot].companies = 3;
        t.form.show();
        QCOMPARE(items(t.form.CBprogramValaszto), entries);
        QCOMPARE(t.form.CBprogramValaszto->currentIndex(), 0);
        // The prompt and 25 more items, the last of which is 2025.
        QCOMPARE(t.form.EvLista->count(), 26);
        QCOMPARE(t.form.EvLista->currentText(), u"Válasszon!"_qs);
        QCOMPARE(t.form.EvLista->itemText(25), u"2025"_qs);
        t.form.hide();
    }

    void listingAndConfirmation()
    {
        Tool t;
        t.damagedLedraOffice();
        t.engine.slots[4].companies = 1;
        t.form.show();
        t.choose(u"LEDRA2001 program"_qs);
        QCOMPARE(t.form.Lista->count(), 1);
        // Name, tax number and folder are each padded to the width of their heads in Label1, so
        // the fixed-pitch columns line up.
        QCOMPARE(t.form.Lista->item(0)->text(), u"Árvíz Kft            11111111-1-11 ARVIZ   "_qs);
        // Accented capitals are not cut off at the top of the row.
        QVERIFY(t.form.Lista->visualItemRect(t.form.Lista->item(0)).height()
                >= fullRowHeight(t.form.Lista->font()));
        QCOMPARE(items(t.form.EvLista), QStringList{u"Válasszon!"_qs});

        // Another sibling's entry leaves the lists as they are.
        t.choose(u"LEDRAWIN program"_qs);
        QCOMPARE(t.form.Lista->count(), 1);
        t.choose(u"LEDRA2001 program"_qs);

        // Mindet ticks every company; the No answer that follows must leave the file and the form
        // as they were.
        QTest::mouseClick(t.form.MindetGomb, Qt::LeftButton);
        QCOMPARE(t.form.Lista->item(0)->checkState(), Qt::Checked);
        const QString question = u"Egészen biztosan visszatölthetem? Nem visszavonható!"_qs;
        MsgBox::setNextAnswer(false);
        QTest::mouseClick(t.form.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts(), QStringList{question});
        // Enter alone must not start a step that cannot be undone.
        QCOMPARE(MsgBox::recordedDefaults(), QList{MsgBox::Default::No});
        QCOMPARE(t.kony(), QByteArray("bad"));
        QVERIFY(t.form.isVisible());

        // Nothing ticked: the question still comes; nothing is restored, and
        // the closing message says why.
        MsgBox::clearRecorded();
        QTest::mouseClick(t.form.EgysemGomb, Qt::LeftButton);
        MsgBox::setNextAnswer(true);
        QTest::mouseClick(t.form.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts().first(), question);
        QCOMPARE(MsgBox::recordedTexts().at(1),
                 u"Nem került vissza egy fájl sem: nincs bejelölt cég. Jelölje be a listában a "
                 "visszatöltendő cégeket."_qs);
        QCOMPARE(t.kony(), QByteArray("bad"));

        // Ticked and answered Yes: KONY2019.DTA holds its backed-up content again, and the closing
        // message mentions VISSZATOLTES_ELOTT.
        MsgBox::clearRecorded();
        QTest::mouseClick(t.form.MindetGomb, Qt::LeftButton);
        MsgBox::setNextAnswer(true);
        QTest::mouseClick(t.form.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(t.kony(), QByteArray("good"));
        QCOMPARE(MsgBox::recordedTexts().size(), 2);
        QVERIFY(MsgBox::recordedTexts().at(1).contains(u"VISSZATOLTES_ELOTT"_qs));

        // Answered Yes for a sibling without a restore: nothing happens, and
        // the dialog says why.
        MsgBox::clearRecorded();
        // The file is damaged again so that a wrong restore would show; here only the index is
        // set, without Return.
        t.prefix.write(QStringLiteral("D:\\LEDRA\\ARVIZ\\KONY2019.DTA"), "bad");
        t.form.CBprogramValaszto->setCurrentIndex(
            t.form.CBprogramValaszto->findText(u"LEDRAWIN program"_qs));
        MsgBox::setNextAnswer(true);
        QTest::mouseClick(t.form.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(MsgBox::recordedTexts().size(), 2);
        QCOMPARE(MsgBox::recordedTexts().first(), question);
        QVERIFY(MsgBox::recordedTexts().at(1).contains(u"LEDRAWIN adatainak visszatöltését"_qs));
        QCOMPARE(t.kony(), QByteArray("bad"));

        QTest::mouseClick(t.form.BezarasGomb, Qt::LeftButton);
        QVERIFY(!t.form.isVisible());
    }

    // The heads "Cég neve", "Adószám", "Könyvtár" stand over the text of
    // their columns, not over the check boxes.
    void headsOverTheirColumns()
    {
        Tool t;
        t.damagedLedraOffice();
        t.form.resize(700, 400);
        t.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.form));
        t.choose(u"LEDRA2001 program"_qs);
        QCOMPARE(t.form.Lista->count(), 1);
        const QImage image = t.form.grab().toImage();

        const QRect head = t.form.Label1->geometry();
        const int headText = firstInk(image, head, head.left());
        // The item rectangle is in viewport coordinates, so it is mapped to the form, where the
        // grabbed image and Label1's geometry are.
        const QRect line(t.form.Lista->viewport()->mapTo(
                             &t.form, t.form.Lista->visualItemRect(t.form.Lista->item(0)).topLeft()),
                         t.form.Lista->visualItemRect(t.form.Lista->item(0)).size());
        // The first ink on the line is the check box; the first blank column after it is the gap,
        // and the next ink marks the start of the text.
        const int box = firstInk(image, line, line.left());
        const int lineText = firstInk(image, line, firstBlank(image, line, box));
        QVERIFY(headText > 0 && box > 0 && lineText > box);
        const int charWidth = QFontMetrics(t.form.Lista->font()).horizontalAdvance(QLatin1Char('M'));
        // The offset must be under half an M: with an 8-pixel M, head and text may be at most 3
        // pixels apart.
        QVERIFY2(qAbs(headText - lineText) * 2 < charWidth,
                 qPrintable(QStringLiteral("heads at %1, lines at %2").arg(headText).arg(lineText)));
    }

    // "Válasszon!" and "Összes év" show whole in the "Év" box.
    void yearBoxShowsItsItems()
    {
        Tool t;
        t.solvaOffice();
        t.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.form));
        QCOMPARE(t.form.EvLista->currentText(), u"Válasszon!"_qs);
        QVERIFY(test::showsItsTextWhole(t.form.EvLista));
        t.choose(u"SOLVA2001 program"_qs);
        QCOMPARE(t.form.EvLista->currentText(), u"Összes év"_qs);
        QCoreApplication::processEvents(); // the layout follows the new items
        QVERIFY(test::showsItsTextWhole(t.form.EvLista));
    }

    // A folder laid out as a target folder (one restored from the off-site
    // copy) serves as the source until another is chosen.
    void anotherSource()
    {
        Tool t;
        t.damagedLedraOffice();
        // With the backup renamed away, the good file can only come from the chosen folder.
        QVERIFY(QDir().rename(t.prefix.host(u"D:\\MENTES"_qs), t.prefix.host(u"D:\\VISSZA"_qs)));
        QString startedAt;
        // The injected chooser records where it opens and returns D:\VISSZA with no trailing
        // backslash; the edit shows it with one added.
        t.form.setFolderChooser([&](const QString& start) {
            startedAt = start;
            return std::optional<QString>(u"D:\\VISSZA"_qs);
        });
        t.form.show();
        QCOMPARE(t.form.EMentesHelye->text(), u"D:\\MENTES\\"_qs);
        QTest::mouseClick(t.form.TallozasGomb, Qt::LeftButton);
        QCOMPARE(startedAt, u"D:\\MENTES\\"_qs);
        QCOMPARE(t.form.EMentesHelye->text(), u"D:\\VISSZA\\"_qs);
        t.choose(u"LEDRA2001 program"_qs);
        QTest::mouseClick(t.form.MindetGomb, Qt::LeftButton);
        MsgBox::setNextAnswer(true);
        QTest::mouseClick(t.form.VisszatoltesGomb, Qt::LeftButton);
        QCOMPARE(t.kony(), QByteArray("good"));
        // Shown again, it still reads from there; cleared, the target again.
        t.form.hide();
        t.form.show();
        QCOMPARE(t.form.EMentesHelye->text(), u"D:\\VISSZA\\"_qs);
        // An empty source falls back to the target.
        t.form.setSource({});
        QCOMPARE(t.form.EMentesHelye->text(), u"D:\\MENTES\\"_qs);
    }

    // Slot 2 has a company but no data or backup, so choosing SOLVA2001 reports Nem elérhető and
    // leaves only the year prompt.
    void missingList()
    {
        Tool t;
        t.engine.slots[2].companies = 1;
        t.form.show();
        t.choose(u"SOLVA2001 program"_qs);
        QCOMPARE(t.ui.messages, QStringList{u"Nem elérhető"_qs});
        QCOMPARE(t.form.Lista->count(), 0);
        QCOMPARE(items(t.form.EvLista), QStringList{u"Válasszon!"_qs});
    }
};

QTEST_MAIN(TestVisszatolt)
#include "tst_visszatolt.moc"
