/*
 * Shows the system information list, built anew each time the dialog is shown. The constructor
 * creates a fixed-pitch list with bold maroon marked lines and a close button. showEvent calls
 * FormActivate, which clears the list, collects the installation facts (title, install date,
 * program and work folders) and the system facts from `sources`, then adds each line and marks the
 * ones flagged as marked.
 */
#include "assistant/ui/RendInfoFormUnit.h"

#include "assistant/engine/SupportFiles.h"
#include "common/FileSystem.h"
#include "widgets/ExtListBox.h"
#include "widgets/FixedFont.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::assistant {

namespace {

// The title used when there is no parent window or its title is empty.
const QString kMainCaption = QStringLiteral("Orvex-Software - Tervana");
const QColor kMaroon(0x80, 0x00, 0x00);

} // namespace

TRendInfoForm::TRendInfoForm(FileSystem& fs, QWidget* parent)
    : QDialog(parent), programFolder(folderText(fs.currentFolder())), workFolder(programFolder), m_fs(fs)
{
    setObjectName(QStringLiteral("RendInfoForm"));
    setWindowTitle(QStringLiteral("Rendszer információk"));
    setModal(true);
    resize(640, 480);

    ExtListBox1 = new TExtListBox(this);
    ExtListBox1->setObjectName(QStringLiteral("ExtListBox1"));
    ExtListBox1->setAccessibleName(QStringLiteral("Rendszer információk"));
    QFont font = fixedPitchFont();
    font.setPointSize(9);
    ExtListBox1->setFont(font);
    QFont heading = font;
    heading.setBold(true);
    // Marked rows use the bold variant of the list font in maroon.
    ExtListBox1->setFontItem(heading, kMaroon);
    BezarasGomb = new QPushButton(QStringLiteral("&Bezárás"), this);
    BezarasGomb->setObjectName(QStringLiteral("BezarasGomb"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ExtListBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BezarasGomb);
    layout->addLayout(buttons);

    connect(BezarasGomb, &QPushButton::clicked, this, &TRendInfoForm::BezarasGombClick);
}

void TRendInfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TRendInfoForm::FormActivate()
{
    // Wait cursor for the time the facts are gathered; it is restored after the last line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExtListBox1->clear();
    InstallationFacts installation;
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // The title comes from the top-level window of the parent, not from the parent itself.
    installation.title = main && !main->windowTitle().isEmpty() ? main->windowTitle() : kMainCaption;
    installation.installDate = installDateText(m_fs, programFolder);
    installation.programFolder = programFolder;
    installation.workFolder = workFolder;
    for (const InfoLine& line : systemInfoLines(installation, gatherSystemFacts(sources))) {
        ExtListBox1->addItem(line.text);
        if (line.marked)
            ExtListBox1->SetMarked(ExtListBox1->count() - 1, true);
    }
    QApplication::restoreOverrideCursor();
}

void TRendInfoForm::BezarasGombClick()
{
    close();
}

} // namespace vx::assistant
