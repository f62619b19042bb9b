/*
 * Drives the backup tool's main window and its dialogs through Qt Test, each test on a fresh
 * temporary prefix where C:\VAULTIX is the program folder and the date is pinned. The Tool helper
 * builds the file system and BackupWindows from a parameter string; start then shows the main form
 * and waits until its start-up sequence reports it is activated. Tests then click or key into
 * named controls, set engine figures directly and call the form's refresh methods, and read back
 * captions, accessible names, palettes, log lines, written files and MsgBox's recorded texts.
 * MsgBox test mode and the offline update probe are set once for the whole case, and the recorded
 * texts are cleared before each test.
 */
#include "backup/ui/BackupWindows.h"
#include "common/CodePage.h"
#include "backup/ui/FModFormUnit.h"
#include "common/FileSystem.h"
#include "common/LastRun.h"
#include "backup/ui/FoformUnit.h"
#include "backup/ui/HelpFormUnit.h"
#include "backup/ui/LogListBox.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "widgets/MsgBox.h"
#include "common/update/Offline.h"
#include "tests/support/TempPrefix.h"
#include "backup/ui/UtvalasztoFormUnit.h"
#include "tests/support/WhenModal.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::backup;

using vx::test::whenModal;

namespace {

// The program folder every Tool makes current, and the folder the tests expect to be restored
// after Esc.
const QString kProg = QStringLiteral("C:\\VAULTIX");
// Pinned date handed to the form; it is why dated targets read as the 20300301 sub-folder.
const QDate kToday(2030, 3, 1);

QString accessibleName(QWidget* w)
{
    // Some widgets may have no accessible interface; the helper then gives an empty name, which
    // the accessibility test counts as unnamed.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// A control that shows or takes a value without a caption of its own: what a
// screen reader can only name through its label or column.
bool needsName(QWidget* w)
{
    // Anything inside a combo box, such as the items of its pop-up list, is named by the combo box
    // itself, so it is left out.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p))
            return false; // the combo box's own pop-up
    // Text labels name themselves and are excluded; only picture labels, or ones whose object name
    // starts with "Image", need a name.
    if (auto* l = qobject_cast<QLabel*>(w))
        return !l->pixmap().isNull() || l->objectName().startsWith(QLatin1String("Image"));
    // Editable or read-only fields, item views, combos, progress bars and plain text views show a
    // value with no caption of their own.
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)
           || qobject_cast<QComboBox*>(w) || qobject_cast<QProgressBar*>(w)
           || qobject_cast<QPlainTextEdit*>(w);
}

// Simulates focus leaving a field without moving real focus, so the form's focus-out handling can
// be driven with a chosen reason.
void leave(QWidget* field, Qt::FocusReason reason = Qt::TabFocusReason)
{
    // The reason matters: the target field ignores ActiveWindowFocusReason but normalises its text
    // on TabFocusReason.
    QFocusEvent out(QEvent::FocusOut, reason);
    // sendEvent delivers synchronously, so the field's reaction is complete before the next check.
    QApplication::sendEvent(field, &out);
}

} // namespace

// Each test slot builds its own Tool, so no window, file or setting carries over from one test to
// the next.
class TestFoform : public QObject
{
    Q_OBJECT

    // A program folder C:\VAULTIX on a fresh prefix and the tool's windows.
    struct Tool
    {
        // Temporary root under which the tool's drive letters are mapped to host folders.
        test::TempPrefix prefix;
        // Declared after prefix so it is built from the prefix's drive map once that exists.
        FileSystem fs{prefix.driveMap()};
        // Empty until create is called, so a test can prepare files first, such as the message
        // wall or a blocking folder.
        std::unique_ptr<BackupWindows> windows;

        // Makes the program folder and D:\MENTES\ALSO on the host, then makes the program folder
        // current for the tool.
        Tool()
        {
            QDir().mkpath(prefix.host(kProg));
            // D:\MENTES with its one sub-folder ALSO is what the folder chooser tests open and
            // choose.
            QDir().mkpath(prefix.host(QStringLiteral("D:\\MENTES\\ALSO")));
            fs.setCurrentFolder(kProg);
        }
        // Replaces any earlier windows; params are split on spaces and appended after a fixed
        // program name, like a command line.
        void create(const QString& params)
        {
            windows = std::make_unique<BackupWindows>(
                fs, Config{},
                QStringList{QStringLiteral("Vaultix.exe")} + params.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            windows->foform().setToday(kToday);
        }
        // The main window, owned by the BackupWindows object.
        TFoform& form() { return windows->foform(); }
        template <typename T>
        T* find(const char* name)
        {
            // Lookup by object name; returns null when no child of that type and name exists,
            // which the callers check.
            return form().findChild<T*>(QString::fromLatin1(name));
        }
        // Reads the file's raw bytes under the prefix and decodes them as code page 1250.
        QString file(const QString& pathText) const { return fromCp1250(prefix.read(pathText)); }
    };

