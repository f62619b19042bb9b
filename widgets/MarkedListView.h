#pragma once

#include "widgets/MarkedRows.h"

#include <QListView>

#include <functional>

namespace vx {

// A list of thousands of rows that builds a row's line only when it is shown
// or read (a model over the caller's records, not an item per row), drawn as
// TExtListBox draws its rows: marked rows in a second face, the selection in
// the highlight colours, rows of one full height. The register lists use it.
class MarkedListView : public QListView, public MarkedFace
{
    Q_OBJECT

public:
    using RowText = std::function<QString(int row)>;
    using RowMark = std::function<bool(int row)>;

    explicit MarkedListView(QWidget* parent = nullptr);

    // `rows` rows: `text` gives a row's line, `marked` whether it is drawn in
    // the second face (none without it). The rows already there stay, with
    // their new texts.
    void setRows(int rows, RowText text, RowMark marked = {});
    int count() const;
    QString text(int row) const;
    // A row outside the list is never marked.
    bool GetMarked(int row) const;
    int currentRow() const;
    // Makes the row the current and the only selected one; -1 clears both.
    void setCurrentRow(int row);
    QRect rowRect(int row) const;

    // The face of marked rows; an invalid colour draws them in the list's
    // text colour.
    const QFont& FontItem() const override { return m_fontItem; }
    const QColor& FontItemColor() const override { return m_fontItemColor; }
    void setFontItem(const QFont& font, const QColor& color = {});
    // The full height of the taller of the two fonts.
    int ItemHeight() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    class Rows;
    Rows* m_rows;
    QFont m_fontItem;
    QColor m_fontItemColor;
};

} // namespace vx
