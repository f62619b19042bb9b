#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class QHBoxLayout;
class QLabel;

namespace vx {
class RegisterListView;
class TExtListBox;
} // namespace vx

namespace vx::assistant {

// What every register-list window of the assistant shows in the same way: the
// heading over the list in the list's fixed-pitch font, the list, and under it
// the search text with its red hint on the left and the count on the right,
// tied together by a RegisterListView. Esc without a search closes the window;
// a double-click or Enter calls `modify` or `pick` by the mode.
struct RegisterListControls
{
    QLabel* Label1;
    TExtListBox* Lista;
    QLabel* TetelLabel;
    QLabel* KeresoLabel;
    QLabel* TajekLabel;
    QHBoxLayout* searchRow;
    RegisterListView* view;
};

// `listName` names the list for screen readers; the list is wide enough for
// `columns` characters.
RegisterListControls makeRegisterListControls(QDialog* window, const QString& heading,
                                              const QString& listName, int columns,
                                              const std::function<void()>& modify,
                                              const std::function<void()>& pick);

// The record number of the selected row once `read` has taken that record in,
// for "&Módosít" and "&Kiválaszt". -1 when no row is selected (after showing
// `noneSelected`) or when reading failed (after the general error box).
int readSelectedRecord(QWidget* window, const RegisterListView& view, const QString& noneSelected,
                       const std::function<void(int)>& read);

} // namespace vx::assistant
