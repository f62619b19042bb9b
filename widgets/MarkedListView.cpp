/*
 * A list view over a small private model that holds only a row count and two callbacks, so each
 * line and mark is computed on demand in data(). setRows hands the count and callbacks to the
 * model. The model removes or inserts rows at the end and reports the rows it kept as changed,
 * instead of resetting. The view paints through MarkedRowDelegate and answers that delegate's
 * MarkedFace queries itself.
 */
#include "widgets/MarkedListView.h"

#include "widgets/RowHeight.h"

#include <QAbstractListModel>
#include <QEvent>

#include <algorithm>

namespace vx {

// The rows as a model: a line is built when the view paints it or a screen
// reader reads it.
class MarkedListView::Rows : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // A reload keeps the rows there and tells that their texts changed:
    // what a screen reader holds of them stays valid, where a reset would end
    // each row it has read with a notice of its own.
    void replace(int rows, RowText text, RowMark marked)
    {
        // A negative count is treated as an empty list.
        rows = std::max(rows, 0);
        if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        m_text = std::move(text);
        m_marked = std::move(marked);
        // Only rows kept from before are reported as changed, since inserted rows need no such
        // notice. For example, reloading 5 rows as 3 removes two rows and marks rows 0..2 changed.
        // Reloading 3 rows as 5 marks rows 0..2 changed and inserts rows 3..4.
        const int kept = m_rows;
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        }
        if (kept > 0)
            Q_EMIT dataChanged(index(0), index(kept - 1), {Qt::DisplayRole, kMarkedRole});
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // Without a text callback, every row reads as an empty string.
            return m_text ? m_text(index.row()) : QString();
        case kMarkedRole:
            // Without a mark callback, no row is marked.
            return m_marked && m_marked(index.row());
        default:
            return {};
        }
    }

private:
    int m_rows = 0;
    RowText m_text;
    RowMark m_marked;
};

MarkedListView::MarkedListView(QWidget* parent)
    : QListView(parent), m_rows(new Rows(this)), m_fontItem(font())
{
    setModel(m_rows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(new MarkedRowDelegate(*this, this));
}

void MarkedListView::setRows(int rows, RowText text, RowMark marked)
{
    m_rows->replace(rows, std::move(text), std::move(marked));
}

int MarkedListView::count() const
{
    return m_rows->rowCount();
}

QString MarkedListView::text(int row) const
{
    // A row out of range gives an invalid index whose data is empty, so the text is empty and the
    // mark is false.
    return m_rows->index(row).data(Qt::DisplayRole).toString();
}

bool MarkedListView::GetMarked(int row) const
{
    return m_rows->index(row).data(kMarkedRole).toBool();
}

int MarkedListView::currentRow() const
{
    return currentIndex().row();
}

void MarkedListView::setCurrentRow(int row)
{
    const QModelIndex index = m_rows->index(row);
    // Any row outside the list, such as -1, clears both the selection and the current index.
    if (!index.isValid()) {
        clearSelection();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QRect MarkedListView::rowRect(int row) const
{
    return visualRect(m_rows->index(row));
}

void MarkedListView::setFontItem(const QFont& font, const QColor& color)
{
    m_fontItem = font;
    m_fontItemColor = color;
    doItemsLayout();
    viewport()->update();
}

int MarkedListView::ItemHeight() const
{
    return std::max(fullRowHeight(font()), fullRowHeight(m_fontItem));
}

void MarkedListView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        doItemsLayout();
}

} // namespace vx
