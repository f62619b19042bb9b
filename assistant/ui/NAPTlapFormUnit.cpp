/*
 * Shows and edits one deadline-diary entry, working on RecordSheet's copy of it. Each showing runs
 * FormActivate, which fills the controls from that copy and gives a new entry (position -1)
 * today's date and the logged-in operator as its setter. An event filter on the date and the two
 * code fields reacts to the user. Leaving the date moves the warning dates, leaving a code shows
 * its name, and F1 opens the matching list as a picker. "&Rögzítés" copies the fields into a copy
 * of the record and calls NaploMentes. When the entry no longer exists, the sheet stays open with
 * a message; otherwise saved() closes it with the written record.
 */
#include "assistant/ui/NAPTlapFormUnit.h"

#include "assistant/engine/VezerloEngine.h"
#include "assistant/ui/CegFormUnit.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/EnterNavigation.h"
#include "assistant/ui/FelhFormUnit.h"
#include "common/DFuggvenyek.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>
#include <utility>

namespace vx::assistant {

namespace {

// A blank stands for a digit not typed, so an empty date reads "    .  .  ",
// the records' empty date, and an incomplete one is kept as typed.
const QString kDatumMaszk = QStringLiteral("0000.00.00; ");

} // namespace

// An operator or company code with the name beside it and the list that
// picks it.
struct TNAPTlapForm::CodeField
{
    // The edit holding the code as typed.
    QLineEdit* code = nullptr;
    QLineEdit* name = nullptr;
    // The record field that a picked code is written into.
    const RecordField* field = nullptr;
    // Looks up the stored name for a code.
    std::function<QString(qint32)> nameOf;
    // The list as a picker: the chosen code and its name as stored, or
    // nothing when none was chosen.
    std::function<std::optional<std::pair<qint32, QString>>()> pick;
};

TNAPTlapForm::TNAPTlapForm(VezerloEngine& engine, QWidget* parent)
    : RecordSheet(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("NAPTlapForm"));
    setWindowTitle(QStringLiteral("Esemény adatlapja"));

