/*
 * Drives the operator windows with simulated keys and clicks: the login dialog shown on the main
 * window's first activation, the operator register list, and the sheet that edits one operator.
 * Each test builds an office whose operators are saved with passwords before the windows are
 * created. Modal dialogs are answered by handlers registered with whenModal before the action that
 * opens them. Results are checked in the main window's fields, in the recorded message texts, and
 * in the operator file read back through Operators with the same key the windows use.
 */
#include "assistant/engine/FelhLista.h"
#include "assistant/engine/Operators.h"
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "assistant/ui/FelhFormUnit.h"
#include "assistant/ui/UserLoginFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "tests/assistant/AssistantOffice.h"
#include "tests/support/WhenModal.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vx;
using namespace vx::assistant;
using vx::test::whenModal;

namespace {

// Taken from a default Config, the same kind of Config the windows get, so passwords saved here
// are scrambled with the key the windows check against.
const int kKey = Config{}.passwordKey;

// One operator to store; the password is given in clear text and scrambled on saving.
struct Person
{
    const char16_t* user;
    const char16_t* name;
    const char16_t* password;
    bool admin;
};

// An office whose work folder is the own folder, with the given operators.
struct Office : test::AssistantOffice
{
    // Saves each person as a new record (position -1) with its password, then creates the windows
    // so they see the stored operators.
    explicit Office(std::initializer_list<Person> people)
    {
        Operators ops = operators();
        for (const Person& p : people) {
            KezeloRekord rec;
            rec.setUsernev(QString::fromUtf16(p.user));
            rec.setNev(QString::fromUtf16(p.name));
            rec.setAdmin(p.admin);
            ops.saveWithPassword(-1, rec, QString::fromUtf16(p.password));
        }
        windows = std::make_unique<AssistantWindows>(fs, Config{});
    }
    // A fresh Operators over the office's registry, for reading back what the windows wrote.
    Operators operators() { return Operators(*registry, kKey); }
    // The first activation; `login` answers the login dialog when it comes.
    bool start(std::function<void(TUSERloginForm&)> login = {})
    {
        // The handler must be registered before FormActivate, since the dialog is answered only
        // through it. FormActivate returns false when the login is refused or cancelled.
        TUSERloginForm& dialog = windows->userLoginForm();
        if (login)
            whenModal(&dialog, [&dialog, login] { login(dialog); });
        return engine().FormActivate();
    }
};

// Types the user name and password, then clicks the OK button, as a user would.
void typeLogin(TUSERloginForm& d, const QString& user, const QString& password)
{
    QTest::keyClicks(d.Eusernev, user);
    QTest::keyClicks(d.EPWD, password);
    QTest::mouseClick(d.RendbenGomb, Qt::LeftButton);
}

} // namespace

class TestOperatorForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no stored password no dialog appears; code 1 is logged in, and the name field shows
    // ADMIN rather than the stored name.
    void noPasswordsNoDialog()
    {
        Office o({{u"IRODA", u"Irodavezető", u"", false}});
        QVERIFY(o.start());
        QCOMPARE(o.main().engine().BejelentkezettKezelo, 1);
        QCOMPARE(o.main().EuserNev->text(), QStringLiteral("ADMIN"));
    }

    // One operator has a password, so the dialog appears. The user name typed in lower case still
    // finds the second operator, code 2, whose password is empty.
    void loginDialogAdmitsTheTypedOperator()
    {
        Office o({{u"IRODA", u"Irodavezető Erzsébet", u"Titok", true},
                  {u"KONYV", u"Könyvelő Ödön", u"", false}});
        bool masked = false;
        QVERIFY(o.start([&](TUSERloginForm& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Jelszó bekérés"));
            masked = d.EPWD->echoMode() == QLineEdit::Password;
            // Typed in lower case, arrives in upper case; an empty password.
            typeLogin(d, QStringLiteral("konyv"), QString());
        }));
        QVERIFY(masked);
        QCOMPARE(o.main().engine().BejelentkezettKezelo, 2);
        QCOMPARE(o.main().EuserNev->text().trimmed(), QStringLiteral("Könyvelő Ödön"));
    }

    // Enter in the password field answers the dialog; the operator's name
    // shows trimmed and from its start, also when it is longer than the field.
    void enterLogsInAndTheNameShowsFromItsStart()
    {
        // The name is longer than the name field, so the cursor check below shows whether it is
        // displayed from its start.
        Office o({{u"IRODA", u"Nagy-Szentgyörgyi Ágnes Erzsébet", u"Titok", true}});
        bool isDefault = false;
        bool focusMoved = false;
        QVERIFY(o.start([&](TUSERloginForm& d) {
            // OK must be the default button; that is what lets Return in the password field answer
            // the dialog.
            isDefault = d.RendbenGomb->isDefault();
            QTest::keyClicks(d.Eusernev, QStringLiteral("IRODA"));
            QTest::keyClick(d.Eusernev, Qt::Key_Return);
            focusMoved = d.focusWidget() == d.EPWD;
            QTest::keyClicks(d.EPWD, QStringLiteral("Titok"));
            QTest::keyClick(d.EPWD, Qt::Key_Return);
            // Rejecting stops a failed Return from leaving the test stuck in the modal dialog; the
            // login checks below then fail.
            if (d.isVisible()) // Enter did not answer it
                d.reject();
        }));
        QVERIFY(isDefault);
        QVERIFY(focusMoved); // Enter in the user name still walks on
        QCOMPARE(o.main().engine().BejelentkezettKezelo, 1);
        QCOMPARE(o.main().EuserNev->text(), QStringLiteral("Nagy-Szentgyörgyi Ágnes Erzsébet"));
        QCOMPARE(o.main().EuserNev->cursorPosition(), 0);
    }

    // A password that differs only in case and the Cancel button must both refuse the login.
    void refusedOrCancelledLoginEndsTheProgram_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("password");
        QTest::newRow("password in another case") << false << "titok";
        QTest::newRow("cancelled") << true << "Titok";
    }
    void refusedOrCancelledLoginEndsTheProgram()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, password);
        Office o({{u"IRODA", u"Irodavezető", u"Titok", true}});
        QVERIFY(!o.start([&](TUSERloginForm& d) {
            if (cancel)
                QTest::mouseClick(d.MegseGomb, Qt::LeftButton);
            else
                typeLogin(d, QStringLiteral("IRODA"), password);
        }));
        // -1 means nobody is logged in. Exactly one error message is recorded, and the engine
        // reports the program as ended.
        QCOMPARE(o.main().engine().BejelentkezettKezelo, -1);
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{QStringLiteral("Hibás kezelő név/jelszó páros. Hozzáférés megtagadva.")});
        QVERIFY(o.main().engine().ended());
    }

    // Neither operator is admin and the one logged in has code 2, so the register button opens
    // nothing and shows no message.
    void registerOpensOnlyForAdminOrOperatorOne()
    {
        Office o({{u"IRODA", u"Irodavezető", u"Titok", false},
                  {u"KONYV", u"Könyvelő", u"k", false}});
        QVERIFY(o.start([](TUSERloginForm& d) { typeLogin(d, QStringLiteral("KONYV"), QStringLiteral("k")); }));
        QTest::mouseClick(o.main().FelhasznaloGomb, Qt::LeftButton);
        QVERIFY(!o.windows->felhForm().isVisible());
        QVERIFY(MsgBox::recordedTexts().isEmpty());
    }

    // All passwords are empty, so operator 1 logs in without a dialog and may open the register.
    void listShowsLinesCountAndSearch()
    {
        Office o({{u"IRODA", u"Irodavezető Erzsébet", u"", true},
                  {u"KONYV", u"Könyvelő Ödön", u"", false},
                  {u"BERES", u"Bérszámfejtő Ágnes", u"", false}});
        QVERIFY(o.start());
        TFelhForm& list = o.windows->felhForm();
        QStringList seen;
        whenModal(&list, [&] {
            // Each line holds the right-aligned code, the user name, the role, the full name and
            // the zero-based row in brackets.
            QCOMPARE(list.Lista->count(), 3);
            QCOMPARE(
                list.Lista->text(0),
                QStringLiteral(
                    "    1 IRODA      Admin   Irodavezető Erzsébet                         [0]"));
            QCOMPARE(
                list.Lista->text(1),
                QStringLiteral(
                    "    2 KONYV      Kezelő  Könyvelő Ödön                                [1]"));
            // Opened from the main window, the list offers no selection.
            QVERIFY(!list.KivalasztGomb->isEnabled());
            seen << list.TetelLabel->text();
            // Typing searches as you type: the search label shows the text, and the row counter
            // moves to the third row.
            QTest::keyClicks(list.Lista, QStringLiteral("ber"));
            seen << list.KeresoLabel->text() << list.TetelLabel->text();
            QVERIFY(list.TajekLabel->isVisible());
            // The first Escape only clears the search and leaves the dialog open; the second one
            // closes it.
            QTest::keyClick(list.Lista, Qt::Key_Escape);
            seen << list.KeresoLabel->text();
            QVERIFY(list.isVisible());
            QTest::keyClick(list.Lista, Qt::Key_Escape);
        });
        QTest::mouseClick(o.main().FelhasznaloGomb, Qt::LeftButton);
        // The first row is selected when the list opens.
        QCOMPARE(seen, (QStringList{QStringLiteral("1/3 tétel"), QStringLiteral("Keressük: ber"),
                                    QStringLiteral("3/3 tétel"), QString()}));
        // After closing, the list keeps the found row, zero-based position 2.
        QCOMPARE(list.listapoz(), 2);
    }

    void sheetKeepsAnUntouchedPasswordAndTakesANewOne()
    {
        Office o({{u"IRODA", u"Irodavezető", u"Titok", true}});
        QVERIFY(o.start([](TUSERloginForm& d) { typeLogin(d, QStringLiteral("IRODA"), QStringLiteral("Titok")); }));
        // Kept so the untouched save can be compared with it byte for byte.
        const QByteArray before = o.operators().read(0).bytes();
        TFelhForm& list = o.windows->felhForm();
        TFELHlapForm& sheet = o.windows->felhLapForm();

        // Opened and saved untouched: the stored record stays byte for byte.
        whenModal(&sheet, [&] {
            // The password edit starts empty and masked; the stored password is never shown.
            QCOMPARE(sheet.EUserPWD->echoMode(), QLineEdit::Password);
            QVERIFY(sheet.EUserPWD->text().isEmpty());
            QCOMPARE(sheet.EUserNev->text(), QStringLiteral("IRODA"));
            QTest::mouseClick(sheet.RogzitesGomb, Qt::LeftButton);
        });
        // Opens row 0 for editing, which fires the sheet handler registered above, then closes the
        // list so exec returns.
        whenModal(&list, [&] {
            list.Lista->setCurrentRow(0);
            QTest::mouseClick(list.ModositGomb, Qt::LeftButton);
            list.reject();
        });
        list.exec();
        QCOMPARE(o.operators().read(0).bytes(), before);

        // A typed password replaces it; a new operator gets the next code.
        whenModal(&sheet, [&] {
            QTest::keyClicks(sheet.EUserPWD, QStringLiteral("Uj"));
            QTest::mouseClick(sheet.RogzitesGomb, Qt::LeftButton);
        });
        // The first sheet handler types a new password for row 0. A second one, registered before
        // Add is pressed, fills in a new operator.
        whenModal(&list, [&] {
            list.Lista->setCurrentRow(0);
            QTest::mouseClick(list.ModositGomb, Qt::LeftButton);
            whenModal(&sheet, [&] {
                QTest::keyClicks(sheet.EUserNev, QStringLiteral("uj"));
                QTest::mouseClick(sheet.RogzitesGomb, Qt::LeftButton);
            });
            QTest::mouseClick(list.HozzaadGomb, Qt::LeftButton);
            QCOMPARE(list.Lista->count(), 2);
            list.reject();
        });
        list.exec();
        const QList<KezeloRekord> all = o.operators().all();
        // The typed password replaced the old one. The new operator got the next code, 2, and its
        // lower-case user name was stored in upper case.
        QVERIFY(all[0].passwordIs(QStringLiteral("Uj"), kKey));
        QVERIFY(!all[0].passwordIs(QStringLiteral("Titok"), kKey));
        QCOMPARE(all[1].kod(), 2);
        QCOMPARE(all[1].usernev().trimmed(), QStringLiteral("UJ"));
    }
};

QTEST_MAIN(TestOperatorForms)
#include "tst_operatorforms.moc"
