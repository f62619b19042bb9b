/*
 * A QListWidget that keeps each row's mark in its item data. It paints through the shared
 * marked-row delegate, which asks this list for its second font, colour and row height.
 */
#include "widgets/ExtListBox.h"

#include "widgets/RowHeight.h"

#include <QEvent>

#include <algorithm>

namespace vx {

TExtListBox::TExtListBox(QWidget* parent) : QListWidget(parent), m_fontItem(font())
{
    setUniformItemSizes(true);
    setItemDelegate(new MarkedRowDelegate(*this, this));
}

void TExtListBox::setFontItem(const QFont& font, const QColor& color)
{
    m_fontItem = font;
    m_fontItemColor = color;
    // The row height depends on the second font, so the rows are laid out again before they are
    // repainted.
    doItemsLayout();
    viewport()->update();
}

bool TExtListBox::GetMarked(int row) const
{
    if (row < 0 || row >= count())
        return false;
    return item(row)->data(MarkedRole).toBool();
}

void TExtListBox::SetMarked(int row, bool marked)
{
    if (row < 0 || row >= count())
        return;
    // Unmarked rows carry no data, as a fresh row does.
    item(row)->setData(MarkedRole, marked ? QVariant(true) : QVariant());
    // Only the changed row is repainted.
    viewport()->update(visualItemRect(item(row)));
}

int TExtListBox::ItemHeight() const
{
    return std::max(fullRowHeight(font()), fullRowHeight(m_fontItem));
}

void TExtListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    // A new list font can change which of the two fonts is taller, and so the row height.
    if (event->type() == QEvent::FontChange)
        doItemsLayout();
}

} // namespace vx
