/*
 * Asks modally what to do with a target file that already exists. ask shows the path, blocks in
 * exec and returns modja. Each show strips the frame's buttons and resets the choice to "Ne írja
 * felül". Every way the dialog ends goes through done, which turns the ticked radio button into
 * modja and sets ok.
 */
#include "backup/ui/FModFormUnit.h"

#include "widgets/TitleBar.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::backup {

namespace {

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void colourBold(QLabel* label, const QColor& colour)
{
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

TFModForm::TFModForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FModForm"));
    setWindowTitle(QStringLiteral("Felülírás módja"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("A következő fájl létezik!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    colourBold(Label1, Qt::red);
    FileNeve = new QLabel(this);
    FileNeve->setObjectName(QStringLiteral("FileNeve"));
    colourBold(FileNeve, QColor(0x80, 0, 0));
    // The path can be selected and copied but not edited.
    FileNeve->setTextInteractionFlags(Qt::TextSelectableByMouse);

    NeirjaFelul = radio(this, "NeirjaFelul", QStringLiteral("Ne írja felül"));
    IrjaFelul = radio(this, "IrjaFelul", QStringLiteral("Írja felül"));
    MindAmiUjabb = radio(this, "MindAmiUjabb", QStringLiteral("A régebbieket írja felül"));
    Mindet = radio(this, "Mindet", QStringLiteral("Mindet írja felül"));
    RendbenGomb = new QPushButton(QStringLiteral("&Rendben"), this);
    RendbenGomb->setObjectName(QStringLiteral("RendbenGomb"));
    // Enter presses "Rendben".
    RendbenGomb->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(FileNeve);
    layout->addSpacing(8);
    // Radio buttons that share a parent untick each other, so one choice stays ticked.
    for (QRadioButton* b : {NeirjaFelul, IrjaFelul, MindAmiUjabb, Mindet})
        layout->addWidget(b);
    layout->addSpacing(8);
    layout->addWidget(RendbenGomb, 0, Qt::AlignHCenter);

    connect(RendbenGomb, &QPushButton::clicked, this, &TFModForm::RendbenGombClick);
}

int TFModForm::ask(const QString& targetPath)
{
    FileNeve->setText(targetPath);
    exec();
    return modja;
}

void TFModForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The question must be answered: nothing in the frame may close it.
    titleBarWithoutButtons(this);
    // Resetting here means an earlier answer never carries over to the next file.
    FormActivate();
}

void TFModForm::FormActivate()
{
    NeirjaFelul->setChecked(true);
    ok = false;
}

void TFModForm::RendbenGombClick()
{
    accept();
}

void TFModForm::done(int result)
{
    // reject also ends in done, so Escape records the ticked choice just as "Rendben" does.
    FormCloseQuery();
    QDialog::done(result);
}

void TFModForm::FormCloseQuery()
{
    // IrjaFelul gives 1, MindAmiUjabb 2, Mindet 3, and anything else, including NeirjaFelul, gives
    // 0.
    if (IrjaFelul->isChecked())
        modja = 1;
    else if (MindAmiUjabb->isChecked())
        modja = 2;
    else if (Mindet->isChecked())
        modja = 3;
    else
        modja = 0;
    ok = true;
}

} // namespace vx::backup