    // Creates and shows the windows and waits for the start-up sequence.
    static bool start(Tool& t, const QString& params = QStringLiteral("Orvex FIXUT"))
    {
        // With no parameter argument the windows start as if given "Orvex FIXUT"; tests pass {} to
        // start with no parameters.
        t.create(params);
        t.form().show();
        // Returns false if the form does not report activation within QTest's default wait, so
        // callers wrap it in QVERIFY.
        return QTest::qWaitFor([&] { return t.form().isActivated(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Message boxes record their texts for MsgBox::recordedTexts so tests can compare what
        // would have been shown.
        MsgBox::setTestMode(true);
        // The tool's own update check must not reach for the network here.
        update::setOfflineProbe([] { return true; });
    }
    // Clears what the previous test recorded, so each comparison sees only its own messages.
    void init() { MsgBox::clearRecorded(); }

    // Checks captions, read-only figures, styles and the dialogs' order without starting the form.
    void controlsAndCaptions()
    {
        Tool t;
        t.create({});
        // QAbstractButton covers push buttons, check boxes and radio buttons alike, so one table
        // checks them all.
        const QList<QPair<const char*, QString>> captions = {
            {"SemmitGomb", QStringLiteral("Egyiket sem jelöljük")},
            {"MindetGomb", QStringLiteral("Mindet jelöljük")},
            {"LEDRA2001cb", QStringLiteral("LEDRA2001 - kettős könyvelő program DOS/WIN")},
            {"SOLVA2001cb", QStringLiteral("SOLVA2001 - egyszeres könyvlő prg. DOS/WIN")},
            {"LedraWINcb", QStringLiteral("LedraWin - kettős könyvelő prg. WINDOWS")},
            {"TallixWINcb", QStringLiteral("TallixWIN - számlázó/készlet prg. WINDOWS")},
            {"RovanaWINcb", QStringLiteral("RovanaWIN - útvonal nyilvántartó prg. WINDOWS")},
            {"PAYRIXcb", QStringLiteral("PayrixWIN - bérszámfejtő program WINDOWS")},
            {"SVWcb", QStringLiteral("SolvaWIN - egyszeres könyvelő pr. WINDOWS")},
            {"RBhordozhato", QStringLiteral("Mentés mindig ugyanabba a könyvtárba")},
            {"CBdatumozott", QStringLiteral("Mentés dátum szerint külön könyvtárba")},
            {"TallozasGomb", QStringLiteral("&Tallózás")},
            {"AnalizisGomb", QStringLiteral("&Analízis")},
            {"MentesGomb", QStringLiteral("&Mentés")},
            {"EllenorzesGomb", QStringLiteral("&Ellenőrzés")},
            {"NaploNyomt", QStringLiteral("Napló mentés")},
            {"VisszaGomb", QStringLiteral("Visszatöltés")},
            {"ProgFrissGomb", QStringLiteral("Program friss. letöltése")},
            {"KilepesGomb", QStringLiteral("&Kilépés")},
            {"CBtavoli", QStringLiteral("Mentés után másolat a távoli tárolóba is")},
            {"TavoliGomb", QStringLiteral("Távoli tároló...")},
        };
        // QVERIFY2 names the missing control before its text is read, so a lookup failure stops
        // the test cleanly.
        for (const auto& [name, caption] : captions) {
            auto* b = t.find<QAbstractButton>(name);
            QVERIFY2(b, name);
            QCOMPARE(b->text(), caption);
        }
        // Every figure field must exist and be read-only; only the target field below takes
        // typing.
        for (const char* name :
             {"LEDRAceg", "SOLVAceg", "LDWceg", "TlxWceg", "RvWceg", "PAYRIXceg", "SVWceg", "LEDRAfile",
              "SOLVAfile", "LDWfile", "TlxWfile", "RvWfile", "PAYRIXfile", "SVWfile", "LEDRAMB", "SOLVAMB",
              "LDWMB", "TlxWMB", "RvWMB", "PAYRIXMB", "SVWmb", "osszMB", "szabadMB", "ECegNev", "EFileNev"}) {
            auto* e = t.find<QLineEdit>(name);
            QVERIFY2(e && e->isReadOnly(), name);
        }
        QVERIFY(t.find<QLineEdit>("Ecelkonyvtar") && !t.find<QLineEdit>("Ecelkonyvtar")->isReadOnly());
        QVERIFY(t.find<QComboBox>("CBminEV"));
        QVERIFY(t.find<QProgressBar>("FoCsik") && t.find<QProgressBar>("Csik"));
        QCOMPARE(t.find<QLabel>("Label5")->text(), QStringLiteral("Először válassza ki, hová készüljön a mentés:"));
        // The log list uses a fixed-pitch font, checked through QFontInfo because the font
        // actually resolved is what counts.
        QVERIFY(QFontInfo(t.find<QListWidget>("ListBox1")->font()).fixedPitch());
        QCOMPARE(t.find<QLineEdit>("ECegNev")->focusPolicy(), Qt::NoFocus);
        // Pure green text on EFileNev.
        QCOMPARE(t.find<QLineEdit>("EFileNev")->palette().color(QPalette::Text), QColor(0, 255, 0));
        // No repository set: nothing to push to.
        QVERIFY(!t.find<QCheckBox>("CBtavoli")->isEnabled() && !t.find<QCheckBox>("CBtavoli")->isChecked());

        // The dialogs, created in the program's order, each with its caption.
        const QList<QDialog*> dialogs = t.form().findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
        // Direct children are listed in creation order, so the titles must match the order the
        // program builds its dialogs.
        QStringList titles;
        for (QDialog* d : dialogs)
            titles << d->windowTitle();
        QCOMPARE(titles, (QStringList{QStringLiteral("Felülírás módja"), QStringLiteral("Visszatöltés"),
                                      QStringLiteral("Program frissítés"), QStringLiteral("Segítség"),
                                      QStringLiteral("Útvonal kiválasztás"), QStringLiteral("Távoli tároló")}));
    }

    // Every window of the tool, walked as a screen reader sees it.
    void accessibleNames()
    {
        // Built but not shown: accessibility is checked on the constructed widget tree alone.
        Tool t;
        t.create({});
        QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&t.form());
        QCOMPARE(main->role(), QAccessible::Window);
        QCOMPARE(main->text(QAccessible::Name), QStringLiteral("Vaultix"));

        // Window and object name of each control that needs a name but has none, reported on
        // failure.
        QStringList unnamed;
        // Texts of plain labels given an accessible name of their own, which must not happen so
        // they are read by their text.
        QStringList namedLabels;
        // Proves the walk reached all six windows, since their dialogs are children of the main
        // form.
        QSet<QString> windowsWalked;
        const QList<QWidget*> widgets = t.form().findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            // A label is named by its own text; pictures are not labels.
            if (auto* l = qobject_cast<QLabel*>(w); l && !needsName(l) && !l->accessibleName().isEmpty())
                namedLabels << l->text();
            // Every dialog found in the walk must present itself with the dialog role.
            if (qobject_cast<QDialog*>(w))
                QCOMPARE(QAccessible::queryAccessibleInterface(w)->role(), QAccessible::Dialog);
            if (!needsName(w))
                continue;
            // Only windows holding at least one control that needs a name are collected here.
            windowsWalked << w->window()->objectName();
            // Whitespace-only names count as missing.
            if (accessibleName(w).trimmed().isEmpty())
                unnamed << w->window()->objectName() + QLatin1Char('.') + w->objectName();
        }
        // An empty list passes; otherwise the failure message lists the controls as window.object.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QVERIFY2(namedLabels.isEmpty(), qPrintable(namedLabels.join(QStringLiteral(", "))));
        QCOMPARE(windowsWalked, (QSet<QString>{QStringLiteral("Foform"), QStringLiteral("VisszatoltForm"),
                                               QStringLiteral("SajatFTPform"), QStringLiteral("HelpForm"),
                                               QStringLiteral("UtvalasztoForm"), QStringLiteral("TavoliForm")}));

        // The names are the labels and columns the controls belong to.
        const QList<QPair<const char*, QString>> names = {
            {"LEDRAceg", QStringLiteral("Cégek (LEDRA2001)")},
            {"SVWmb", QStringLiteral("Elfoglalt terület (SolvaWIN)")},
            {"osszMB", QStringLiteral("Teljes elfoglalt terület:")},
            {"FoCsik", QStringLiteral("Folyamat")},
            {"Csik", QStringLiteral("Fájl másolás")},
            {"ListBox1", QStringLiteral("Napló")},
        };
        // Each figure field is named from its column and row, as with the companies cell of the
        // LEDRA2001 row.
        for (const auto& [name, expected] : names)
            QCOMPARE(accessibleName(t.find<QWidget>(name)), expected);
        // The restore dialog's year list and company list are checked through their members.
        TVisszatoltForm& restore = t.windows->visszatoltForm();
        QCOMPARE(accessibleName(restore.EvLista), QStringLiteral("Év"));
        // A multi-column list is named by its column headers joined with spaces.
        QCOMPARE(accessibleName(restore.Lista), QStringLiteral("Cég neve Adószám Könyvtár"));
        QCOMPARE(accessibleName(t.windows->sajatFtpForm().Eszoveg), QStringLiteral("Állapot"));
    }

    // Tab walks the controls that take input and passes every figure by.
    void tabSkipsTheFigures()
    {
        // Started fully, so focus and Tab order are those of the live window.
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        // Keyboard focus needs the window active; without it focusWidget may be null and the
        // QVERIFY below fails.
        f.activateWindow();
        // Starting point for the walk; sixty Tab presses are enough to wrap around the form's
        // focus chain.
        f.AnalizisGomb->setFocus();
        QSet<QWidget*> reached;
        for (int i = 0; i < 60; ++i) {
            // Each key goes to whatever holds focus now, so the walk follows the real focus chain.
            QWidget* at = f.focusWidget();
            QVERIFY(at);
            QTest::keyClick(at, Qt::Key_Tab);
            reached << f.focusWidget();
        }
        // The walk must reach the editable target, the year combo and the first row's check box.
        QVERIFY(reached.contains(f.Ecelkonyvtar));
        QVERIFY(reached.contains(f.CBminEV));
        QVERIFY(reached.contains(f.rowBoxes[0]));
        // No read-only line edit, which is every figure field, may ever take focus.
        for (QWidget* w : std::as_const(reached)) {
            auto* e = qobject_cast<QLineEdit*>(w);
            QVERIFY2(!e || !e->isReadOnly(), qPrintable(w->objectName()));
        }
    }

    void startUpFromTheAssistant()
    {
        Tool t;
        // A Rovana company list whose length is three times 380 bytes; the companies field is
        // expected to show 3, and the Rovana row to be ticked.
        t.prefix.write(QStringLiteral("C:\\RovanaWIN\\UJCEGEK.DTA"), QByteArray(3 * 380, 'r'));
        QVERIFY(start(t));
        TFoform& f = t.form();
        // The title carries the version text.
        QCOMPARE(f.windowTitle(), QStringLiteral("Vaultix 25.01.0101 verzió"));
        // With no saved preference the dated mode is on, so the target is the program folder plus
        // the pinned date.
        QVERIFY(f.CBdatumozott->isChecked());
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("C:\\VAULTIX\\20300301\\"));
        // HOVAMENT.TXT holds the program folder with CRLF, not the dated sub-folder shown in the
        // field.
        QCOMPARE(t.file(QStringLiteral("C:\\VAULTIX\\HOVAMENT.TXT")), QStringLiteral("C:\\VAULTIX\\\r\n"));
        QVERIFY(f.szabadMB->text().endsWith(QStringLiteral(" MB")));

        // Before any analysis only Analysis and Exit are open; saving, restoring and saving the
        // log stay closed.
        QVERIFY(f.AnalizisGomb->isEnabled() && f.KilepesGomb->isEnabled());
        QVERIFY(!f.MentesGomb->isEnabled() && !f.VisszaGomb->isEnabled() && !f.NaploNyomt->isEnabled());
        // Started with the default "Orvex FIXUT" parameters, the program update button stays
        // closed.
        QVERIFY(!f.ProgFrissGomb->isEnabled());

        // Twenty-five start years, 2001 at index 0 to 2025 at index 24; index i stands for year
        // 2001 + i.
        QCOMPARE(f.CBminEV->count(), 25);
        QCOMPARE(f.CBminEV->currentText(), QStringLiteral("2001. évtől"));
        QCOMPARE(f.CBminEV->itemText(24), QStringLiteral("2025. évtől"));
        QCOMPARE(f.engine().settings().startYear, 2001);
        // At start-up the engine's xe6StartYear reads 2016 while startYear is 2001.
        QCOMPARE(f.engine().settings().xe6StartYear(), 2016);

        QStringList ticks;
        // Each row gives x or - for ticked, then e or d for enabled, in row order.
        for (QCheckBox* box : f.rowBoxes)
            ticks << QString::fromLatin1(box->isChecked() ? "x" : "-") + QString::fromLatin1(box->isEnabled() ? "e" : "d");
        // The first two rows are enabled but unticked; the rest, Rovana among them because its
        // list exists, are ticked.
        QCOMPARE(ticks.join(QLatin1Char(' ')), QStringLiteral("-e -e xe xe xe xe xe"));
        QCOMPARE(f.cegFields[int(Row::RovanaWin)]->text(), QStringLiteral("3"));
        QCOMPARE(f.cegFields[int(Row::LedraWin)]->text(), QStringLiteral("0"));
        // An empty row shows its size padded to ten characters before the unit.
        QCOMPARE(f.mbFields[int(Row::LedraWin)]->text(), QStringLiteral("      0.00 kB"));
        // A clean start shows no message.
        QCOMPARE(MsgBox::recordedTexts(), QStringList());
    }

