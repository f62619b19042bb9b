/*
 * Builds and fills the contact and company information dialog. The constructor lays out
 * fixed-position labels and two buttons and sets a default URL opener that starts the system's
 * default program and reports a failed start. Every show removes the title-bar buttons and calls
 * FormActivate, which writes the texts from Config and then centres the labels, because their
 * widths depend on those texts. The web button goes through m_openUrl, which setUrlOpener can
 * replace.
 */
#include "assistant/ui/ReklamFormUnit.h"

#include "assistant/engine/SupportFiles.h"
#include "common/FileSystem.h"
#include "common/ProgramStarter.h"
#include "widgets/MsgBox.h"
#include "widgets/TextColour.h"
#include "widgets/TitleBar.h"

#include <QLabel>
#include <QPushButton>

namespace vx::assistant {

namespace {

// The dialog's fixed width; centre() centres every label against it.
constexpr int kWidth = 560;
// Pixels between an e-mail caption and its address.
constexpr int kCaptionGap = 8;
// Pixels between "Program verzió:" and the version text.
constexpr int kVersionGap = 12;

// pointSize 0 keeps the default size and an invalid (default) colour keeps the default colour.
// Labels start at x 0; only their top is final here, centre() sets x once the text is known.
QLabel* label(QWidget* parent, const char* name, int top, int pointSize = 0, bool bold = false,
              const QColor& colour = {}, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    if (colour.isValid())
        setTextColour(l, colour);
    l->move(0, top);
    return l;
}

} // namespace

TReklamForm::TReklamForm(FileSystem& fs, Config config, QWidget* parent)
    : QDialog(parent),
      programFolder(folderText(fs.currentFolder())),
      m_fs(fs),
      m_config(std::move(config))
{
    m_openUrl = [this](const QString& url) {
        // A fresh ProgramStarter for each opening, using the configured wine command.
        const StartResult result = ProgramStarter(m_fs, m_config.wineCommand).openWithDefault(url);
        // A failed start is shown to the user with the starter's own message.
        if (!result.started())
            MsgBox::information(this, result.message);
    };
    setObjectName(QStringLiteral("ReklamForm"));
    setWindowTitle(QStringLiteral("Elérhetőségeink, céginformáció"));
    // No buttons in the title bar: the window closes with its own button or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // 560 by 360; the buttons and labels below use absolute positions inside this size.
    setFixedSize(kWidth, 360);

    Label5 = label(this, "Label5", 16, 14, true);
    Label6 = label(this, "Label6", 44, 14, true);
    Label1 = label(this, "Label1", 88, 0, true);
    Label2 = label(this, "Label2", 112);
    TelefonLabel = label(this, "TelefonLabel", 136);
    // The caption and its address share a row at y 168; centre() places them side by side.
    Mail_cimke1 = label(this, "Mail_cimke1", 168, 0, false, Qt::red, QStringLiteral("Általános információk:"));
    EmailLabel = label(this, "EmailLabel", 168);
    Mail_cimke2 = label(this, "Mail_cimke2", 192, 0, false, Qt::red, QStringLiteral("Technikai segítség:"));
    Email2Label = label(this, "Email2Label", 192);
    Label7 = label(this, "Label7", 228, 12);
    Label3 = label(this, "Label3", 268, 0, false, {}, QStringLiteral("Program verzió:"));
    ProgVerLabel = label(this, "ProgVerLabel", 262, 14, true);
    // The addresses can be selected and copied with the mouse.
    EmailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Email2Label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    WEBgomb = new QPushButton(QStringLiteral("WEB oldal megnyitása böngészőben"), this);
    WEBgomb->setObjectName(QStringLiteral("WEBgomb"));
    WEBgomb->setGeometry(40, 310, 260, 30);
    Button1 = new QPushButton(QStringLiteral("Kilépés az ablakból"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // 560 - 40 - 200 = 320, which leaves the same 40-pixel margin on the right as WEBgomb has on
    // the left.
    Button1->setGeometry(kWidth - 40 - 200, 310, 200, 30);

    connect(WEBgomb, &QPushButton::clicked, this, &TReklamForm::WEBgombClick);
    connect(Button1, &QPushButton::clicked, this, &TReklamForm::Button1Click);
}

void TReklamForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show, once the window exists, and on every show.
    titleBarWithoutButtons(this);
    FormActivate();
}

void TReklamForm::FormActivate()
{
    Label5->setText(m_config.distributorLine1);
    Label6->setText(m_config.distributorLine2);
    Label1->setText(m_config.distributor);
    Label2->setText(m_config.distributorAddress);
    TelefonLabel->setText(QStringLiteral("Telefon: ") + m_config.supportPhones);
    EmailLabel->setText(m_config.infoEmail);
    Email2Label->setText(m_config.supportEmail);
    Label7->setText(QStringLiteral("Elérhetőségünk: ") + m_config.openingHours);
    ProgVerLabel->setText(aboutVersionText(m_fs, programFolder, m_config.developmentMarker));
    // Centring needs the final texts, so it always follows the setText calls.
    centre();
}

void TReklamForm::centre()
{
    const int width = kWidth;
    // Each label is sized to its text and centred: a 200-pixel label moves to (560 - 200) / 2 =
    // 180.
    for (QLabel* l : {Label1, Label2, TelefonLabel, Label5, Label6, Label7}) {
        l->adjustSize();
        l->move((width - l->width()) / 2, l->y());
    }
    for (auto [caption, address] : {std::pair{Mail_cimke1, EmailLabel}, std::pair{Mail_cimke2, Email2Label}}) {
        caption->adjustSize();
        address->adjustSize();
        // The caption, the gap and the address are centred as one unit: with a caption of 150 and
        // an address of 200 the unit is 358 wide, the caption starts at 101 and the address at 101
        // + 150 + 8 = 259.
        caption->move((width - (caption->width() + kCaptionGap + address->width())) / 2, caption->y());
        address->move(caption->x() + caption->width() + kCaptionGap, caption->y());
    }
    Label3->adjustSize();
    ProgVerLabel->adjustSize();
    // Label7 is centred in the first loop, so its left edge is final by now; the version line
    // starts under it.
    Label3->move(Label7->x(), Label3->y());
    ProgVerLabel->move(Label3->x() + Label3->width() + kVersionGap, ProgVerLabel->y());
}

void TReklamForm::WEBgombClick()
{
    m_openUrl(m_config.webSiteUrl);
}

void TReklamForm::Button1Click()
{
    close();
}

} // namespace vx::assistant