    // Every edit gets its object name, maximum length and accessible name here.
    const auto edit = [this](const char* name, const QString& accessible, int maxLength) {
        QLineEdit* e = namedEdit(this, name, maxLength);
        e->setAccessibleName(accessible);
        return e;
    };
    // Date edits hold exactly the ten mask characters.
    const auto date = [&](const char* name, const QString& accessible) {
        QLineEdit* e = edit(name, accessible, 10);
        e->setInputMask(kDatumMaszk);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    // 32767 is QLineEdit's default maximum length, so shown fields are not limited. They only
    // display names and states.
    const auto shown = [&](const char* name, const QString& accessible) {
        QLineEdit* e = edit(name, accessible, 32767);
        e->setReadOnly(true);
        return e;
    };
    const auto radio = [this](const char* name, const QString& caption) {
        auto* b = new QRadioButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    // Created in the order Enter walks them.
    EDatum = date("EDatum", QStringLiteral("Dátum"));
    EFigyKezd = date("EFigyKezd", QStringLiteral("Figyelmeztetés kezdete"));
    EFigyVege = date("EFigyVege", QStringLiteral("Figyelmeztetés vége"));
    ESzoveg = edit("ESzoveg", QStringLiteral("Feladat"), 50);
    RBmindenki = radio("RBmindenki", QStringLiteral("Mindenki"));
    RBkivalasztott = radio("RBkivalasztott", QStringLiteral("Egy kiválasztott:"));
    Ekinek = edit("Ekinek", QStringLiteral("Felhasználó kódja"), 11);
    EFelhNev = shown("EFelhNev", QStringLiteral("Felhasználó neve"));
    ECegKod = edit("ECegKod", QStringLiteral("Cégkód"), 11);
    ECegNev = shown("ECegNev", QStringLiteral("Cég neve"));
    EAllapot = shown("EAllapot", QStringLiteral("Állapot"));
    ELezard = shown("ELezard", QStringLiteral("Lezárás dátuma"));
    ELezarNev = shown("ELezarNev", QStringLiteral("Lezáró neve"));
    RogzitesGomb = namedButton(this, "RogzitesGomb", QStringLiteral("&Rögzítés"));
    MegseGomb = namedButton(this, "MegseGomb", QStringLiteral("&Mégse"));

    auto* grid = new QGridLayout(this);
    int r = 0;
    // The caption goes in column 0, and the widgets go in column 1 in a row that ends with a
    // stretch. The row is returned so that callers can insert more widgets before the stretch.
    const auto row = [&](const QString& caption, QWidget* buddy, const QList<QWidget*>& line) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        grid->addWidget(l, r, 0);
        auto* box = new QHBoxLayout;
        for (QWidget* w : line)
            box->addWidget(w);
        box->addStretch();
        grid->addLayout(box, r++, 1);
        return box;
    };
    row(QStringLiteral("Dátum"), EDatum, {EDatum});
    QHBoxLayout* figy = row(QStringLiteral("Figyelmeztetés kezdete"), EFigyKezd, {EFigyKezd});
    auto* vege = new QLabel(QStringLiteral("vége"), this);
    vege->setBuddy(EFigyVege);
    // The "vége" caption and the end-date edit go right after EFigyKezd, ahead of the stretch.
    figy->insertWidget(1, vege);
    figy->insertWidget(2, EFigyVege);
    row(QStringLiteral("Feladat"), ESzoveg, {ESzoveg});
    row(QStringLiteral("Felhasználó"), RBmindenki, {RBmindenki, RBkivalasztott, Ekinek, EFelhNev});
    row(QStringLiteral("Cég"), ECegKod, {ECegKod, ECegNev});
    row(QStringLiteral("Állapot"), EAllapot, {EAllapot});
    row(QStringLiteral("Lezárás"), ELezard, {ELezard, ELezarNev});
    // Widths are counted in digit widths of the sheet's font: 14 for the date and state fields, 8
    // for the codes.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (QLineEdit* e : {EDatum, EFigyKezd, EFigyVege, ELezard, EAllapot})
        e->setFixedWidth(14 * digit);
    for (QLineEdit* e : {Ekinek, ECegKod})
        e->setFixedWidth(8 * digit);
    ELezard->setAlignment(Qt::AlignCenter);
    ESzoveg->setMinimumWidth(52 * digit);
    for (QLineEdit* e : {EFelhNev, ECegNev, ELezarNev})
        e->setMinimumWidth(32 * digit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RogzitesGomb);
    buttons->addWidget(MegseGomb);
    grid->addLayout(buttons, r, 0, 1, 2);

    // Both radio buttons run the same rule, which reads the checked state itself.
    connect(RBmindenki, &QRadioButton::clicked, this, &TNAPTlapForm::RBClick);
    connect(RBkivalasztott, &QRadioButton::clicked, this, &TNAPTlapForm::RBClick);
    connect(RogzitesGomb, &QPushButton::clicked, this, &TNAPTlapForm::RogzitesGombClick);
    // Cancel does not call saved(), so edit() returns nothing.
    connect(MegseGomb, &QPushButton::clicked, this, &QDialog::reject);
    // Only these four controls are watched. The date and the code fields react to leaving, the
    // codes to F1, and the name field to gaining focus.
    for (QLineEdit* e : {EDatum, Ekinek, EFelhNev, ECegKod})
        e->installEventFilter(this);
    EnterNavigation::install(this);
}

// Describes the operator or the company code field. For any other control it returns an empty
// description with code null, which callers test. The pickers are the lists given to setPickers.
TNAPTlapForm::CodeField TNAPTlapForm::codeField(QObject* control)
{
    using Chosen = std::optional<std::pair<qint32, QString>>;
    if (control == Ekinek)
        return {Ekinek, EFelhNev, &NaploRekord::kKinek,
                [this](qint32 kod) { return m_engine.operators().KezeloNeve(kod); },
                [this]() -> Chosen {
                    const auto picked = m_felh->pick();
                    if (!picked)
                        return std::nullopt;
                    // The operator list gives the name from nev(), and the company list gives the
                    // "cegnev" text.
                    return std::pair{picked->record.kod(), picked->record.nev()};
                }};
    if (control == ECegKod)
        return {ECegKod, ECegNev, &NaploRekord::kCegkod,
                [this](qint32 kod) { return m_engine.registry().CegNeve(kod); },
                [this]() -> Chosen {
                    const auto picked = m_ceg->pick();
                    if (!picked)
                        return std::nullopt;
                    return std::pair{picked->record.kod(), picked->record.text("cegnev")};
                }};
    return {};
}

void TNAPTlapForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TNAPTlapForm::FormActivate()
{
    NaploRekord& rec = working();
    // Only a new entry is given today's date and the logged-in operator as setter, and only in the
    // working copy.
    if (pozicio() == -1) {
        rec.setText(NaploRekord::kDatum, m_engine.todayText);
        rec.setInt32(NaploRekord::kBeallito, m_engine.BejelentkezettKezelo);
    }
    EDatum->setText(rec.datum());
    EFigyKezd->setText(rec.figykezd());
    EFigyVege->setText(rec.figyvege());
    // TrimSpaces is applied to the task text before it is shown.
    ESzoveg->setText(TrimSpaces(rec.szoveg()));
    EAllapot->setText(AllapotSzoveg(rec.statusz()));
    ELezard->setText(rec.lezard());
    // A company code of 0 is shown as "0".
    ECegKod->setText(QString::number(rec.cegkod()));
    (rec.kinek() != 0 ? RBkivalasztott : RBmindenki)->setChecked(true);
    ECegNev->clear();
    ELezarNev->clear();
    // The names come from the registers; a file that fails leaves them empty.
    runWithErrorBox(this, [&] {
        RBClick();
        ECegNev->setText(m_engine.registry().CegNeve(rec.cegkod()));
        // A closer of 0 leaves the closer's name empty.
        if (rec.lezaro() != 0)
            ELezarNev->setText(m_engine.operators().KezeloNeve(rec.lezaro()));
    });
    EDatum->setFocus();
}

void TNAPTlapForm::RBClick()
{
    // Takes the code from record(), not from the screen, so switching back to one recipient shows
    // the stored code again. With "Mindenki" both fields are cleared and disabled.
    const bool egy = RBkivalasztott->isChecked();
    Ekinek->setEnabled(egy);
    EFelhNev->setEnabled(egy);
    Ekinek->clear();
    EFelhNev->clear();
    if (egy) {
        const qint32 kinek = record().kinek();
        Ekinek->setText(QString::number(kinek));
        runWithErrorBox(this, [&] { EFelhNev->setText(m_engine.operators().KezeloNeve(kinek)); });
    }
}

// Compares the texts as strings. The mask fixes the year.month.day width, so a later date compares
// as the larger text. The warning start takes the due date only when the stored start is empty or
// later than it, while the warning end always takes it.
void TNAPTlapForm::EDatumExit()
{
    // The stored warning start decides, not the one on the screen: a new
    // entry's warning start follows its due date until it is saved.
    const QString datum = EDatum->displayText();
    const QString figykezd = record().figykezd();
    if (figykezd == kUresDatum || figykezd > datum)
        EFigyKezd->setText(datum);
    EFigyVege->setText(datum);
}

void TNAPTlapForm::showName(const CodeField& f)
{
    // The old name goes first, so a code that cannot be read leaves the name empty.
    f.name->clear();
    const QString typed = f.code->text();
    runWithErrorBox(this, [&] {
        qint32 kod = 0;
        try {
            kod = KodSzam(typed);
        } catch (const ConversionError&) {
            return; // no name; storing tells what is wrong with the code
        }
        // A failing lookup is reported in the error box, and the name stays empty.
        f.name->setText(f.nameOf(kod));
    });
}

void TNAPTlapForm::pick(const CodeField& f)
{
    const auto chosen = f.pick();
    // A picker closed without a choice leaves both the record and the fields as they were.
    if (!chosen)
        return;
    const auto& [kod, nev] = *chosen;
    // The picked code goes into the working copy as well as onto the screen.
    working().setInt32(*f.field, kod);
    f.code->setText(QString::number(kod));
    f.name->setText(nev);
}

bool TNAPTlapForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Another window taking over (a picker, a message) is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus also counts as not left while the sheet is hidden.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible())
            break;
        if (watched == EDatum)
            EDatumExit();
        else if (const CodeField f = codeField(watched); f.code)
            showName(f);
        break;
    }
    case QEvent::FocusIn:
        // The name is only shown: the focus passes on, backwards when it
        // came backwards, so that Shift+Enter can get past it.
        if (watched == EFelhNev) {
            // EFelhNev is read-only. Coming backwards, the focus goes on to the code before it;
            // otherwise it goes to the company code.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason)
                Ekinek->setFocus(Qt::BacktabFocusReason);
            else
                ECegKod->setFocus(Qt::TabFocusReason);
        }
        break;
    case QEvent::KeyPress:
        // F1 opens a picker only in a code field, and there the key is used up. F1 in the date
        // edit passes on.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            if (const CodeField f = codeField(watched); f.code) {
                pick(f);
                return true;
            }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TNAPTlapForm::RogzitesGombClick()
{
    // A copy of the record is filled, so the working copy is unchanged when saving fails.
    NaploRekord rec = record();
    std::optional<qint64> at;
    const bool written = runWithErrorBox(this, [&] {
        // Both codes are read before anything is stored: a code that is not
        // a whole number stops the save with its message.
        const qint32 kinek = KodSzam(Ekinek->text());
        const qint32 cegkod = KodSzam(ECegKod->text());
        rec.setText(NaploRekord::kDatum, EDatum->displayText());
        rec.setText(NaploRekord::kFigykezd, EFigyKezd->displayText());
        rec.setText(NaploRekord::kFigyvege, EFigyVege->displayText());
        rec.setSzoveg(ESzoveg->text());
        rec.setInt32(NaploRekord::kKinek, kinek);
        rec.setInt32(NaploRekord::kCegkod, cegkod);
        // NaploMentes gets the position (-1 for a new entry), the record, the logged-in operator
        // and today's date. It returns the position written, or nothing when the entry could not
        // be written.
        at = m_engine.naplo().NaploMentes(pozicio(), rec, m_engine.BejelentkezettKezelo,
                                          m_engine.todayText);
    });
    if (!written)
        return; // the sheet stays open with what was typed
    if (!at) {
        // The message names the entry by its sorszam, and the sheet stays open.
        MsgBox::information(this,
                            bejegyzesKikerult(rec.sorszam()) + QLatin1Char(' ') + kNemRogzitve);
        return;
    }
    // Closes the sheet, so that edit() returns the record as written, and the written position is
    // kept.
    saved(rec, *at);
}

} // namespace vx::assistant