    void rovanaWithoutList()
    {
        Tool t;
        QVERIFY(start(t));
        // Without UJCEGEK.DTA the Rovana row cannot be ticked at all, and its company count is 0.
        QCheckBox* box = t.form().rowBoxes[int(Row::RovanaWin)];
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(t.form().cegFields[int(Row::RovanaWin)]->text(), QStringLiteral("0"));
    }

    void companyColumn()
    {
        Tool t;
        QVERIFY(start(t));
        // Company counts are set on engine slots directly, then the column is redrawn by
        // CegSzamKiiras.
        BackupEngine& e = t.form().engine();
        // Slot 4 alone gives the LedraWin row's 5.
        e.slots[4].companies = 5;
        // The expected 6 matches slot 3's 2 plus slot 5's 4.
        e.slots[3].companies = 2; // TallixWIN: both editions add up
        e.slots[5].companies = 4;
        // The expected 2 matches slot 8's 1 plus slot 25's 1.
        e.slots[8].companies = 1; // PayrixWIN: the yearly lists add up
        e.slots[25].companies = 1;
        t.form().CegSzamKiiras();
        QCOMPARE(t.find<QLineEdit>("LDWceg")->text(), QStringLiteral("5"));
        QCOMPARE(t.find<QLineEdit>("TlxWceg")->text(), QStringLiteral("6"));
        QCOMPARE(t.find<QLineEdit>("PAYRIXceg")->text(), QStringLiteral("2"));
    }

