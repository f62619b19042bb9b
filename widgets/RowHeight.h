#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QFont;

namespace vx {

// The height a list row needs to show a line of the font whole: ascent,
// descent and leading, and at least the ink of the accented capitals ("Ő",
// "Ö", "Ó") and of the descenders, which some fonts draw beyond their ascent
// and descent. Rows of the plain text height cut the accents off, and "Ö"
// then reads as "O".
int fullRowHeight(const QFont& font);
// Where the baseline of such a row lies below its top: text drawn from the
// top at the font's ascent would lose the accents that rise above it.
int fullRowAscent(const QFont& font);

// A delegate that draws as the standard one (check boxes included) but gives
// every row at least the full height of the view's font.
class FullHeightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Installs FullHeightDelegate on the view.
void sizeRowsToFont(QAbstractItemView* view);

} // namespace vx
