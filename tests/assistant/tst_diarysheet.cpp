/*
 * Drives the diary entry sheet through its real widgets with simulated keys and clicks, then
 * checks what it shows, where focus goes and what reaches the diary files. Office sets up two
 * operators and one company. Its open method queues the test action for the moment the sheet turns
 * modal, then calls edit, which returns only once the sheet has closed. The action runs only after
 * the window becomes active, and a sheet still open afterwards is rejected, so edit always
 * returns. The record edit returns is kept in saved, and the engine's diary is read back
 * afterwards to see what was written.
 */
#include "assistant/engine/Naplo.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/FelhFormUnit.h"
#include "assistant/ui/NAPTlapFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "tests/assistant/AssistantOffice.h"
#include "tests/support/WhenModal.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace vx;
using namespace vx::assistant;
using vx::test::whenModal;
using namespace Qt::StringLiterals;

namespace {

// The date the office is started on, in the form the date fields display. A new entry shows it as
// its due date, and a save stamps it as the set date.
const QString kToday = QStringLiteral("2026.03.10");

// An office with two operators without passwords (the first logs in) and one
// company, started on kToday.
struct Office : test::AssistantOffice
{
    // Code returned by addCompany for the only company, used to tie test records to it.
    qint32 cegkod = 0;
    // Holds no value when that sheet was closed without saving.
    std::optional<NaploRekord> saved; // by the last sheet opened

    Office()
    {
        addOperator(QStringLiteral("Irodavezető"));
        addOperator(QStringLiteral("Könyvelő Ödön"));
        cegkod = addCompany(QStringLiteral("Alfa Kft."));
        start(QDate(2026, 3, 10));
    }
    TNAPTlapForm& sheet() { return windows->naptLapForm(); }

