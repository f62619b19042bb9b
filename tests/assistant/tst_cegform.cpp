/*
 * Exercises the company list window and the company sheet over a throw-away work folder. Each test
 * builds the Windows fixture, fills the register directly, and then drives a modal window through
 * whileShown. The list and the sheet share one CompanyData, which reaches the register through a
 * one-try Registry. The checks are queued before the blocking call (pick, edit or a button click)
 * and run once the window is up. Message boxes are recorded, so tests compare their texts,
 * defaults and answers instead of clicking them.
 */
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "tests/assistant/AssistantOffice.h"
#include "tests/assistant/WorkFolder.h"
#include "tests/support/WhenModal.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using test::whenModal;
using test::WorkFolder;

namespace {

CegRekord company(const QString& name)
{
    CegRekord r;
    r.CegRekordUrites();
    r.setText("cegnev", name);
    return r;
}

// Every field the sheet shows, filled with a value its control can hold.
CegRekord everyField()
{
    // Code 7 is what the sheet's title shows in sheetRoundTripsEveryField.
    CegRekord r = company(QStringLiteral("Teljes Kft."));
    r.setKod(7);
    r.setInt32("aktivjel", 0);
    r.setText("atvett1", QStringLiteral("átvett"));
    const struct
    {
        const char* field;
        const char* value;
    } texts[] = {
        {"konyvtar", "TELJES"},       {"ugyvez", "Kovács Anna"},      {"ugyvezTel", "+36 1 555"},
        {"ugyvezMail", "a@b.hu"},     {"kshszam", "12345678-1234-123-12"},
        {"cegjszam", "01-09-123456"}, {"euadosz", "HU12345678"},      {"adoazon", "8123456789"},
        {"allamp", "HU"},             {"adoszam", "12345678-2-42"},   {"jogeado", "87654321-1-13"},
        {"torzs_sz", "123-45678-9"},  {"kulf_all", "AUT"},            {"ostermsz", "1234567"},
        {"csalgazd", "1234567890"},   {"reg_szam", "0987654321"},     {"titulus1", "DR."},
        {"vez_nev1", "Kovács"},       {"ker_nev1", "Anna"},           {"titulus2", "özv"},
        {"vez_nev2", "Nagy"},         {"ker_nev2", "Anna Mária"},     {"azonosito", "X-1"},
        {"all_irsz", "1234"},         {"all_varos", "Kisváros"},      {"all_utca", "Fő"},
        {"all_hazsz", "1"},           {"all_epul", "A"},              {"all_lh", "B"},
        {"all_em", "2"},              {"all_ajto", "3"},              {"lev_irsz", "4321"},
        {"lev_varos", "Levélváros"},  {"lev_utca", "Posta"},          {"lev_hazsz", "9"},
        {"lev_epul", "C"},            {"lev_lh", "D"},                {"lev_em", "4"},
        {"lev_ajto", "5"},            {"th_irsz", "5555"},            {"th_varos", "Lakváros"},
        {"th_utca", "Otthon"},        {"th_hazsz", "7"},              {"th_epul", "E"},
        {"th_lh", "F"},               {"th_em", "6"},                 {"th_ajto", "8"},
        {"telefon", "06 1 234 5678"}, {"email", "iroda@teljes.hu"},   {"uinev", "Ügyintéző Éva"},
        {"szlaszam", "11111111-22222222-33333333"},                   {"banknev", "Bank Zrt."},
        {"asz_nev", "Adat Ádám"},     {"asz_tel", "06 30 1"},         {"asz_asz", "11111111-1-11"},
        {"mnypaszn", "MNYP Kft."},    {"tevkezd", "2020.01.31"},      {"tevvege", "2024.12.01"},
    };
    // The literals are UTF-8 source text with accented letters, which is why fromUtf8 is used.
    for (const auto& t : texts)
        r.setText(t.field, QString::fromUtf8(t.value));
    r.setInt32("tipus", 2);
    r.setInt32("allapot", 1);
    r.setInt32("all_jell", 4);
    r.setInt32("lev_jell", 5);
    r.setInt32("th_jell", 176);
    r.setFlag("kulfoldi", true);
    // Sets items 0, 2 and 4 of the programok flag array.
    for (int i : {0, 2, 4})
        r.setFlag("programok", true, i);
    return r;
}

// Runs `action` once `dialog` is up modally, and closes it if it still is.
void whileShown(QDialog* dialog, const std::function<void()>& action)
{
    // The dialog must be closed because the modal call that opened it returns only once it is
    // hidden; an action that left it open would block the test.
    whenModal(dialog, [dialog, action] {
        action();
        if (dialog->isVisible())
            dialog->reject();
    });
}

struct Windows : WorkFolder
{
    // A file that cannot be opened fails at once.
    Registry impatient{fs, kWork, kProgram, OpenRetry{1, 0}};
    // The windows read and write through impatient, while add() and the checks use the fixture's
    // registry. Both sit on the same work folder, so each sees the other's writes.
    CompanyData data{[this]() -> Registry& { return impatient; }};
    TCegForm list{data};
    TCegLapForm sheet{data};

