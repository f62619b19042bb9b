#pragma once

#include <QListWidget>

namespace vx::backup {

// A list box whose horizontal scrolling the program turns on and off: with an
// extent of 0 long lines are cut at the right edge and there is no horizontal
// scroll bar; with more, the bar reaches the widest line.
class LogListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit LogListBox(QWidget* parent = nullptr);

    int scrollWidth() const { return m_scrollWidth; }
    void setScrollWidth(int pixels);

private:
    int m_scrollWidth = 0;
};

// On: the extent becomes the widest line in the list's font plus 24 pixels plus
// the frame, so that long log lines can be scrolled; off: 0.
void FitLogWidth(LogListBox* list, bool on);

} // namespace vx::backup
