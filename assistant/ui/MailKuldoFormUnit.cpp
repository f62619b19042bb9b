/*
 * Builds the dialog that writes a message to the configured support address and passes it to the
 * mail hand-over. Each time the dialog is shown, FormActivate refills the fields from the config
 * and from the stored own sender. Browsing converts the chosen host path into the file system's
 * path text. Sending checks the attachment first and then calls handover.LevelKuldes with the
 * window's native id. Every way of closing passes through done(), which stores the own address and
 * name before the dialog finishes.
 */
#include "assistant/ui/MailKuldoFormUnit.h"

#include "assistant/engine/SupportFiles.h"
#include "common/FileSystem.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx::assistant {

namespace {

// A line edit named after its field, so it can be found by object name.
QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Copies the label's own font, so the heading differs from the other labels only in weight.
QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TMailKuldoForm::TMailKuldoForm(FileSystem& fs, Config config, QWidget* parent)
    : QDialog(parent),
      programFolder(folderText(fs.currentFolder())),
      handover(fs),
      m_fs(fs),
      m_config(std::move(config))
{
    setObjectName(QStringLiteral("MailKuldoForm"));
    setWindowTitle(QStringLiteral("E-mail küldése"));
    setModal(true);
    resize(520, 330);

    Eemailcim = edit(this, "Eemailcim");
    Etargy = edit(this, "Etargy");
    Ecimzett = edit(this, "Ecimzett");
    ESajatMailCim = edit(this, "ESajatMailCim");
    ESajatNev = edit(this, "ESajatNev");
    Emelleklet = edit(this, "Emelleklet");
    TallozasGomb = new QPushButton(QStringLiteral("Ha nem tudja a melléklet pontos helyét, kattintson ide!"), this);
    TallozasGomb->setObjectName(QStringLiteral("TallozasGomb"));
    KuldesGomb = new QPushButton(QStringLiteral("&Küldés"), this);
    KuldesGomb->setObjectName(QStringLiteral("KuldesGomb"));
    MegseGomb = new QPushButton(QStringLiteral("&Mégse"), this);
    MegseGomb->setObjectName(QStringLiteral("MegseGomb"));

    auto* layout = new QGridLayout(this);
    int row = 0;
    // Each call puts the caption, as the edit's buddy, in column 0 and the edit in column 1, then
    // moves the shared row counter on.
    auto field = [&](const QString& caption, QLineEdit* e) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(e);
        layout->addWidget(l, row, 0);
        layout->addWidget(e, row, 1);
        ++row;
    };
    // Headings span both columns of the grid.
    layout->addWidget(heading(this, QStringLiteral("Címzett adatai")), row++, 0, 1, 2);
    field(QStringLiteral("E-mail cím"), Eemailcim);
    field(QStringLiteral("Üzenet tárgya"), Etargy);
    field(QStringLiteral("Címzett neve"), Ecimzett);
    layout->addWidget(heading(this, QStringLiteral("Küldő adatai (itt adja meg saját e-mail címét és nevét)")), row++,
                      0, 1, 2);
    field(QStringLiteral("Saját mail-cím"), ESajatMailCim);
    field(QStringLiteral("Saját név"), ESajatNev);
    field(QStringLiteral("Melléklet csatolás"), Emelleklet);
    layout->addWidget(TallozasGomb, row++, 1);
    // The empty stretching row keeps the buttons at the bottom when the dialog is enlarged.
    layout->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(KuldesGomb);
    buttons->addWidget(MegseGomb);
    layout->addLayout(buttons, row, 0, 1, 2);
    KuldesGomb->setDefault(true);

    // The default chooser opens a file dialog in the given folder and returns an empty string on
    // cancel, which TallozasGombClick ignores.
    m_chooseFile = [this](const QString& startHost) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Melléklet kiválasztása"), startHost);
    };

    connect(TallozasGomb, &QPushButton::clicked, this, &TMailKuldoForm::TallozasGombClick);
    connect(KuldesGomb, &QPushButton::clicked, this, &TMailKuldoForm::KuldesGombClick);
    connect(MegseGomb, &QPushButton::clicked, this, &TMailKuldoForm::MegseGombClick);
}

void TMailKuldoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so a reopened dialog starts from the config and the stored sender
    // again.
    FormActivate();
}

void TMailKuldoForm::FormActivate()
{
    // Cleared on each showing, so a cancelled showing does not report an earlier send.
    ok = false;
    Eemailcim->setText(m_config.supportEmail);
    Etargy->setText(QStringLiteral("Orvex Asszisztens üzenet"));
    Ecimzett->setText(QStringLiteral("Ügyfélszolgálat"));
    ESajatMailCim->clear();
    ESajatNev->clear();
    Emelleklet->clear();
    OwnSender own;
    // When the own-sender file cannot be read, an empty own sender is written in its place, and a
    // failure to write it is shown in an error box.
    if (readOwnSender(m_fs, programFolder, &own)) {
        ESajatMailCim->setText(own.address);
        ESajatNev->setText(own.name);
    } else {
        runWithErrorBox(this, [&] { writeOwnSender(m_fs, programFolder, {}); });
    }
    ESajatMailCim->setFocus();
}

void TMailKuldoForm::TallozasGombClick()
{
    // The chooser starts in the program folder's host path, and its answer is turned back into
    // path text for the field.
    const QString host = m_chooseFile(m_fs.hostPath(programFolder));
    if (!host.isEmpty())
        Emelleklet->setText(m_fs.pathTextOf(host));
}

void TMailKuldoForm::KuldesGombClick()
{
    MailMessage message;
    message.subject = Etargy->text();
    message.body = supportMailBody(ESajatNev->text());
    // Trimmed, so spaces around the typed path reach neither attachmentProblem nor the hand-over.
    message.attachment = Emelleklet->text().trimmed();
    message.toAddress = Eemailcim->text();
    message.toName = Ecimzett->text();
    message.fromAddress = ESajatMailCim->text();
    message.fromName = ESajatNev->text();
    // The user can correct the path and try again.
    const QString problem = attachmentProblem(m_fs, message.attachment);
    if (!problem.isEmpty()) {
        MsgBox::information(this, problem);
        return;
    }
    // The hand-over gets the top-level window's native id as its parent window.
    handover.parentWindow = quintptr(window()->winId());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = handover.LevelKuldes(message);
    QApplication::restoreOverrideCursor();
    // A nonzero result is an error code. For example, 3 gives "Hiba a levél küldésekor (3)." plus
    // a second line with errorMeaning(3) when that is not empty.
    if (result != 0) {
        QString text = QStringLiteral("Hiba a levél küldésekor (") + QString::number(result) + QStringLiteral(").");
        if (const QString meaning = MailHandover::errorMeaning(result); !meaning.isEmpty())
            text += QLatin1Char('\n') + meaning;
        MsgBox::critical(this, text);
    }
    // Reached whether or not the hand-over reported an error, so ok only tells that sending got
    // past the attachment check.
    ok = true;
    accept();
}

void TMailKuldoForm::MegseGombClick()
{
    // reject() ends in done(), so the own sender is stored on cancel as well.
    reject();
}

void TMailKuldoForm::done(int result)
{
    // A file that cannot be written is reported, but does not keep the user
    // in the window.
    runWithErrorBox(this, [&] { writeOwnSender(m_fs, programFolder, {ESajatMailCim->text(), ESajatNev->text()}); });
    // The own sender is written before the dialog actually closes.
    QDialog::done(result);
}

} // namespace vx::assistant