    Windows()
    {
        // The list is given this sheet, the same one the tests drive through onSheet.
        list.setSheet(&sheet);
        MsgBox::setTestMode(true);
        // Cleared so that recordedTexts starts empty in each test.
        MsgBox::clearRecorded();
    }
    void add(const QList<CegRekord>& records)
    {
        for (CegRekord r : records)
            registry.appendCeg(r);
    }
    QLineEdit* edit(const QString& name) { return sheet.findChild<QLineEdit*>(name); }
    QLineEdit* edit(const char* name) { return edit(QString::fromLatin1(name)); }
    // The sheet on `rec` as record `pozicio` while `inside` runs; the
    // record as saved, if it was.
    std::optional<CegRekord> onSheet(const CegRekord& rec, qint64 pozicio,
                                     const std::function<void()>& inside)
    {
        // The action is queued first because edit does not return while the sheet is shown.
        whileShown(&sheet, inside);
        return sheet.edit(rec, pozicio);
    }
    QStringList lines() const
    {
        QStringList out;
        // Each row's text as the list shows it; deletion and renumbering are checked against these
        // texts.
        for (int i = 0; i < list.Lista->count(); ++i)
            out << list.Lista->text(i);
        return out;
    }
};

} // namespace

class TestCegForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteInTheMiddleArchivesAndRenumbers()
    {
        Windows w;
        w.add({company(QStringLiteral("A")), company(QStringLiteral("B")),
               company(QStringLiteral("C")), company(QStringLiteral("D")),
               company(QStringLiteral("E"))});
        w.list.show();
        QCOMPARE(w.lines().size(), 5);
        // A list shown with show() rather than pick() has its choose button disabled.
        QVERIFY(!w.list.KivalasztGomb->isEnabled());
        w.list.Lista->clearSelection();
        // With no current row, deletion only tells the user to choose one.
        w.list.TorlesGombClick();
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{QStringLiteral("Először válassza ki a tételt, amit törölni szeretne!")});

        w.list.Lista->setCurrentRow(2);
        // The next confirmation is answered no, so nothing is deleted and five rows remain.
        MsgBox::setNextAnswer(false);
        w.list.TorlesGombClick();
        QCOMPARE(w.lines().size(), 5);
        MsgBox::setNextAnswer(true);
        w.list.Lista->setCurrentRow(2);
        w.list.TorlesGombClick();
        const QStringList lines = w.lines();
        QCOMPARE(lines.size(), 4);
        // C was at row 2. Once it is deleted, D takes row 2 and its bracketed number reads [2],
        // and E's reads [3].
        QVERIFY(lines[2].startsWith(QStringLiteral(" D ")));
        QVERIFY(lines[2].endsWith(QStringLiteral("[2]")));
        QVERIFY(lines[3].endsWith(QStringLiteral("[3]")));
        QCOMPARE(w.list.TetelLabel->text().endsWith(QStringLiteral(" tétel")), true);
        // The deleted record goes to the kTcegadatuj file; the first record read back from it must
        // be C.
        const CegRekord archived(Record(kCegRekordLayout, w.read(files::kTcegadatuj)));
        QCOMPARE(archived.text("cegnev"), QStringLiteral("C"));
        // The deletion question is asked with No as its default button.
        QCOMPARE(MsgBox::recordedDefaults().last(), MsgBox::Default::No);
    }

    void pickerHandsTheChosenCompany()
    {
        Windows w;
        w.add({company(QStringLiteral("A")), company(QStringLiteral("B"))});
        bool visible = false;
        // Queued before pick(), which shows the list modally and returns the chosen row.
        whileShown(&w.list, [&] {
            QVERIFY(w.list.KivalasztGomb->isEnabled());
            w.list.Lista->clearSelection();
            w.list.KivalasztGombClick();
            QCOMPARE(
                MsgBox::recordedTexts().value(0),
                QStringLiteral("Először jelölje ki a céget, amelyiket szeretné kiválasztani!"));
            visible = w.list.isVisible();
            w.list.Lista->setCurrentRow(1);
            // Row 1 holds B, so pick() returns B with pozicio 1.
            QTest::keyClick(w.list.Lista, Qt::Key_Return); // Enter picks in picker mode
        });
        std::optional<Located<CegRekord>> picked = w.list.pick();
        QVERIFY(visible);
        QVERIFY(picked);
        QVERIFY(!w.list.isVisible());
        QCOMPARE(picked->record.text("cegnev"), QStringLiteral("B"));
        QCOMPARE(picked->pozicio, 1);

        int current = -1;
        // On the second pick the earlier row is still current, and Escape cancels, so pick()
        // returns nothing.
        whileShown(&w.list, [&] {
            current = w.list.Lista->currentRow();
            QTest::keyClick(w.list.Lista, Qt::Key_Escape);
        });
        picked = w.list.pick();
        QCOMPARE(current, 1); // listapoz survives
        QVERIFY(!picked);
        QVERIFY(!w.list.isVisible());
    }

    void sheetRoundTripsEveryField()
    {
        Windows w;
        const CegRekord full = everyField();
        // A save goes through only when the register holds a company with the sheet's code at that
        // position (see failedSaveKeepsTheSheetOpen). A record named x carrying code 7 is
        // therefore written at position 0 first, and the save overwrites it.
        CegRekord x = company(QStringLiteral("x"));
        x.setKod(full.kod());
        w.write(files::kCegadatuj, x.normalized());
        bool closed = false;
        w.onSheet(full, 0, [&] {
            QCOMPARE(w.sheet.windowTitle(), QStringLiteral("Vállalkozás részletes adatai (7 kód)"));
            // The folder field is locked for an existing company; the next test shows it open for
            // a new one (pozicio -1).
            QVERIFY(!w.sheet.Ekonyvtar->isEnabled());
            QCOMPARE(w.sheet.Eallamp->currentText(), QStringLiteral("HUN Magyarország"));
            w.sheet.RogzitesGombClick();
            closed = !w.sheet.isVisible();
        });
        QVERIFY(closed);
        // The saved bytes equal the normalized full record, so every field the sheet shows comes
        // back unchanged.
        QCOMPARE(w.registry.readCeg(0).bytes(), full.normalized());
    }

    void storedTextsAreCutAndMasksKeepSeparators()
    {
        Windows w;
        CegRekord fresh;
        fresh.CegRekordUrites();
        // kovCegkod 40 gives the new company code 40.
        w.writeCounters(0, 40);
        const std::optional<CegRekord> saved = w.onSheet(fresh, -1, [&] {
            QCOMPARE(w.sheet.windowTitle(),
                     QStringLiteral("Vállalkozás részletes adatai (új felvitel)"));
            QVERIFY(w.sheet.Ekonyvtar->isEnabled());
            // The 30 digits are stored as the first 22, the width of telefon; likewise the 60 u's
            // of ugyvez are cut to 40.
            w.edit("Etelefon")->setText(QStringLiteral("123456789012345678901234567890"));
            w.edit("EUgyvez")->setText(QString(60, QLatin1Char('u')));
            // The text is typed key by key so the field's own input handling applies, and kisbetu
            // is stored upper-cased.
            QTest::keyClicks(w.sheet.Ekonyvtar, QStringLiteral("kisbetu"));
            // The name loses its spaces on both sides, whereas all_irsz below keeps its trailing
            // space.
            w.edit("Ecegnev")->setText(QStringLiteral("  Új cég  "));
            w.edit("Eall_irsz")->setText(QStringLiteral("12 "));
            w.sheet.RogzitesGombClick();
        });
        const CegRekord r = w.registry.readCeg(0);
        QCOMPARE(r.kod(), 40);
        QCOMPARE(r.text("telefon"), QStringLiteral("1234567890123456789012"));
        QCOMPARE(r.text("ugyvez"), QString(40, QLatin1Char('u')));
        QCOMPARE(r.text("konyvtar"), QStringLiteral("KISBETU"));
        QCOMPARE(r.text("cegnev"), QStringLiteral("Új cég"));
        QCOMPARE(r.text("all_irsz"), QStringLiteral("12 "));
        // Empty masked fields keep their separators, with spaces in the digit places. For example,
        // adoszam is 8 spaces, '-', 1 space, '-', 2 spaces.
        QCOMPARE(r.text("adoszam"), QStringLiteral("        - -  "));
        QCOMPARE(r.text("tevkezd"), kUresDatum);
        QCOMPARE(r.text("kshszam"), QStringLiteral("        -    -   -  "));
        QCOMPARE(r.text("szlaszam"), QStringLiteral("        -        -        "));
        QCOMPARE(r.text("allamp"), QString());
        QCOMPARE(saved.value_or(CegRekord()).kod(), 40);

        // The empty account number comes back trimmed and stores the same.
        w.onSheet(r, 0, [&] { w.sheet.RogzitesGombClick(); });
        QCOMPARE(w.registry.readCeg(0).text("szlaszam"), r.text("szlaszam"));
    }

    // Stored codes have two letters, so a three-letter choice is cut to its first two and shown
    // again as the entry the sheet finds for them. AUT becomes AU and shows as AUS; CHE and CHN
    // both become CH and show as CHL.
    void citizenship_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("AUT comes back as AUS") << "AUT Ausztria" << "AU" << "AUS Ausztrália";
        QTest::newRow("CHE comes back as CHL") << "CHE Svájc" << "CH" << "CHL Chile";
        QTest::newRow("CHN comes back as CHL") << "CHN Kína" << "CH" << "CHL Chile";
        QTest::newRow("typed text without an entry") << "XY" << "XY" << "XY";
    }
    void citizenship()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QFETCH(QString, shownAgain);
        Windows w;
        w.add({company(QStringLiteral("x"))});
        w.onSheet(w.registry.readCeg(0), 0, [&] {
            // A text that is in the list is chosen by index; one that is not is typed into the
            // combo's edit field.
            const int index = w.sheet.Eallamp->findText(chosen);
            if (index >= 0)
                w.sheet.Eallamp->setCurrentIndex(index);
            else
                w.sheet.Eallamp->setEditText(chosen);
            w.sheet.RogzitesGombClick();
        });
        QCOMPARE(w.registry.readCeg(0).text("allamp"), stored);
        QString shown;
        // The sheet is opened a second time only to read the citizenship it shows for the stored
        // code.
        w.onSheet(w.registry.readCeg(0), 0, [&] { shown = w.sheet.Eallamp->currentText(); });
        QCOMPARE(shown, shownAgain);
    }

    void foreignFlagClearedChoosesHungary()
    {
        Windows w;
        CegRekord r = company(QStringLiteral("x"));
        r.setFlag("kulfoldi", true);
        r.setText("allamp", QStringLiteral("DE"));
        QStringList shown;
        // DE, stored with the foreign flag set, shows as DEU Németország; unticking the flag
        // switches the choice to HUN Magyarország.
        w.onSheet(r, -1, [&] {
            shown << w.sheet.Eallamp->currentText();
            w.sheet.CBkulfoldi->click();
            shown << w.sheet.Eallamp->currentText();
        });
        QCOMPARE(shown.value(0), QStringLiteral("DEU Németország"));
        QCOMPARE(shown.value(1), QStringLiteral("HUN Magyarország"));
    }

    void seatMirrorsWhatWasEqual()
    {
        Windows w;
        CegRekord fresh;
        fresh.CegRekordUrites();
        // In a blank new company the seat, residence and postal blocks start out equal. So the
        // seat's postcode, city and type are copied into both the th and lev blocks as they
        // change.
        w.onSheet(fresh, -1, [&] {
            w.edit("Eall_irsz")->setText(QStringLiteral("1234"));
            QTest::keyClicks(w.edit("Eall_varos"), QStringLiteral("Kisvaros"));
            w.sheet.CBall_jell->setCurrentIndex(4);
            for (const char* block : {"th", "lev"}) {
                QCOMPARE(w.edit(QStringLiteral("E%1_irsz").arg(QLatin1String(block)))->text(),
                         QStringLiteral("1234"));
                QCOMPARE(w.edit(QStringLiteral("E%1_varos").arg(QLatin1String(block)))->text(),
                         QStringLiteral("Kisvaros"));
            }
            QCOMPARE(w.sheet.CBth_jell->currentIndex(), 4);
            QCOMPARE(w.sheet.CBlev_jell->currentIndex(), 4);
        });

        // An existing company: only the parts equal when the sheet opened follow.
        CegRekord r = company(QStringLiteral("y"));
        r.setText("all_varos", QStringLiteral("Székhelyváros"));
        r.setText("th_varos", QStringLiteral("Lakóváros"));
        r.setText("all_hazsz", QStringLiteral("5"));
        r.setText("th_hazsz", QStringLiteral("5"));
        r.setInt32("all_jell", 4);
        r.setInt32("th_jell", 3);
        bool checked = false;
        // The city differed from the residence's at opening, so it stays Lakóváros. The house
        // number was 5 in both, so it follows to 6. Type 4 against 3 stays 3, and lev_jell, 0
        // against 4, stays 0.
        w.onSheet(r, -1, [&] {
            w.edit("Eall_varos")->setText(QStringLiteral("Máshol"));
            w.edit("Eall_hazsz")->setText(QStringLiteral("6"));
            w.sheet.CBall_jell->setCurrentIndex(5);
            QCOMPARE(w.edit("Eth_varos")->text(), QStringLiteral("Lakóváros"));
            QCOMPARE(w.edit("Eth_hazsz")->text(), QStringLiteral("6"));
            QCOMPARE(w.sheet.CBth_jell->currentIndex(), 3);
            QCOMPARE(w.sheet.CBlev_jell->currentIndex(), 0);
            // Typing in the residence changes nothing else.
            w.edit("Eth_utca")->setText(QStringLiteral("Saját"));
            QCOMPARE(w.edit("Eall_utca")->text(), QString());
            checked = true;
        });
        QVERIFY(checked);
    }

    // Told in a message either way; the typed text stays for another try.
    void failedSaveKeepsTheSheetOpen_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("company no longer in the register") << false;
        QTest::newRow("register cannot be written") << true;
    }
    void failedSaveKeepsTheSheetOpen()
    {
        QFETCH(bool, readOnly);
        Windows w;
        CegRekord x = company(QStringLiteral("x"));
        // In the read-only case the company is at position 0 but its file is made read-only, so
        // the one-try register fails the write. The other case saves at position 5, where no
        // company exists.
        if (readOnly) {
            w.add({x});
            x = w.registry.readCeg(0);
            QFile(w.prefix.host(WorkFolder::path(files::kCegadatuj)))
                .setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        bool visible = false;
        QString typed;
        const std::optional<CegRekord> saved = w.onSheet(x, readOnly ? 0 : 5, [&] {
            w.edit("Ecegnev")->setText(QStringLiteral("Begépelt"));
            w.sheet.RogzitesGombClick();
            visible = w.sheet.isVisible();
            typed = w.edit("Ecegnev")->text();
        });
        QVERIFY(visible);
        QCOMPARE(MsgBox::recordedTexts().size(), 1);
        QCOMPARE(typed, QStringLiteral("Begépelt"));
        QVERIFY(!saved);
        // record() keeps the record handed to the sheet, not the name typed into it.
        QCOMPARE(w.sheet.record().text("cegnev"), QStringLiteral("x"));
    }

    void ceglistaOpensTheRegisterMode()
    {
        test::AssistantOffice office;
        office.addCompany(QStringLiteral("Alfa"));
        QVERIFY(office.start(QDate(2025, 3, 5)));
        TVezerloForm& main = office.main();
        auto* list = main.findChild<TCegForm*>();
        QVERIFY(list);
        bool registerMode = false;
        int rows = -1;
        // Queued before the click because the button opens the list modally; reject() closes it so
        // the click returns.
        test::whenModal(list, [&] {
            registerMode = list->registerMode() && !list->KivalasztGomb->isEnabled();
            rows = list->Lista->count();
            list->reject();
        });
        QTest::mouseClick(main.CeglistaGomb, Qt::LeftButton);
        QVERIFY(registerMode);
        QCOMPARE(rows, 1);
    }

    void everyControlIsNamed()
    {
        Windows w;
        for (QWidget* root : {static_cast<QWidget*>(&w.list), static_cast<QWidget*>(&w.sheet)})
            for (QWidget* c : root->findChildren<QWidget*>()) {
                const QString name = c->objectName();
                // Only fields are checked, meaning objects named with E or CB, and Lista; labels
                // and buttons that share those prefixes are skipped.
                const bool field = name.startsWith(QLatin1Char('E')) || name.startsWith(QLatin1String("CB"))
                                   || name == QLatin1String("Lista");
                if (!field || qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c))
                    continue;
                // The object name is printed on failure so the unnamed control can be found.
                QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
            }
    }
};

// A full application object is created, as the windows need one.
QTEST_MAIN(TestCegForm)
#include "tst_cegform.moc"
