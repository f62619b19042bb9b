/*
 * Exercises TExtListBox, a list widget whose rows can be marked. Marks stay with their items
 * through sorting, removal and clearing, out-of-range rows are ignored, and marked rows use their
 * own font and colour. The drawing tests show the widget and read pixels from its viewport, so
 * they need a display to run.
 */
#include "widgets/ExtListBox.h"
#include "widgets/FixedFont.h"
#include "widgets/RowHeight.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

using namespace vx;

namespace {

// Collects the texts of marked rows in row order.
QStringList markedTexts(const TExtListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        if (list.Marked(i))
            out << list.item(i)->text();
    return out;
}

// Counts the pixels of a row that are plainly red (the marked colour).
int redPixels(TExtListBox& list, int row)
{
    const QImage image = list.viewport()->grab().toImage();
    // Intersecting with the grabbed image keeps a partly visible row from reading past the image
    // edge.
    const QRect rect = list.visualItemRect(list.item(row)) & image.rect();
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // These thresholds count only clearly red pixels. Black, white and dark blue all fail
            // them.
            n += c.red() > 150 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}

} // namespace

class TestExtListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With sorting on, adding the name that sorts first pushes the marked row from 3 to 4. The
    // mark follows, so it is stored on the item and not by row number.
    void marksTravelWithSortedRows()
    {
        TExtListBox list;
        list.setSortingEnabled(true);
        list.addItems({u"BARNA"_qs, u"CSONKA"_qs, u"DEÁK"_qs, u"ERDŐS"_qs, u"FARKAS"_qs});
        list.SetMarked(3, true);
        list.addItem(u"ANTAL"_qs);
        QCOMPARE(list.item(4)->text(), u"ERDŐS"_qs);
        QVERIFY(list.GetMarked(4));
        QCOMPARE(markedTexts(list), QStringList{u"ERDŐS"_qs});

        // Taking the item out takes its mark with it.
        delete list.takeItem(4);
        QCOMPARE(markedTexts(list), QStringList());
        list.SetMarked(0, true);
        list.SetMarked(0, false);
        // Unmarking removes the MarkedRole data rather than storing false.
        QVERIFY(!list.item(0)->data(TExtListBox::MarkedRole).isValid());
    }

    void outsideRows_data()
    {
        QTest::addColumn<int>("row");
        // For -1, the row count and far beyond, SetMarked does nothing and GetMarked returns
        // false.
        QTest::newRow("below zero") << -1;
        QTest::newRow("the row count") << 3;
        QTest::newRow("far beyond") << 1000;
    }
    void outsideRows()
    {
        QFETCH(int, row);
        TExtListBox list;
        list.addItems({u"a"_qs, u"b"_qs, u"c"_qs});
        list.SetMarked(row, true);
        QVERIFY(!list.GetMarked(row));
        QCOMPARE(markedTexts(list), QStringList());
    }

    void clearingForgetsMarks()
    {
        TExtListBox list;
        list.addItems({u"a"_qs, u"b"_qs, u"c"_qs});
        list.SetMarked(1, true);
        // clear() deletes the items, so new items with the same texts start unmarked.
        list.clear();
        list.addItems({u"a"_qs, u"b"_qs, u"c"_qs});
        QCOMPARE(markedTexts(list), QStringList());
    }

    void rowsHaveOneFullHeight()
    {
        TExtListBox list;
        list.setFont(fixedPitchFont());
        QFont big = fixedPitchFont();
        // The marked font is twice the size and bold, and the accented capitals reach high into
        // the ascent.
        big.setPointSizeF(big.pointSizeF() * 2);
        big.setBold(true);
        list.setFontItem(big, Qt::red);
        list.addItems({u"ÖSSZ."_qs, u"ŐRSÉG"_qs, u"óra"_qs});
        list.SetMarked(1, true);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QFontMetrics metrics(big);
        // ItemHeight covers the marked font's ascent, descent and leading, and every row gets that
        // one height, marked or not.
        QVERIFY(list.ItemHeight() >= metrics.ascent() + metrics.descent() + metrics.leading());
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list.visualItemRect(list.item(i)).height(), list.ItemHeight());
    }

    // The dots of "Ö" are drawn in full on the first row, marked or not:
    // the row has more ink than one holding "O".
    void accentsOfTheFirstRowShow()
    {
        // Runs once unmarked and once marked. Each pass draws "O" and "Ö" in separate lists, black
        // on white.
        for (const bool marked : {false, true}) {
            int ink[2] = {0, 0};
            const QString texts[2] = {u"O"_qs, u"Ö"_qs};
            for (int i = 0; i < 2; ++i) {
                TExtListBox list;
                QPalette palette = list.palette();
                palette.setColor(QPalette::Base, Qt::white);
                palette.setColor(QPalette::Text, Qt::black);
                list.setPalette(palette);
                list.setFont(fixedPitchFont());
                list.setFontItem(fixedPitchFont(), Qt::black);
                list.addItem(texts[i]);
                list.SetMarked(0, marked);
                list.resize(200, 100);
                list.show();
                QVERIFY(QTest::qWaitForWindowExposed(&list));
                const QImage image = list.viewport()->grab().toImage();
                const QRect rect = list.visualItemRect(list.item(0)) & image.rect();
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        ink[i] += image.pixelColor(x, y).lightness() < 160;
            }
            QVERIFY2(ink[1] > ink[0], marked ? "marked" : "plain");
        }
    }

    // Marked rows in the marked colour; a selected row, marked or not, in the
    // highlight text colour.
    void drawing()
    {
        TExtListBox list;
        // A fixed palette makes the colours predictable, so only the marked colour is red.
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Highlight, Qt::darkBlue);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        list.setPalette(palette);
        QFont marked = list.font();
        marked.setBold(true);
        // The marked font is larger and bold so that its red area is easy to count.
        marked.setPointSizeF(marked.pointSizeF() * 1.5);
        list.setFontItem(marked, Qt::red);
        list.addItems({u"MMMMMMMM"_qs, u"MMMMMMMM"_qs, u"MMMMMMMM"_qs});
        list.SetMarked(1, true);
        list.SetMarked(2, true);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(redPixels(list, 0), 0);
        QVERIFY(redPixels(list, 1) > 0);
        list.setCurrentRow(2);
        // Selecting row 2 draws it in the highlighted text colour instead of red, while the
        // unselected marked row 1 stays red.
        QCOMPARE(redPixels(list, 2), 0);
        QVERIFY(redPixels(list, 1) > 0);
    }
};

QTEST_MAIN(TestExtListBox)
#include "tst_extlistbox.moc"
