#include "backup/ui/LogListBox.h"

#include "widgets/RowHeight.h"

#include <QStyle>

namespace vx::backup {

LogListBox::LogListBox(QWidget* parent) : QListWidget(parent)
{
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sizeRowsToFont(this);
}

void LogListBox::setScrollWidth(int pixels)
{
    // The bar itself is sized by the list, from its lines. A range of our own
    // set over the list's made the bar show for the one and hide for the
    // other, and a log a little taller than the window flipped between the
    // two for ever, with the window hung.
    m_scrollWidth = pixels;
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FitLogWidth(LogListBox* list, bool on)
{
    if (!on) {
        list->setScrollWidth(0);
        return;
    }
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    const int frame = list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
    list->setScrollWidth(widest + 24 + frame);
}

} // namespace vx::backup
