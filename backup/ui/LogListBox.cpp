#include "backup/ui/LogListBox.h"

#include "widgets/RowHeight.h"

#include <QScrollBar>
#include <QStyle>

namespace vx::backup {

LogListBox::LogListBox(QWidget* parent) : QListWidget(parent)
{
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sizeRowsToFont(this);
}

void LogListBox::setScrollWidth(int pixels)
{
    m_scrollWidth = pixels;
    updateGeometries();
}

void LogListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    horizontalScrollBar()->setRange(0, std::max(0, m_scrollWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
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
