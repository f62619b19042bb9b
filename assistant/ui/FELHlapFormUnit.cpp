/*
 * Edits one operator record. showEvent() fills the controls from record() each time the sheet
 * opens. RogzitesGombClick() copies the controls onto a copy of that record and writes it through
 * the engine's operator store. Only a user edit of the password field sets m_passwordTyped, and
 * that flag decides whether a password is written. A failed or missing write leaves every control
 * as typed.
 */
#include "assistant/ui/FELHlapFormUnit.h"

#include "assistant/engine/Operators.h"
#include "assistant/engine/VezerloEngine.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/EnterNavigation.h"
#include "assistant/ui/UpperCaseValidator.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx::assistant {

namespace {

// A placeholder in the password's own mask: the stored password is there,
// but not in this edit.
const QString kStoredMask = QString(8, QChar(0x25CF));

} // namespace

TFELHlapForm::TFELHlapForm(VezerloEngine& engine, QWidget* parent)
    : RecordSheet(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("FELHlapForm"));
    setWindowTitle(QStringLiteral("Kezelő részletes adatai"));

    // The operator name and the password take at most 10 characters each, and the full name 40.
    EUserNev = namedEdit(this, "EUserNev", 10);
    EUserNev->setValidator(new UpperCaseValidator(EUserNev));
    ENev = namedEdit(this, "ENev", 40);
    EUserPWD = namedEdit(this, "EUserPWD", 10);
    EUserPWD->setEchoMode(QLineEdit::Password);
    CBadmin = new QCheckBox(QStringLiteral("rendszer adminisztrátor"), this);
    CBadmin->setObjectName(QStringLiteral("CBadmin"));
    RogzitesGomb = namedButton(this, "RogzitesGomb", QStringLiteral("&Rögzítés"));
    MegseGomb = namedButton(this, "MegseGomb", QStringLiteral("&Mégse"));

    auto* grid = new QGridLayout(this);
    // A check box carries its own caption, so its label gets no buddy and the box gets no
    // accessible name from it.
    const auto row = [&](int r, const QString& caption, QWidget* field) {
        auto* l = new QLabel(caption, this);
        grid->addWidget(l, r, 0);
        grid->addWidget(field, r, 1);
        if (!qobject_cast<QCheckBox*>(field)) {
            l->setBuddy(field);
            field->setAccessibleName(caption);
        }
    };
    row(0, QStringLiteral("Felh. név"), EUserNev);
    grid->addWidget(new QLabel(QStringLiteral("(ezt kell beírni a bejelentkezéskor)"), this), 0, 2);
    row(1, QStringLiteral("Teljes név"), ENev);
    row(2, QStringLiteral("Jelszó"), EUserPWD);
    row(3, QStringLiteral("Jogosultság"), CBadmin);
    grid->setColumnMinimumWidth(1, 280);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RogzitesGomb);
    buttons->addWidget(MegseGomb);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // textEdited fires only on user edits, so the clear() in showEvent never sets the flag.
    connect(EUserPWD, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
    connect(RogzitesGomb, &QPushButton::clicked, this, &TFELHlapForm::RogzitesGombClick);
    connect(MegseGomb, &QPushButton::clicked, this, &QDialog::reject);
    EnterNavigation::install(this);
}

void TFELHlapForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const KezeloRekord& rec = record();
    EUserNev->setText(rec.usernev().trimmed());
    ENev->setText(rec.nev().trimmed());
    EUserPWD->clear();
    // A new record (negative position) never shows the mask; an existing one shows it only when
    // hasPassword reports a password for the configured key.
    const bool stored = pozicio() >= 0 && rec.hasPassword(m_engine.config().passwordKey);
    EUserPWD->setPlaceholderText(stored ? kStoredMask : QString());
    m_passwordTyped = false;
    CBadmin->setChecked(rec.admin());
    EUserNev->setFocus();
}

void TFELHlapForm::RogzitesGombClick()
{
    // Works on a copy, so fields not on this sheet keep their stored values.
    KezeloRekord rec = record();
    rec.setUsernev(EUserNev->text());
    rec.setNev(ENev->text());
    rec.setAdmin(CBadmin->isChecked());
    std::optional<qint64> at;
    const bool written = runWithErrorBox(this, [&] {
        Operators operators = m_engine.operators();
        // Once anything was typed into the password edit, its text goes to saveWithPassword even
        // if it was emptied again; otherwise the stored password is kept.
        at = m_passwordTyped ? operators.saveWithPassword(pozicio(), rec, EUserPWD->text())
                             : operators.saveKeepingPassword(pozicio(), rec);
    });
    // A sheet that stays open keeps what was typed, the password too: a
    // second "&Rögzítés" must not store an emptied edit.
    if (!written)
        return;
    // If the write ran but returned no position, the operator has left the register, and the sheet
    // stays open with what was typed.
    if (!at) {
        MsgBox::information(this, kezeloKikerult(rec.kod()) + QLatin1Char(' ') + kNemRogzitve);
        return;
    }
    EUserPWD->clear();
    saved(rec, *at);
}

} // namespace vx::assistant