    void totalAgainstFreeSpace()
    {
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        BackupEngine& e = f.engine();
        // 2048 × 1024 bytes of free space, 2.00 MB.
        e.values.FreeBytes = 2048 * 1024;
        // A total equal to the free space counts as not fitting.
        e.slots[4].bytes = 2048 * 1024; // equal to the free space
        e.slots[4].files = 7;
        // KepernyoFrissites redraws every figure and re-decides the save button from the total
        // against the free space.
        f.KepernyoFrissites();
        // 2048 × 1024 bytes is shown in MB with two decimals, padded to ten characters.
        QCOMPARE(f.osszMB->text(), QStringLiteral("      2.00 MB"));
        QCOMPARE(f.fileFields[int(Row::LedraWin)]->text(), QStringLiteral("7"));
        QVERIFY(!f.MentesGomb->isEnabled());
        // The overflowing total is white on red.
        QCOMPARE(f.osszMB->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(f.osszMB->palette().color(QPalette::Text), QColor(Qt::white));

        // One kB under the free space: the total now fits, saving opens and the normal palette
        // returns.
        e.slots[4].bytes = 2047 * 1024;
        f.KepernyoFrissites();
        QVERIFY(f.MentesGomb->isEnabled());
        QCOMPARE(f.osszMB->palette().color(QPalette::Base), QPalette().color(QPalette::Base));

        // Unticking a row takes it out of the total at once.
        QTest::mouseClick(f.rowBoxes[int(Row::LedraWin)], Qt::LeftButton);
        // A click on the row's box redraws at once, with no explicit refresh call.
        QCOMPARE(f.mbFields[int(Row::LedraWin)]->text(), QStringLiteral("      0.00 kB"));
        QCOMPARE(f.osszMB->text(), QStringLiteral("      0.00 kB"));
        QTest::mouseClick(f.MindetGomb, Qt::LeftButton);
        // Ticking all rows again brings back 2047 × 1024 bytes, shown as 2047.00 kB since it is
        // under one MB.
        QCOMPARE(f.mbFields[int(Row::LedraWin)]->text(), QStringLiteral("   2047.00 kB"));
        for (QCheckBox* box : f.rowBoxes)
            QVERIFY(box->isChecked());
        // Clearing all rows empties the total to 0.00 kB.
        QTest::mouseClick(f.SemmitGomb, Qt::LeftButton);
        for (QCheckBox* box : f.rowBoxes)
            QVERIFY(!box->isChecked());
        QCOMPARE(f.osszMB->text(), QStringLiteral("      0.00 kB"));
    }

    void runsAndButtons()
    {
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        // A 300-character line, so the log gains a horizontal scroll width.
        f.ListBox1->addItem(QString(300, QLatin1Char('x')));
        // With nothing installed the analysis still finishes, logs its closing line and opens
        // saving and restoring.
        QTest::mouseClick(f.AnalizisGomb, Qt::LeftButton);
        QCOMPARE(f.ListBox1->item(f.ListBox1->count() - 1)->text(), QStringLiteral("Az analízis befejeződött"));
        QVERIFY(f.MentesGomb->isEnabled());
        QVERIFY(f.VisszaGomb->isEnabled());
        // The log can be saved only once a backup has run.
        QVERIFY(!f.NaploNyomt->isEnabled());
        QVERIFY(f.ListBox1->scrollWidth() > 0);

        // The backup of nothing still makes the dated folder and opens the log save.
        QTest::mouseClick(f.MentesGomb, Qt::LeftButton);
        QVERIFY(f.NaploNyomt->isEnabled());
        QCOMPARE(f.ListBox1->item(f.ListBox1->count() - 1)->text(), QStringLiteral("A mentés befejeződött"));
        QVERIFY(t.fs.folderExists(QStringLiteral("C:\\VAULTIX\\20300301")));
        // Each run is left for the assistant, the window's as the command line's.
        const auto last = LastRun::read(t.fs, kProg);
        // The run is recorded as a successful backup whose target is the dated folder.
        QVERIFY(last && last->ok && last->kind == LastRun::Kind::Backup);
        QCOMPARE(last->target, QStringLiteral("C:\\VAULTIX\\20300301\\"));

        QTest::mouseClick(f.NaploNyomt, Qt::LeftButton);
        // The saved log is decoded from code page 1250; the file ends with a dashed line and the
        // last log line, each closed by CRLF.
        const QString saved = t.file(QStringLiteral("C:\\VAULTIX\\vxnaplo.txt"));
        QVERIFY(saved.endsWith(QStringLiteral("---------------------\r\nA mentés befejeződött\r\n")));
        // The analysis found no sibling and said so; the save says where it went.
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList({u"Nincs mit felmérni: a bejelölt programok közül egyik sincs "
                              "telepítve ezen a gépen, vagy nincs egy cége sem."_qs,
                              u"A naplót elmentettem ide: C:\\VAULTIX\\vxnaplo.txt"_qs}));

        // The check of the target, in the log: a backup of nothing left no
        // checksum list, so there is nothing to check, which is no error.
        MsgBox::clearRecorded();
        // The check restarts the log: its heading is the first item, and a target with no checksum
        // list ends without any message.
        QTest::mouseClick(f.EllenorzesGomb, Qt::LeftButton);
        QCOMPARE(f.ListBox1->item(0)->text(), u"C:\\VAULTIX\\20300301\\ ellenőrzése"_qs);
        QVERIFY(f.ListBox1->item(2)->text().contains(u"nincs mit ellenőrizni"_qs));
        QCOMPARE(f.ListBox1->item(f.ListBox1->count() - 1)->text(),
                 u"Az ellenőrzés befejeződött"_qs);
        QCOMPARE(MsgBox::recordedTexts(), QStringList());
    }

