/*
 * Paints each row of a MarkedFace list itself instead of using the style's item drawing. The
 * background, text colour and font come from the palette state and the row's mark, and every row
 * is sized to the face's one height. The delegate only reads the face it was given, which is
 * expected to outlive it.
 */
#include "widgets/MarkedRows.h"

#include "widgets/RowHeight.h"

#include <QPainter>

namespace vx {

QSize MarkedRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), m_face.ItemHeight()};
}

void MarkedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // Disabled takes precedence. An enabled row uses the Active or Inactive group depending on
    // whether its window is active.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->save();
    painter->fillRect(option.rect,
                      option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    QFont font = option.font;
    QColor color = option.palette.color(group, QPalette::Text);
    if (index.data(kMarkedRole).toBool()) {
        font = m_face.FontItem();
        if (m_face.FontItemColor().isValid())
            color = m_face.FontItemColor();
    }
    // A selected marked row keeps its face but reads in the highlight colour.
    if (selected)
        color = option.palette.color(group, QPalette::HighlightedText);
    painter->setFont(font);
    painter->setPen(color);
    // The accents of capitals rise above the ascent: the row leaves room for
    // them above the text.
    const int room = fullRowAscent(font) - QFontMetrics(font).ascent();
    // Leaves 2 pixels of padding on the left, and pushes the top down by the difference between
    // the full-row ascent and the font's own ascent.
    const QRect text = option.rect.adjusted(2, room, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the base QStyleOption part is copied, which gives the focus frame the row's rect,
        // state and palette.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QWidget* widget = option.widget;
        if (QStyle* style = widget ? widget->style() : nullptr)
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace vx
