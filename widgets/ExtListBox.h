#pragma once

#include <QColor>
#include <QFont>
#include <QListWidget>

namespace vx {

// A single-column list with rows of one fixed height that draws chosen rows in
// a second font ("marked" rows: overdue diary entries, section headings).
// The mark is kept in the row's item data, so it travels with its row when a
// sorted list inserts rows before it, and vanishes with the row.
class TExtListBox : public QListWidget
{
    Q_OBJECT

public:
    // The item data role that holds a row's mark.
    static constexpr int MarkedRole = Qt::UserRole + 0x4d;

    explicit TExtListBox(QWidget* parent = nullptr);

    // The face of marked rows. Setting it copies the font and its colour; an
    // invalid colour draws marked rows in the list's text colour.
    const QFont& FontItem() const { return m_fontItem; }
    const QColor& FontItemColor() const { return m_fontItemColor; }
    void setFontItem(const QFont& font, const QColor& color = {});

    // A row outside the list is never marked, and marking it does nothing.
    bool GetMarked(int row) const;
    void SetMarked(int row, bool marked);
    bool Marked(int row) const { return GetMarked(row); }
    // Marks the rows whose entry is true, in row order, with one repaint: a
    // notice per row would make loading a long list slow. Rows past the end
    // of `marks` keep their mark.
    void SetMarkedRows(const QList<bool>& marks);
    // Replaces every row with `lines`, marked by `marks` (rows past its end
    // unmarked). Rows already there take the new texts in place: a reload of
    // a long list need not delete and make every row again.
    void SetItems(const QStringList& lines, const QList<bool>& marks = {});

    // Every row has this height: the full height of the taller of the two fonts.
    int ItemHeight() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QFont m_fontItem;
    QColor m_fontItemColor;
};

} // namespace vx