    // A run takes what the controls say at the moment of the click.
    void runTakesTheControls()
    {
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        // Clears all rows, then ticks only PayrixWin by a real click.
        QTest::mouseClick(f.SemmitGomb, Qt::LeftButton);
        QTest::mouseClick(f.rowBoxes[int(Row::PayrixWin)], Qt::LeftButton);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's
        // choice would.
        f.CBminEV->setCurrentIndex(18);
        Q_EMIT f.CBminEV->activated(18);
        // The analysis takes the settings from the controls at this click.
        QTest::mouseClick(f.AnalizisGomb, Qt::LeftButton);

        const RunSettings& s = f.engine().settings();
        // Only the PayrixWin row is ticked.
        std::array<bool, kRowCount> ticked{};
        ticked[int(Row::PayrixWin)] = true;
        QCOMPARE(s.ticked, ticked);
        // Index 18 is year 2001 + 18 = 2019; xe6StartYear follows it here instead of the 2016 seen
        // at start-up.
        QCOMPARE(s.startYear, 2019);
        QCOMPARE(s.xe6StartYear(), 2019);
        QCOMPARE(s.target, f.Ecelkonyvtar->text());
        // Dated mode is on and the fixed folder mode off; overwriting is asked about and no
        // offsite copy is made.
        QVERIFY(s.dated && !s.fixed);
        QVERIFY(s.overwrite == RunSettings::Overwrite::Ask && !s.offsite);
        // What the window shows comes back from the engine.
        const ScreenFigures figures = f.engine().screenFigures();
        QCOMPARE(figures.ticked, ticked);
        QCOMPARE(figures.target, f.Ecelkonyvtar->text());
        QCOMPARE(figures.freeSpace, f.szabadMB->text());
    }

