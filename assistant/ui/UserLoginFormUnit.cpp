/*
 * Asks for the user name and password in a modal dialog that stays on top and has no title-bar
 * buttons. The user name is upper-cased as typed and the password is masked. Enter walks the
 * fields through EnterNavigation, except in the password field, whose filter clicks Rendben. Each
 * show resets `ok` and both fields; Rendben sets `ok` and accepts, Mégse rejects and leaves it
 * false, and the caller reads `ok` and the two edits after exec().
 */
#include "assistant/ui/UserLoginFormUnit.h"

#include "widgets/NamedControls.h"
#include "assistant/ui/EnterNavigation.h"
#include "assistant/ui/UpperCaseValidator.h"
#include "widgets/TitleBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx::assistant {

TUSERloginForm::TUSERloginForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("USERloginForm"));
    setWindowTitle(QStringLiteral("Jelszó bekérés"));

    Eusernev = namedEdit(this, "Eusernev", 10);
    // Parented to the edit, so it lives as long as the edit.
    Eusernev->setValidator(new UpperCaseValidator(Eusernev));
    EPWD = namedEdit(this, "EPWD", 10);
    EPWD->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("Felhasználói név"), this);
    auto* pwdLabel = new QLabel(QStringLiteral("Jelszó"), this);
    userLabel->setBuddy(Eusernev);
    pwdLabel->setBuddy(EPWD);
    // The edits take the label texts as their accessible names.
    Eusernev->setAccessibleName(userLabel->text());
    EPWD->setAccessibleName(pwdLabel->text());

    RendbenGomb = namedButton(this, "RendbenGomb", QStringLiteral("&Rendben"));
    MegseGomb = namedButton(this, "MegseGomb", QStringLiteral("&Mégse"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(Eusernev, 0, 1);
    grid->addWidget(pwdLabel, 1, 0);
    grid->addWidget(EPWD, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RendbenGomb);
    buttons->addWidget(MegseGomb);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(RendbenGomb, &QPushButton::clicked, this, &TUSERloginForm::RendbenGombClick);
    // Cancel only rejects, so `ok` stays false as set when the dialog was shown.
    connect(MegseGomb, &QPushButton::clicked, this, &QDialog::reject);
    EnterNavigation::install(this);
    // Enter walks the fields, but in the last one it answers the dialog: a
    // login is typed and sent with Enter everywhere else too. Installed after
    // the walk, this filter sees the key first.
    RendbenGomb->setDefault(true);
    // The filter is eventFilter below.
    EPWD->installEventFilter(this);
}

bool TUSERloginForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EPWD && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RendbenGomb->click();
            // Consumed, so no later handler moves focus or answers the key again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TUSERloginForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the two buttons answer the login: nothing in the frame may close it.
    titleBarWithoutButtons(this);
    // Each showing starts without the previous answer or its texts.
    ok = false;
    Eusernev->clear();
    EPWD->clear();
    Eusernev->setFocus();
}

void TUSERloginForm::RendbenGombClick()
{
    // `ok` is set before accept(), so it is true by the time exec() returns.
    ok = true;
    accept();
}

} // namespace vx::assistant
