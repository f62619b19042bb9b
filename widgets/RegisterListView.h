#pragma once

#include "common/RegisterList.h"
#include "widgets/MarkedListView.h"

#include <QObject>

class QLabel;

namespace vx {

// The widget side of a register-list window: keeps a MarkedListView and the
// window's count, search and hint labels in step with a RegisterList, takes
// the keys typed in the list and tells the window what to do. A window only
// supplies its rows and answers the signals; a row is a row of the window's
// own records.
class RegisterListView : public QObject
{
    Q_OBJECT

public:
    RegisterListView(MarkedListView* list, QLabel* countLabel, QLabel* searchLabel,
                     QLabel* hintLabel, RegisterList::Mode mode = RegisterList::Mode::Register);

    RegisterList& logic() { return m_logic; }
    const RegisterList& logic() const { return m_logic; }
    void setMode(RegisterList::Mode mode) { m_logic.setMode(mode); }

    // Fills the list with `rows` rows, whose lines `text` builds when they
    // are shown, searched or read, and selects the remembered row again, or
    // the first one.
    void load(int rows, MarkedListView::RowText text, MarkedListView::RowMark marked = {});
    // Drops the search text; done by itself when the window shows or hides.
    void clearSearch();
    // The selected row, -1 with none selected.
    int selected() const { return m_logic.selected(); }

Q_SIGNALS:
    // Another row is selected (-1: none), by a click, a key or a load.
    void rowSelected(int row);
    // Double-click, or Enter without a search: by the mode.
    void modifyRequested();
    void pickRequested();
    // Esc without a search.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(RegisterList::Action action);
    void showSelection();
    void showState();

    MarkedListView* m_list;
    QLabel* m_count;
    QLabel* m_search;
    QLabel* m_hint;
    RegisterList m_logic;
    bool m_loading = false;
};

} // namespace vx