    // An analysis whose total does not fit leaves "&Mentés" closed.
    void analysisThatDoesNotFit()
    {
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        // Free space is set to zero before the click, so the analysis total is weighed against no
        // room at all.
        f.engine().values.FreeBytes = 0;
        QTest::mouseClick(f.AnalizisGomb, Qt::LeftButton);
        // As with the equal case above, a total that is not below the free space paints the total
        // red and keeps saving closed.
        QCOMPARE(f.osszMB->palette().color(QPalette::Base), QColor(Qt::red));
        QVERIFY(!f.MentesGomb->isEnabled());
        // Restoring needs no room, so it opens anyway.
        QVERIFY(f.VisszaGomb->isEnabled());
    }

    void targetNormalisedOnLeaving()
    {
        Tool t;
        // Started with no parameters.
        QVERIFY(start(t, {}));
        TFoform& f = t.form();
        // Lower-case drive and no trailing backslash, to see the normalisation.
        f.Ecelkonyvtar->setText(QStringLiteral("d:\\mentes"));
        leave(f.Ecelkonyvtar, Qt::ActiveWindowFocusReason); // another window: no change
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("d:\\mentes"));
        // Leaving by Tab upper-cases the drive letter and adds the trailing backslash;
        // HOVAMENT.TXT gets the path without it.
        leave(f.Ecelkonyvtar);
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("D:\\mentes\\"));
        QCOMPARE(t.file(QStringLiteral("C:\\VAULTIX\\HOVAMENT.TXT")), QStringLiteral("D:\\mentes\r\n"));

