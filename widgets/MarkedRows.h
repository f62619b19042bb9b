#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

namespace vx {

// The item data role that holds a row's mark.
constexpr int kMarkedRole = Qt::UserRole + 0x4d;

// What a list with marked rows draws them with: the second face and its
// colour, and the one height of every row.
class MarkedFace
{
public:
    virtual ~MarkedFace() = default;
    virtual const QFont& FontItem() const = 0;
    virtual const QColor& FontItemColor() const = 0;
    virtual int ItemHeight() const = 0;
};

// Draws a row of such a list: marked rows in the second face, a selected row
// (marked or not) in the highlight colours, the text from the row's top with
// room for the accents of capitals.
class MarkedRowDelegate : public QStyledItemDelegate
{
public:
    MarkedRowDelegate(const MarkedFace& face, QObject* parent)
        : QStyledItemDelegate(parent), m_face(face)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const MarkedFace& m_face;
};

} // namespace vx
