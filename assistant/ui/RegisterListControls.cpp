/*
 * Builds the list part shared by register windows: a heading, a fixed-pitch list with its
 * accessible name, and a search row with the search, hint and item-count labels. A
 * RegisterListView is created over the list and the three labels, and its modify, pick and close
 * requests go to the window's callbacks. The search row is returned in the controls for the caller
 * to place in its own layout. readSelectedRecord reads the selected record, giving a message when
 * nothing is selected and an error box when reading fails.
 */
#include "assistant/ui/RegisterListControls.h"

#include "assistant/ui/Controls.h"
#include "widgets/ErrorBox.h"
#include "widgets/ExtListBox.h"
#include "widgets/FixedFont.h"
#include "widgets/MsgBox.h"
#include "widgets/RegisterListView.h"
#include "widgets/TextColour.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

namespace vx::assistant {

RegisterListControls makeRegisterListControls(QDialog* window, const QString& heading,
                                              const QString& listName, int columns,
                                              const std::function<void()>& modify,
                                              const std::function<void()>& pick)
{
    RegisterListControls c{};
    const QFont fixed = fixedPitchFont();
    c.Label1 = new QLabel(heading, window);
    c.Label1->setObjectName(QStringLiteral("Label1"));
    c.Label1->setFont(fixed);
    c.Lista = new TExtListBox(window);
    c.Lista->setObjectName(QStringLiteral("Lista"));
    c.Lista->setFont(fixed);
    c.Lista->setFontItem(fixed, Qt::red);
    c.Lista->setAccessibleName(listName);
    // The minimum width is `columns` widths of 'M' in the fixed font; for example, 80 columns make
    // 80 such widths.
    c.Lista->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(columns, QLatin1Char('M'))));
    c.TetelLabel = new QLabel(window);
    c.TetelLabel->setObjectName(QStringLiteral("TetelLabel"));
    c.KeresoLabel = new QLabel(window);
    c.KeresoLabel->setObjectName(QStringLiteral("KeresoLabel"));
    c.TajekLabel = new QLabel(QStringLiteral(" A keresésből az ESC lenyomásával tud kilépni "), window);
    c.TajekLabel->setObjectName(QStringLiteral("TajekLabel"));
    setTextColour(c.TajekLabel, Qt::red);
    // The search hint starts hidden.
    c.TajekLabel->hide();

    c.searchRow = new QHBoxLayout;
    c.searchRow->addWidget(c.KeresoLabel);
    c.searchRow->addSpacing(8);
    c.searchRow->addWidget(c.TajekLabel);
    c.searchRow->addStretch();
    // The item count sits at the right end of the search row, after the stretch.
    c.searchRow->addWidget(c.TetelLabel, 0, Qt::AlignRight);

    c.view = new RegisterListView(c.Lista, c.TetelLabel, c.KeresoLabel, c.TajekLabel);
    QObject::connect(c.view, &RegisterListView::modifyRequested, window, modify);
    QObject::connect(c.view, &RegisterListView::pickRequested, window, pick);
    // A close request from the view rejects the whole window.
    QObject::connect(c.view, &RegisterListView::closeRequested, window, &QDialog::reject);
    return c;
}

int readSelectedRecord(QWidget* window, const RegisterListView& view, const QString& noneSelected,
                       const std::function<void(int)>& read)
{
    // A negative number means no record is selected.
    const int n = view.selectedRecord();
    if (n < 0) {
        MsgBox::information(window, noneSelected);
        return -1;
    }
    // Returns the record number only when read completes. When it fails, the error box shows the
    // failure and the result is -1, the same as for no selection.
    return runWithErrorBox(window, [&] { read(n); }) ? n : -1;
}

} // namespace vx::assistant
