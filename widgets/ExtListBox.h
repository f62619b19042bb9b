#pragma once

#include "widgets/MarkedRows.h"

#include <QColor>
#include <QFont>
#include <QListWidget>

namespace vx {

// A single-column list with rows of one fixed height that draws chosen rows in
// a second font ("marked" rows: overdue diary entries, section headings).
// The mark is kept in the row's item data, so it travels with its row when a
// sorted list inserts rows before it, and vanishes with the row.
class TExtListBox : public QListWidget, public MarkedFace
{
    Q_OBJECT

public:
    // The item data role that holds a row's mark.
    static constexpr int MarkedRole = kMarkedRole;

    explicit TExtListBox(QWidget* parent = nullptr);

    // The face of marked rows. Setting it copies the font and its colour; an
    // invalid colour draws marked rows in the list's text colour.
    const QFont& FontItem() const override { return m_fontItem; }
    const QColor& FontItemColor() const override { return m_fontItemColor; }
    void setFontItem(const QFont& font, const QColor& color = {});

    // A row outside the list is never marked, and marking it does nothing.
    bool GetMarked(int row) const;
    void SetMarked(int row, bool marked);
    bool Marked(int row) const { return GetMarked(row); }

    // Every row has this height: the full height of the taller of the two fonts.
    int ItemHeight() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QFont m_fontItem;
    QColor m_fontItemColor;
};

} // namespace vx
