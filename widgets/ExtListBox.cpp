#include "widgets/ExtListBox.h"

#include "widgets/RowHeight.h"

#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vx {

namespace {

class MarkedRowDelegate : public QStyledItemDelegate
{
public:
    explicit MarkedRowDelegate(TExtListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), m_list->ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled)
                                               ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active)
                                               ? QPalette::Active
                                               : QPalette::Inactive;
        painter->save();
        painter->fillRect(option.rect, option.palette.brush(group, selected ? QPalette::Highlight
                                                                            : QPalette::Base));
        QFont font = option.font;
        QColor color = option.palette.color(group, QPalette::Text);
        if (index.data(TExtListBox::MarkedRole).toBool()) {
            font = m_list->FontItem();
            if (m_list->FontItemColor().isValid())
                color = m_list->FontItemColor();
        }
        // A selected marked row keeps its face but reads in the highlight colour.
        if (selected)
            color = option.palette.color(group, QPalette::HighlightedText);
        painter->setFont(font);
        painter->setPen(color);
        // The accents of capitals rise above the ascent: the row leaves room
        // for them above the text.
        const int room = fullRowAscent(font) - QFontMetrics(font).ascent();
        const QRect text = option.rect.adjusted(2, room, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight
                                                                         : QPalette::Base);
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : nullptr;
            if (style)
                style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

private:
    TExtListBox* m_list;
};

} // namespace

TExtListBox::TExtListBox(QWidget* parent) : QListWidget(parent), m_fontItem(font())
{
    setUniformItemSizes(true);
    setItemDelegate(new MarkedRowDelegate(this));
}

void TExtListBox::setFontItem(const QFont& font, const QColor& color)
{
    m_fontItem = font;
    m_fontItemColor = color;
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
    viewport()->update(visualItemRect(item(row)));
}

void TExtListBox::SetMarkedRows(const QList<bool>& marks)
{
    {
        // The marks only change how rows are drawn, so the view needs no
        // notice per row; one repaint below shows them all.
        const QSignalBlocker quiet(model());
        const int rows = std::min(count(), int(marks.size()));
        for (int row = 0; row < rows; ++row)
            item(row)->setData(MarkedRole, marks[row] ? QVariant(true) : QVariant());
    }
    viewport()->update();
}

void TExtListBox::SetItems(const QStringList& lines, const QList<bool>& marks)
{
    const int wanted = int(lines.size());
    if (count() > wanted)
        model()->removeRows(wanted, count() - wanted);
    const int reused = count();
    {
        // Texts and marks only change how the rows are drawn; one repaint
        // below shows them all.
        const QSignalBlocker quiet(model());
        for (int row = 0; row < reused; ++row)
            item(row)->setText(lines.at(row));
    }
    if (wanted > reused)
        addItems(lines.mid(reused));
    QList<bool> all = marks;
    all.resize(wanted, false);
    SetMarkedRows(all);
}

int TExtListBox::ItemHeight() const
{
    return std::max(fullRowHeight(font()), fullRowHeight(m_fontItem));
}

void TExtListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        doItemsLayout();
}

} // namespace vx
