#include "assistant/ui/RegisterListForm.h"

#include "widgets/ErrorBox.h"
#include "widgets/ExtListBox.h"
#include "widgets/FixedFont.h"
#include "widgets/MsgBox.h"
#include "widgets/RegisterListView.h"
#include "widgets/TextColour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vx::assistant {

TRegisterListForm::TRegisterListForm(QWidget* parent, const QString& heading,
                                     const QString& listName, int columns)
    : QDialog(parent)
{
    const QFont fixed = fixedPitchFont();
    Label1 = new QLabel(heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fixed);
    Lista = new TExtListBox(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fixed);
    Lista->setFontItem(fixed, Qt::red);
    Lista->setAccessibleName(listName);
    Lista->setMinimumWidth(
        QFontMetrics(fixed).horizontalAdvance(QString(columns, QLatin1Char('M'))));
    TetelLabel = new QLabel(this);
    TetelLabel->setObjectName(QStringLiteral("TetelLabel"));
    KeresoLabel = new QLabel(this);
    KeresoLabel->setObjectName(QStringLiteral("KeresoLabel"));
    TajekLabel = new QLabel(QStringLiteral(" A keresésből az ESC lenyomásával tud kilépni "), this);
    TajekLabel->setObjectName(QStringLiteral("TajekLabel"));
    setTextColour(TajekLabel, Qt::red);
    TajekLabel->hide();

    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(KeresoLabel);
    m_searchRow->addSpacing(8);
    m_searchRow->addWidget(TajekLabel);
    m_searchRow->addStretch();
    m_searchRow->addWidget(TetelLabel, 0, Qt::AlignRight);

    m_view = new RegisterListView(Lista, TetelLabel, KeresoLabel, TajekLabel);
    connect(m_view, &RegisterListView::modifyRequested, this, [this] { ModositGombClick(); });
    connect(m_view, &RegisterListView::pickRequested, this, [this] { KivalasztGombClick(); });
    connect(m_view, &RegisterListView::closeRequested, this, &QDialog::reject);
}

void TRegisterListForm::applyMode(QPushButton* kivalaszt)
{
    m_view->setMode(ok ? RegisterList::Mode::Register : RegisterList::Mode::Picker);
    kivalaszt->setEnabled(!ok);
}

int TRegisterListForm::readSelected(const QString& noneSelected)
{
    const int n = m_view->selectedRecord();
    if (n < 0) {
        MsgBox::information(this, noneSelected);
        return -1;
    }
    return runWithErrorBox(this, [&] { readRecord(n); }) ? n : -1;
}

void TRegisterListForm::pickSelected(const QString& noneSelected, qint64& pozicio)
{
    const int n = readSelected(noneSelected);
    if (n < 0)
        return;
    pozicio = n;
    ok = true;
    accept();
}

} // namespace vx::assistant
