/*
 * Measures the ink a font actually draws, rather than its nominal metrics, and uses that height as
 * the minimum in a delegate's size hint; sizeRowsToFont puts that delegate on a view.
 */
#include "widgets/RowHeight.h"

#include <QAbstractItemView>
#include <QFontMetrics>

#include <algorithm>

namespace vx {

int fullRowAscent(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect capitals = metrics.tightBoundingRect(QStringLiteral("ÁÉÍÓÖŐÚÜŰ"));
    // The bounding rectangle's top is negative above the baseline, so negating it gives the ink
    // height over the baseline.
    return std::max(metrics.ascent(), -capitals.top());
}

int fullRowHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect descenders = metrics.tightBoundingRect(QStringLiteral("gjpqy_,;"));
    // bottom() is the last ink row below the baseline, so adding one turns it into a height.
    const int below = std::max(metrics.descent(), descenders.bottom() + 1);
    return fullRowAscent(font) + below + std::max(0, metrics.leading());
}

QSize FullHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), fullRowHeight(opt.font)));
    return size;
}

void sizeRowsToFont(QAbstractItemView* view)
{
    view->setItemDelegate(new FullHeightDelegate(view));
}

} // namespace vx