        // A network path is not taken: the target falls back to the program folder without any
        // message.
        f.Ecelkonyvtar->setText(QStringLiteral("\\\\szerver\\mentes"));
        leave(f.Ecelkonyvtar);
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("C:\\VAULTIX\\"));
        QCOMPARE(MsgBox::recordedTexts(), QStringList());

        // IsDevelopmentTarget reads the field's current text, so it changes right after setText
        // with no focus-out.
        QVERIFY(!f.IsDevelopmentTarget());
        f.Ecelkonyvtar->setText(QStringLiteral("c:\\fejlesztes\\mentes\\"));
        QVERIFY(f.IsDevelopmentTarget());
    }

    void generalErrorBoxKeepsTheWindow()
    {
        Tool t;
        QVERIFY(start(t, {}));
        TFoform& f = t.form();
        // HOVAMENT.TXT is made read-only on the host, so the next save of the target fails.
        QFile::setPermissions(t.prefix.host(QStringLiteral("C:\\VAULTIX\\HOVAMENT.TXT")), QFile::ReadOwner);
        f.Ecelkonyvtar->setText(QStringLiteral("d:\\uj"));
        leave(f.Ecelkonyvtar);
        // The failure is reported once, with error code 5 and the path, as one message box.
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("I/O hiba=5 Fájl: C:\\VAULTIX\\HOVAMENT.TXT\n"
                                                                     "Nincs jogosultság hozzá, vagy a fájl csak olvasható.")});
        // The field keeps its normalised text and the form stays shown and usable despite the
        // write error.
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("D:\\uj\\"));
        QVERIFY(f.isVisible());
        QVERIFY(f.AnalizisGomb->isEnabled());
    }

    void markerThatCannotBeCreated()
    {
        Tool t;
        // A folder in the marker's place: no file can replace it.
        t.prefix.write(QStringLiteral("C:\\VAULTIX\\USBDISK.DTA\\benne.txt"), "x");
        // Started with no parameters; dated mode is still on at first.
        QVERIFY(start(t, {}));
        TFoform& f = t.form();
        QVERIFY(f.CBdatumozott->isChecked());
        // Choosing the fixed folder mode needs the USBDISK.DTA marker, which cannot be made over a
        // folder.
        f.RBhordozhato->click();
        // The message gives the marker's path and error code 5.
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{QStringLiteral("Nem tudom létrehozni a jelző file-t (\"C:\\VAULTIX\\USBDISK.DTA\" hiba: 5)!")});
        // After the failure neither mode is selected and the target falls back to the MENTESEK
        // folder under the program folder.
        QVERIFY(!f.RBhordozhato->isChecked());
        QVERIFY(!f.CBdatumozott->isChecked());
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("C:\\VAULTIX\\MENTESEK\\"));
    }

    void escapeEndsTheProgram()
    {
        Tool t;
        QVERIFY(start(t));
        TFoform& f = t.form();
        // The key needs the window active to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Moves the current folder away so the restore on exit can be seen.
        t.fs.setCurrentFolder(QStringLiteral("D:\\MENTES"));
        // Esc hides the form and puts the current folder back to the program folder.
        QTest::keyClick(&f, Qt::Key_Escape);
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(t.fs.currentFolder(), kProg);

        f.show();
        // The Exit button also hides the form.
        QTest::mouseClick(f.KilepesGomb, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    void messageWall()
    {
        Tool t;
        // A message wall file in the program folder is shown once at start-up and then deleted.
        const QString wall = QStringLiteral("C:\\VAULTIX\\uzenofal.txt");
        t.prefix.write(wall, "Első sor\r\nmásodik\r\nharmadik\r\n");
        // Created but not shown yet, so whenModal can be armed before the start-up sequence opens
        // the dialog.
        t.create({});
        THelpForm& help = t.windows->helpForm();
        QString title;
        int lines = 0;
        // Runs when the help dialog becomes modal, reads its title and line count while it is
        // open, then closes it.
        whenModal(&help, [&] {
            title = help.windowTitle();
            lines = help.Lista->blockCount();
            help.BezarasGomb->click();
        });
        t.form().show();
        // Shown and activated by hand, since start would call create again.
        QVERIFY(QTest::qWaitFor([&] { return t.form().isActivated(); }));
        // While showing the wall the dialog carries its own title and the three lines, then goes
        // back to its help title.
        QCOMPARE(title, QStringLiteral("Üzenőfal"));
        QCOMPARE(lines, 3);
        QCOMPARE(help.windowTitle(), QStringLiteral("Segítség"));
        // The wall file is removed once read.
        QVERIFY(!t.fs.exists(wall));
        // Started with no parameters, the program update button ends enabled here.
        QVERIFY(t.form().ProgFrissGomb->isEnabled());
    }

    void emptyMessageWallStays()
    {
        Tool t;
        const QString wall = QStringLiteral("C:\\VAULTIX\\uzenofal.txt");
        // An empty wall file shows nothing and is left in place.
        t.prefix.write(wall, {});
        QVERIFY(start(t, {}));
        QVERIFY(t.fs.exists(wall));
        QVERIFY(!t.windows->helpForm().isVisible());
    }

    void viewerNotice()
    {
        Tool t;
        QVERIFY(start(t));
        THelpForm& help = t.windows->helpForm();
        // A help file name that does not exist, so the dialog falls back to a built-in notice.
        help.helpfilenev = QStringLiteral("nincsilyen.txt");
        help.show();
        // The notice has eleven lines, with the phone, e-mail and distributor taken from a default
        // Config.
        QCOMPARE(help.Lista->blockCount(), 11);
        const QStringList lines = help.Lista->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Tisztelt Felhasználónk!"));
        QCOMPARE(lines.at(7), QStringLiteral("Telefon: ") + Config{}.supportPhones);
        QCOMPARE(lines.at(8), QStringLiteral("E-mail: ") + Config{}.supportEmail);
        QCOMPARE(lines.last(), Config{}.distributor);
        help.close();
    }

    void overwriteQuestion()
    {
        Tool t;
        t.create({});
        // The overwrite question is a modal dialog; its answers are read back from askOverwrite's
        // return value.
        TFModForm& fmod = t.windows->fmodForm();
        bool preselected = false;
        QString shown;
        // Checks the dialog opened on the "do not overwrite" choice with the file's path, then
        // picks "all" and confirms.
        whenModal(&fmod, [&] {
            preselected = fmod.NeirjaFelul->isChecked();
            shown = fmod.FileNeve->text();
            fmod.Mindet->setChecked(true);
            fmod.RendbenGomb->click();
        });
        // The "all" answer comes back as 3; the doubled backslash in the path is shown as given.
        QCOMPARE(t.form().askOverwrite(QStringLiteral("D:\\MENTES\\\\LEDRAWIN\\CEG1\\A.DTA")), 3);
        QVERIFY(preselected);
        QVERIFY(fmod.ok);
        QCOMPARE(shown, QStringLiteral("D:\\MENTES\\\\LEDRAWIN\\CEG1\\A.DTA"));

        // The next question starts from "Ne írja felül" again.
        whenModal(&fmod, [&] { fmod.RendbenGomb->click(); });
        // Confirming the default choice returns 0, so the earlier "all" was not kept.
        QCOMPARE(t.form().askOverwrite(QStringLiteral("D:\\X")), 0);
    }

    void folderChoice()
    {
        Tool t;
        QVERIFY(start(t, {}));
        TFoform& f = t.form();
        TUtvalasztoForm& chooser = t.windows->utvalasztoForm();
        // The target text before either choice, to compare after cancelling.
        const QString before = f.Ecelkonyvtar->text();

        // Cancelling leaves the target, even after opening a folder.
        QString startedOn;
        // Opens a folder in the chooser, then cancels.
        whenModal(&chooser, [&] {
            startedOn = chooser.directory();
            chooser.setDirectory(QStringLiteral("D:\\MENTES"));
            chooser.MegseGomb->click();
        });
        f.TallozasGombClick();
        // The chooser opens on the program folder because the dated target folder has not been
        // made yet.
        QCOMPARE(startedOn, kProg); // the dated target does not exist yet
        QVERIFY(!chooser.ok);
        // Cancelling leaves ok false and the target unchanged.
        QCOMPARE(f.Ecelkonyvtar->text(), before);

        // A double-click opens a sub-folder; "&Kiválaszt" takes it.
        QString label;
        // A lower-case path is accepted and shown upper-cased in the label.
        whenModal(&chooser, [&] {
            chooser.setDirectory(QStringLiteral("d:\\mentes"));
            QListWidget* list = chooser.DirectoryListBox1;
            // The sub-folder entry is found by its ending; the double-click is emitted only when
            // exactly one entry matches.
            const auto items = list->findItems(QStringLiteral("ALSO"), Qt::MatchEndsWith);
            if (items.size() == 1)
                Q_EMIT list->itemDoubleClicked(items.first());
            label = chooser.Label1->text();
            chooser.RogzitesGomb->click();
        });
        // Choosing sets the target with a trailing backslash and makes the chosen folder current
        // without it.
        f.TallozasGombClick();
        QCOMPARE(label, QStringLiteral("D:\\MENTES\\ALSO"));
        QVERIFY(chooser.ok);
        QCOMPARE(f.Ecelkonyvtar->text(), QStringLiteral("D:\\MENTES\\ALSO\\"));
        QCOMPARE(t.fs.currentFolder(), QStringLiteral("D:\\MENTES\\ALSO"));
    }

    // The chooser without a mouse: arrows move the highlight, Space opens the
    // highlighted folder, Enter chooses it, Esc cancels.
    void folderChooserByKeys_data()
    {
        // Each row gives the starting folder, the keys pressed in the list, whether the dialog is
        // accepted and the folder expected.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("folder");
        const QString mentes = QStringLiteral("D:\\MENTES");
        const QString also = QStringLiteral("D:\\MENTES\\ALSO");
        // From D:\MENTES, Down highlights ALSO and Return takes it.
        QTest::newRow("Enter takes the highlighted sub-folder")
            << mentes << QList<int>{Qt::Key_Down, Qt::Key_Return} << true << also;
        // From ALSO, Up highlights the parent entry and Enter takes D:\MENTES.
        QTest::newRow("Enter takes the highlighted parent")
            << also << QList<int>{Qt::Key_Up, Qt::Key_Enter} << true << mentes;
        // From D:\, Space opens MENTES; Down then highlights ALSO, which Return takes.
        QTest::newRow("Space opens, then Enter takes")
            << QStringLiteral("D:\\") << QList<int>{Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Return}
            << true << also;
        // Esc rejects; the folder is not checked then, so it stays empty.
        QTest::newRow("Esc cancels") << mentes << QList<int>{Qt::Key_Down, Qt::Key_Escape} << false
                                     << QString();
    }
    void folderChooserByKeys()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(bool, chosen);
        QFETCH(QString, folder);
        Tool t;
        t.create({});
        TUtvalasztoForm& chooser = t.windows->utvalasztoForm();
        // Opened on the row's start folder before the dialog runs.
        chooser.setDirectory(start);
        // The keys are sent once the dialog is modal, from inside the exec below.
        whenModal(&chooser, [&] {
            for (int key : keys)
                QTest::keyClick(chooser.DirectoryListBox1, Qt::Key(key));
        });
        // exec returns the dialog's own result; ok must agree with whether it was accepted.
        const int result = chooser.exec();
        QCOMPARE(chooser.ok, chosen);
        QCOMPARE(result == QDialog::Accepted, chosen);
        // The chosen folder is compared only when the dialog was accepted.
        if (chosen)
            QCOMPARE(chooser.directory(), folder);
    }

    // Started in a folder outside every mapped drive, the program's own drive
    // is listed with the others, so the way back to it is there.
    void chooserListsTheProgramDrive()
    {
        // A separate prefix and file system, without Tool, so the program folder can sit outside
        // the mapped drives.
        test::TempPrefix prefix;
        FileSystem fs{prefix.driveMap()};
        QDir().mkpath(prefix.programHost());
        // The program's host folder gets a path text on Z:, which must become the current folder.
        QVERIFY(fs.setCurrentFolder(fs.pathTextOf(prefix.programHost())));
        const QString programFolder = fs.currentFolder();
        QVERIFY(programFolder.startsWith(QLatin1String("Z:\\")));
        // The chooser is built on this file system alone, without the other windows.
        TUtvalasztoForm chooser(fs);
        QStringList drives;
        for (int i = 0; i < chooser.DriveComboBox1->count(); ++i)
            drives << chooser.DriveComboBox1->itemText(i);
        // The drive list holds c:, d: and the program's z:, lower-case, in that order.
        QCOMPARE(drives, (QStringList{QStringLiteral("c:"), QStringLiteral("d:"), QStringLiteral("z:")}));

        // Away on d: and back to z: by the drive list.
        chooser.setDirectory(QStringLiteral("D:\\"));
        // Index 2 is z:; the change handler is called directly after setting the index.
        chooser.DriveComboBox1->setCurrentIndex(2);
        chooser.DriveComboBox1Change();
        // Switching drive opens that drive's root.
        QCOMPARE(chooser.directory(), QStringLiteral("Z:\\"));
        chooser.setDirectory(programFolder);
        // Opening the program folder again also sets the drive list back to z:.
        QCOMPARE(chooser.directory(), programFolder);
        QCOMPARE(chooser.DriveComboBox1->currentText(), QStringLiteral("z:"));
    }
};

// Builds a QApplication and runs every private slot of TestFoform in declaration order.
QTEST_MAIN(TestFoform)
#include "tst_foform.moc"