    // Opens the sheet on `rec` as entry `pozicio` and runs `action` in it;
    // whether the sheet was accepted.
    bool open(const NaploRekord& rec, qint64 pozicio, const std::function<void(TNAPTlapForm&)>& action)
    {
        // The callback is registered before edit, because edit does not return until the sheet is
        // closed.
        whenModal(&sheet(), [this, action] {
            // Leaving a field is a focus change, which needs the window active.
            if (QTest::qWaitForWindowActive(&sheet()))
                action(sheet());
            // If the action neither saved nor closed the sheet, edit would keep waiting. Rejecting
            // the sheet here makes edit return no record.
            if (sheet().isVisible())
                sheet().reject();
        });
        saved = sheet().edit(rec, pozicio);
        return saved.has_value();
    }
    bool openNew(const std::function<void(TNAPTlapForm&)>& action)
    {
        // A cleared record at position -1 is how the sheet is asked for a new entry.
        NaploRekord rec;
        rec.NaploRekordUrites();
        return open(rec, -1, action);
    }
};

// Builds a saved-looking entry with serial 1, the given due date, warning start, warning end and a
// fixed text. Every other field keeps its cleared value.
NaploRekord stored(const QString& datum, const QString& figykezd, const QString& figyvege)
{
    NaploRekord rec;
    rec.NaploRekordUrites();
    rec.setInt32(NaploRekord::kSorszam, 1);
    rec.setText(NaploRekord::kDatum, datum);
    rec.setText(NaploRekord::kFigykezd, figykezd);
    rec.setText(NaploRekord::kFigyvege, figyvege);
    rec.setSzoveg(QStringLiteral("Áfabevallás"));
    return rec;
}

// Types over the whole field, as a user who selected it.
void typeOver(QLineEdit* e, const QString& text)
{
    // Selecting all first makes the typed keys replace the old content instead of being inserted
    // into it. Masked date fields then show the typed digits inside their mask.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Leaves the field as Enter does.
void leave(QLineEdit* e)
{
    // Enter moves focus on from the field. That runs the handlers that fill names and warning
    // dates, as the tests below rely on.
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

class TestDiarySheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activationFillsTheControls_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QStringList>("shown"); // EDatum, Ekinek, EFelhNev, ECegKod, ECegNev,
                                                // EAllapot, ELezard, ELezarNev, ESzoveg
        QTest::addColumn<bool>("egy");
        // A new entry shows today's date, code 0 with the all-companies name, the active status
        // and an empty closing date. The everyone radio is checked.
        QTest::newRow("new entry")
            << true
            << QStringList{kToday, u""_s, u""_s, u"0"_s, u"Összes cég"_s, u"Aktív"_s, kUresDatum, u""_s, u""_s} << false;
        // The closed entry shows operator 2 and the company by name, its closing date and closer,
        // and the text without the leading blanks the record holds.
        QTest::newRow("closed entry of an operator and a company")
            << false
            << QStringList{u"2026.02.28"_s, u"2"_s, u"Könyvelő Ödön"_s, u"1"_s, u"Alfa Kft."_s, u"Befejezett"_s,
                           u"2026.03.01"_s, u"Irodavezető"_s, u"Áfabevallás"_s}
            << true;
    }
    void activationFillsTheControls()
    {
        QFETCH(bool, isNew);
        QFETCH(QStringList, shown);
        QFETCH(bool, egy);
        Office o;
        // Fields set for the closed row. The new row clears them again, so only a cleared record
        // reaches the sheet.
        NaploRekord rec = stored(QStringLiteral("2026.02.28"), kUresDatum, kUresDatum);
        // Leading blanks in the stored text must not reach ESzoveg, which the loop below compares
        // untrimmed.
        rec.setSzoveg(QStringLiteral("  Áfabevallás"));
        rec.setInt32(NaploRekord::kKinek, 2);
        rec.setInt32(NaploRekord::kCegkod, o.cegkod);
        rec.setInt32(NaploRekord::kStatusz, Kesz);
        rec.setText(NaploRekord::kLezard, QStringLiteral("2026.03.01"));
        rec.setInt32(NaploRekord::kLezaro, 1);
        if (isNew)
            rec.NaploRekordUrites();
        QStringList seen;
        QWidget* focus = nullptr;
        // Starts as the opposite of the expectation. If the action never ran, for example because
        // the window never became active, the final comparison fails.
        bool kinekEnabled = !egy;
        o.open(rec, isNew ? -1 : 0, [&](TNAPTlapForm& s) {
            for (QLineEdit* e : {s.EDatum, s.Ekinek, s.EFelhNev, s.ECegKod, s.ECegNev, s.EAllapot,
                                 s.ELezard, s.ELezarNev, s.ESzoveg}) {
                // Masked fields are read through displayText, so an empty date is compared as the
                // sheet draws it, mask separators included.
                const QString text = e->inputMask().isEmpty() ? e->text() : e->displayText();
                // Names are shown as stored, filled with blanks.
                const bool name = e == s.EFelhNev || e == s.ECegNev || e == s.ELezarNev;
                seen << (name ? text.trimmed() : text);
            }
            QCOMPARE(s.RBkivalasztott->isChecked(), egy);
            QCOMPARE(s.RBmindenki->isChecked(), !egy);
            kinekEnabled = s.Ekinek->isEnabled();
            // Captured while the sheet is still open.
            focus = QApplication::focusWidget();
        });
        QCOMPARE(seen, shown);
        QCOMPARE(kinekEnabled, egy);
        // Activation puts the focus on the due date field in both rows.
        QCOMPARE(focus, o.sheet().EDatum);
        if (isNew)
            QCOMPARE(o.sheet().record().beallito(), o.engine().BejelentkezettKezelo);
        QVERIFY(o.naplo().all().isEmpty()); // closed without saving
    }

    void everyEditHasAnAccessibleNameAndLabelsNone()
    {
        // Checked on the sheet's widgets without opening it. Each failure message names the
        // offending widget.
        Office o;
        for (QLineEdit* e : o.sheet().findChildren<QLineEdit*>())
            QVERIFY2(!e->accessibleName().isEmpty(), qPrintable(e->objectName()));
        for (QLabel* l : o.sheet().findChildren<QLabel*>())
            QVERIFY2(l->accessibleName().isEmpty(), qPrintable(l->text()));
    }

    void leavingTheDateSetsTheWarningDates_data()
    {
        QTest::addColumn<QString>("storedKezd");
        QTest::addColumn<QString>("screenKezd"); // typed before the date; never decides
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kezd");
        QTest::addColumn<QString>("vege");
        // With no stored start, both warning dates take the typed date even though the screen
        // shows another start.
        QTest::newRow("empty stored start: both follow, whatever the screen shows")
            << kUresDatum << "20260101" << "20260401" << "2026.04.01" << "2026.04.01";
        // The stored start, not the one on screen, is compared with the date left. If it is
        // earlier, only the end moves. If it is later, both move.
        QTest::newRow("stored start earlier: only the end")
            << "2026.03.01" << "" << "20260401" << "2026.03.01" << "2026.04.01";
        QTest::newRow("stored start later: both follow")
            << "2026.05.01" << "" << "20260401" << "2026.04.01" << "2026.04.01";
        // Only the year is typed, and the mask pads the rest with blanks. As text, blanks sort
        // before digits, so it counts as earlier than the stored start and both warning fields
        // take the incomplete text.
        QTest::newRow("incomplete date sorts before a stored start")
            << "2026.03.01" << "" << "2026" << "2026.  .  " << "2026.  .  ";
    }
    void leavingTheDateSetsTheWarningDates()
    {
        QFETCH(QString, storedKezd);
        QFETCH(QString, screenKezd);
        QFETCH(QString, typed);
        QFETCH(QString, kezd);
        QFETCH(QString, vege);
        Office o;
        QStringList seen;
        QWidget* next = nullptr;
        // The stored end equals the due date, so only the start rule decides the outcome.
        o.open(stored(QStringLiteral("2026.03.20"), storedKezd, QStringLiteral("2026.03.20")), 0,
               [&](TNAPTlapForm& s) {
                   if (!screenKezd.isEmpty())
                       typeOver(s.EFigyKezd, screenKezd);
                   typeOver(s.EDatum, typed);
                   leave(s.EDatum);
                   // After the due date is left, the focus lands on the warning start.
                   next = QApplication::focusWidget();
                   seen << s.EFigyKezd->displayText() << s.EFigyVege->displayText();
               });
        QCOMPARE(seen, (QStringList{kezd, vege}));
        QCOMPARE(next, o.sheet().EFigyKezd);
    }

    // For a new entry, each date left moves both warning dates. This includes the second date,
    // even though the start set by the first date is earlier than it.
    void newEntryFollowsEveryDateLeft()
    {
        Office o;
        QStringList seen;
        o.openNew([&](TNAPTlapForm& s) {
            for (const char* date : {"20260320", "20260401"}) {
                typeOver(s.EDatum, QString::fromLatin1(date));
                leave(s.EDatum);
                seen << s.EFigyKezd->displayText() << s.EFigyVege->displayText();
            }
        });
        QCOMPARE(seen, (QStringList{u"2026.03.20"_s, u"2026.03.20"_s, u"2026.04.01"_s, u"2026.04.01"_s}));
    }

    void operatorFieldsFollowTheRadioAndTheCode()
    {
        Office o;
        QStringList seen;
        // look records the operator code, the trimmed name and whether the code field is enabled,
        // joined by bars.
        const auto look = [&](TNAPTlapForm& s) {
            seen << QStringLiteral("%1|%2|%3").arg(s.Ekinek->text(), s.EFelhNev->text().trimmed(),
                                                   s.Ekinek->isEnabled() ? u"be"_s : u"ki"_s);
        };
        o.openNew([&](TNAPTlapForm& s) {
            // Choosing a selected operator fills code 0 with the everyone name and enables the
            // code field.
            QTest::mouseClick(s.RBkivalasztott, Qt::LeftButton);
            look(s);
            typeOver(s.Ekinek, QStringLiteral("2"));
            leave(s.Ekinek);
            look(s);
            // An unknown code keeps the typed text but empties the name. An unknown company code
            // does the same to ECegNev below.
            typeOver(s.Ekinek, QStringLiteral("9"));
            leave(s.Ekinek);
            look(s);
            typeOver(s.ECegKod, QStringLiteral("77"));
            leave(s.ECegKod);
            seen << s.ECegNev->text();
            // Switching back to everyone empties both operator fields and disables the code field.
            QTest::mouseClick(s.RBmindenki, Qt::LeftButton);
            look(s);
        });
        QCOMPARE(seen, (QStringList{u"0|Mindenki|be"_s, u"2|Könyvelő Ödön|be"_s, u"9||be"_s, u""_s, u"||ki"_s}));
    }

    void enteringTheOperatorNamePassesTheFocusOn()
    {
        Office o;
        QList<QWidget*> seen;
        o.openNew([&](TNAPTlapForm& s) {
            QTest::mouseClick(s.RBkivalasztott, Qt::LeftButton);
            // Enter in the operator code moves forward to the company code, and Shift+Enter there
            // moves back.
            leave(s.Ekinek);
            seen << QApplication::focusWidget();
            QTest::keyClick(s.ECegKod, Qt::Key_Return, Qt::ShiftModifier);
            seen << QApplication::focusWidget();
        });
        QCOMPARE(seen, (QList<QWidget*>{o.sheet().ECegKod, o.sheet().Ekinek}));
    }

    void pickersSetTheCodeAndName_data()
    {
        QTest::addColumn<bool>("company");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<qint32>("field");
        // Row 1 of the operator list is the second operator, code 2. Row 0 of the company list is
        // the only company, code 1. Closing a picker without choosing leaves code 0 with the
        // everyone or all-companies name.
        QTest::newRow("operator chosen") << false << true << QStringList{u"2"_s, u"Könyvelő Ödön"_s} << 2;
        QTest::newRow("operator picker closed") << false << false << QStringList{u"0"_s, u"Mindenki"_s} << 0;
        QTest::newRow("company chosen") << true << true << QStringList{u"1"_s, u"Alfa Kft."_s} << 1;
        QTest::newRow("company picker closed") << true << false << QStringList{u"0"_s, u"Összes cég"_s} << 0;
    }
    void pickersSetTheCodeAndName()
    {
        QFETCH(bool, company);
        QFETCH(bool, choose);
        QFETCH(QStringList, shown);
        QFETCH(qint32, field);
        Office o;
        QStringList seen;
        bool stillOpen = false;
        o.openNew([&](TNAPTlapForm& s) {
            QTest::mouseClick(s.RBkivalasztott, Qt::LeftButton);
            QLineEdit* code = company ? s.ECegKod : s.Ekinek;
            // The pickers are the office's shared windows, fetched here before the sheet opens
            // them.
            QDialog* picker = company ? static_cast<QDialog*>(&o.windows->cegForm())
                                      : static_cast<QDialog*>(&o.windows->felhForm());
            auto* lista = picker->findChild<MarkedListView*>(QStringLiteral("Lista"));
            // Queued before F1, because the picker runs modally from inside the key handling.
            whenModal(picker, [&] {
                lista->setCurrentRow(company ? 0 : 1);
                if (choose)
                    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("KivalasztGomb")),
                                      Qt::LeftButton);
                else
                    QTest::keyClick(lista, Qt::Key_Escape);
            });
            code->setFocus();
            // F1 in a code field opens the matching picker.
            QTest::keyClick(code, Qt::Key_F1);
            seen << code->text() << (company ? s.ECegNev : s.EFelhNev)->text().trimmed();
            // The sheet must stay open after the picker closes, including when Escape closed it.
            stillOpen = s.isVisible();
        });
        QCOMPARE(seen, shown);
        QVERIFY(stillOpen);
        // Read after the sheet was rejected: the picker's choice already sits in the sheet's
        // record, though nothing was saved.
        const NaploRekord& rec = o.sheet().record();
        QCOMPARE(company ? rec.cegkod() : rec.kinek(), field);
    }

    void savingWritesTheEntry()
    {
        Office o;
        // A new entry, for an operator and the company.
        QVERIFY(o.openNew([&](TNAPTlapForm& s) {
            typeOver(s.EDatum, QStringLiteral("20260401"));
            leave(s.EDatum);
            s.ESzoveg->setText(QStringLiteral("Áfabevallás"));
            QTest::mouseClick(s.RBkivalasztott, Qt::LeftButton);
            typeOver(s.Ekinek, QStringLiteral("2"));
            // The company code is typed without leaving the field, yet the save still takes it.
            typeOver(s.ECegKod, QStringLiteral("1"));
            // Saving accepts the sheet, so open returns true.
            QTest::mouseClick(s.RogzitesGomb, Qt::LeftButton);
        }));
        QList<NaploRekord> all = o.naplo().all();
        QCOMPARE(all.size(), 1);
        // Copied, because the second open rewrites the file.
        const NaploRekord first = all[0];
        QCOMPARE(first.sorszam(), 1);
        // The text is stored padded with blanks to 50 characters. Both warning dates took the due
        // date when it was left.
        QCOMPARE((QStringList{first.datum(), first.figykezd(), first.figyvege(), first.szoveg()}),
                 (QStringList{u"2026.04.01"_s, u"2026.04.01"_s, u"2026.04.01"_s,
                              QStringLiteral("Áfabevallás").leftJustified(50)}));
        QCOMPARE(first.kinek(), 2);
        QCOMPARE(first.cegkod(), 1);
        QCOMPARE(first.beallito(), o.engine().BejelentkezettKezelo);
        // The set date is the office start date, kToday.
        QCOMPARE(first.beallitva(), kToday);

        // Edited: everyone, an incomplete due date kept as typed.
        QVERIFY(o.open(first, 0, [&](TNAPTlapForm& s) {
            QTest::mouseClick(s.RBmindenki, Qt::LeftButton);
            // The incomplete date is not left before saving. The saved warning start still takes
            // it, since the stored start sorts after it.
            typeOver(s.EDatum, QStringLiteral("2026"));
            QTest::mouseClick(s.RogzitesGomb, Qt::LeftButton);
        }));
        all = o.naplo().all();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].sorszam(), 1);
        QCOMPARE(all[0].datum(), QStringLiteral("2026.  .  "));
        QCOMPARE(all[0].figykezd(), QStringLiteral("2026.  .  "));
        QCOMPARE(all[0].kinek(), 0);
        // value_or turns a missing record into a failed comparison instead of an exception.
        QCOMPARE(o.saved.value_or(NaploRekord()).bytes(), all[0].bytes());
        // Because the due date changed, the entry's previous state went to the history file, byte
        // for byte.
        QCOMPARE(o.prefix.read(Office::kOwn + QStringLiteral("\\naptback.dta")), first.normalized());
    }

    void codeNotAWholeNumberStopsTheSave_data()
    {
        QTest::addColumn<bool>("company");
        QTest::newRow("operator code") << false;
        QTest::newRow("company code") << true;
    }
    void codeNotAWholeNumberStopsTheSave()
    {
        QFETCH(bool, company);
        Office o;
        bool stillOpen = false;
        QString typedBack;
        // The save must refuse a code that is not a whole number, whichever code field holds it.
        const bool accepted = o.openNew([&](TNAPTlapForm& s) {
            QTest::mouseClick(s.RBkivalasztott, Qt::LeftButton);
            QLineEdit* code = company ? s.ECegKod : s.Ekinek;
            typeOver(code, QStringLiteral("1.5"));
            QTest::mouseClick(s.RogzitesGomb, Qt::LeftButton);
            stillOpen = s.isVisible();
            typedBack = code->text();
            // Escape in the text field closes the sheet without saving, so open returns false.
            QTest::keyClick(s.ESzoveg, Qt::Key_Escape);
        });
        QVERIFY(!accepted);
        QVERIFY(stillOpen);
        QCOMPARE(typedBack, QStringLiteral("1.5"));
        // Exactly one message was shown, and it writes the value with a decimal comma.
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("'1,5' nem érvényes szám")});
        QVERIFY(o.naplo().all().isEmpty());
        // The refused code never reached the record, which keeps the cleared operator code.
        QCOMPARE(o.sheet().record().kinek(), 0);
    }
};

QTEST_MAIN(TestDiarySheet)
#include "tst_diarysheet.moc"
