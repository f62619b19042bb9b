#pragma once

#include "common/RegisterList.h"

#include <QObject>
#include <QStringList>

class QLabel;

namespace vx {

class TExtListBox;

// The widget side of a register-list window: keeps a TExtListBox and the
// window's count, search and hint labels in step with a RegisterList, takes
// the keys typed in the list and tells the window what to do. A window only
// supplies its lines and answers the signals.
class RegisterListView : public QObject
{
    Q_OBJECT

public:
    RegisterListView(TExtListBox* list, QLabel* countLabel, QLabel* searchLabel, QLabel* hintLabel,
                     RegisterList::Mode mode = RegisterList::Mode::Register);

    RegisterList& logic() { return m_logic; }
    const RegisterList& logic() const { return m_logic; }
    void setMode(RegisterList::Mode mode) { m_logic.setMode(mode); }

    // Fills the list (marks are gone with the old rows, `marks` gives the new
    // rows theirs) and selects the remembered row again when it still exists.
    void load(const QStringList& lines, const QList<bool>& marks = {});
    // Drops the search text; done by itself when the window shows or hides.
    void clearSearch();
    // The record number of the selected line, -1 with none selected; throws
    // ConversionError for a bracketed number that does not convert.
    int selectedRecord() const { return m_logic.selectedRecord(); }

Q_SIGNALS:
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

    TExtListBox* m_list;
    QLabel* m_count;
    QLabel* m_search;
    QLabel* m_hint;
    RegisterList m_logic;
};

} // namespace vx
