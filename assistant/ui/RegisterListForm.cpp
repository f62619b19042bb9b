/*
 * Builds the widgets shared by every register-list window and hands them to a RegisterListView,
 * which drives search, count and row selection. The constructor creates the heading, the list, the
 * three labels and a search row, then connects the view's requests to the two pure virtual actions
 * and to reject(). Subclasses place searchRow() in their own layout and call applyMode when
 * showing. execPicker sets the mode flag around exec(). Hiding empties the view and then lets the
 * subclass drop its rows through releaseRows.
 */
#include "assistant/ui/RegisterListForm.h"

#include "widgets/FixedFont.h"
#include "widgets/MarkedListView.h"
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
    Lista = new MarkedListView(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fixed);
    Lista->setFontItem(fixed, Qt::red);
    Lista->setAccessibleName(listName);
    // In a fixed-pitch font every character has the same advance, so the width of `columns` copies
    // of 'M' is exactly `columns` character cells; for 40 columns the list is at least 40 cells
    // wide.
    Lista->setMinimumWidth(
        QFontMetrics(fixed).horizontalAdvance(QString(columns, QLatin1Char('M'))));
    TetelLabel = new QLabel(this);
    TetelLabel->setObjectName(QStringLiteral("TetelLabel"));
    KeresoLabel = new QLabel(this);
    KeresoLabel->setObjectName(QStringLiteral("KeresoLabel"));
    TajekLabel = new QLabel(QStringLiteral(" A keresésből az ESC lenyomásával tud kilépni "), this);
    TajekLabel->setObjectName(QStringLiteral("TajekLabel"));
    setTextColour(TajekLabel, Qt::red);
    // Starts hidden; the view receives it below and decides when it shows.
    TajekLabel->hide();

    // Has no parent here; it only becomes part of the window when a subclass adds it through
    // searchRow().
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
    // The mode follows m_picker, which only execPicker sets, so a plain exec() always gives
    // Register mode.
    m_view->setMode(m_picker ? RegisterList::Mode::Picker : RegisterList::Mode::Register);
    kivalaszt->setEnabled(m_picker);
}

void TRegisterListForm::execPicker()
{
    m_picker = true;
    // m_picker stays true for the whole modal run and is reset once exec() returns, whether the
    // window was accepted or rejected.
    exec();
    m_picker = false;
}

int TRegisterListForm::selectedRow(const QString& noneSelected)
{
    const int row = m_view->selected();
    // A negative row is returned unchanged, so callers test for row < 0 after the message.
    if (row < 0)
        MsgBox::information(this, noneSelected);
    return row;
}

void TRegisterListForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The view is loaded with nothing before releaseRows, so it no longer holds any rows when the
    // subclass drops them.
    m_view->load(0, {});
    releaseRows();
}

} // namespace vx::assistant
