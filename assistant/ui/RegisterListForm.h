#pragma once

#include "assistant/engine/Located.h"
#include "widgets/RegisterListView.h"

#include <QDialog>

#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vx {
class MarkedListView;
}

namespace vx::assistant {

// What the assistant's register-list windows (companies, operators, diary)
// share: the heading, the list with its search and count labels, and the
// mode. Shown with exec() a window is the register of its records; pick()
// shows it as a picker for a caller.
class TRegisterListForm : public QDialog
{
    Q_OBJECT

public:
    QLabel* Label1;
    MarkedListView* Lista;
    QLabel* TetelLabel;
    QLabel* KeresoLabel;
    QLabel* TajekLabel;

    int listapoz() const { return m_view->logic().listapoz(); }
    const QString& kereso() const { return m_view->logic().kereso(); }
    // False while the window is shown as a picker.
    bool registerMode() const { return !m_picker; }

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
    // Shows the window modally as a picker.
    void execPicker();
    // The selected row, or -1 after showing `noneSelected`.
    int selectedRow(const QString& noneSelected);
    // A closed window keeps no rows: thousands of them would stay behind for
    // nobody, and a screen reader's client could still walk them.
    void hideEvent(QHideEvent* event) override;
    virtual void releaseRows() = 0;

    RegisterListView* m_view;

private:
    QHBoxLayout* m_searchRow;
    bool m_picker = false;
};

// A register list of `Rec` records: what showing, adding, modifying and
// picking share. A row maps to the record loaded for it; every action finds
// that record again by its identity, where it lies now.
template <class Rec> class RegisterWindow : public TRegisterListForm
{
public:
    // The list as a picker: the chosen record as it lay when chosen, or
    // nothing when the window was closed without a choice.
    std::optional<Located<Rec>> pick()
    {
        m_picked.reset();
        execPicker();
        return std::exchange(m_picked, std::nullopt);
    }

protected:
    using TRegisterListForm::TRegisterListForm;

    virtual void ListaBetoltes() = 0;
    // The record of a row where it lies now. Nothing when it has left its
    // file (the window has said so) or could not be read (the general error
    // box has said why).
    virtual std::optional<Located<Rec>> locateRow(int row) = 0;
    // The sheet on a record (`pozicio` -1: a new one).
    virtual void editRecord(const Rec& rec, qint64 pozicio) = 0;

    // "&Hozzáad": the sheet on a new record, then the list again.
    void addRecord(const Rec& fresh)
    {
        editRecord(fresh, -1);
        ListaBetoltes();
        Lista->setFocus();
    }
    // "&Módosít": the sheet on the selected row's record, then the list again.
    void modifyRecord(const QString& noneSelected)
    {
        const int row = selectedRow(noneSelected);
        if (row >= 0) {
            if (const std::optional<Located<Rec>> found = locateRow(row))
                editRecord(found->record, found->pozicio);
            ListaBetoltes();
        }
        Lista->setFocus();
    }
    // "&Kiválaszt": the selected row's record handed to the caller.
    void chooseRecord(const QString& noneSelected)
    {
        const int row = selectedRow(noneSelected);
        if (row < 0)
            return;
        m_picked = locateRow(row);
        if (m_picked)
            accept();
        else
            ListaBetoltes();
    }

private:
    std::optional<Located<Rec>> m_picked;
};

} // namespace vx::assistant
