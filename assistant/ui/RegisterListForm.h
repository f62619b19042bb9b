#pragma once

#include "widgets/RegisterListView.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vx {
class TExtListBox;
}

namespace vx::assistant {

// What the assistant's register-list windows (companies, operators, diary)
// share: the heading, the list with its search and count labels, the mode
// (`ok` true when shown: register, false: picker for a caller) and reading
// the selected record into the window's shared record.
class TRegisterListForm : public QDialog
{
    Q_OBJECT

public:
    QLabel* Label1;
    TExtListBox* Lista;
    QLabel* TetelLabel;
    QLabel* KeresoLabel;
    QLabel* TajekLabel;

    bool ok = false;
    int listapoz() const { return m_view->logic().listapoz(); }
    void setListapoz(int row) { m_view->logic().setListapoz(row); }
    const QString& kereso() const { return m_view->logic().kereso(); }

    // Double-click or Enter on a row: by the mode.
    virtual void ModositGombClick() = 0;
    virtual void KivalasztGombClick() = 0;

protected:
    // `listName` names the list for screen readers; the list is wide enough
    // for `columns` characters.
    TRegisterListForm(QWidget* parent, const QString& heading, const QString& listName,
                      int columns);

    // The search text and its hint on the left, the count on the right.
    QHBoxLayout* searchRow() const { return m_searchRow; }
    // As the window shows: the list takes the mode, "&Kiválaszt" is there
    // for a caller only.
    void applyMode(QPushButton* kivalaszt);
    // The record number of the selected row once readRecord has taken that
    // record in; -1 when no row is selected (after showing `noneSelected`)
    // or when reading failed (after the general error box).
    int readSelected(const QString& noneSelected);
    virtual void readRecord(int n) = 0;
    // "&Kiválaszt": the selected record read in, its number handed over in
    // `pozicio`, and the window closed with `ok` set.
    void pickSelected(const QString& noneSelected, qint64& pozicio);

    RegisterListView* m_view;

private:
    QHBoxLayout* m_searchRow;
};

} // namespace vx::assistant
