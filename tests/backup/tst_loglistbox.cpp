#include "backup/ui/LogListBox.h"
#include "widgets/FixedFont.h"
#include "widgets/RowHeight.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

using namespace vx;
using namespace vx::backup;

class TestLogListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows as tall as the font's full height, so that "Ö", "Ő" and "Ó" keep
    // their accents; at several sizes, since the accents' share grows.
    void rowsHoldAccentedCapitals_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("system size") << 1.0;
        QTest::newRow("large") << 2.5;
    }
    void rowsHoldAccentedCapitals()
    {
        QFETCH(qreal, scale);
        LogListBox list;
        QFont font = fixedPitchFont();
        font.setPointSizeF(font.pointSizeF() * scale);
        list.setFont(font);
        list.addItems({u"Össz.  ŐRSÉG  Óra"_qs, u"gépjármű"_qs});
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(u"ÖŐÓ"_qs);
        for (int i = 0; i < list.count(); ++i) {
            const int height = list.visualItemRect(list.item(i)).height();
            QVERIFY(height >= metrics.ascent() + metrics.descent() + metrics.leading());
            QVERIFY(height >= fullRowHeight(font));
            QVERIFY(height >= metrics.descent() - ink.top());
        }
    }

    // Lines longer than the extent that an analysis left, added to a log about
    // as tall as the list: the window must settle (it used to hang here).
    void longLinesAfterTheExtentSettle()
    {
        for (int rows = 5; rows <= 30; ++rows) {
            LogListBox list;
            list.setFont(fixedPitchFont());
            for (int i = 0; i < rows; ++i)
                list.addItem(QString(30, QLatin1Char('a')));
            list.resize(400, 300);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            QVERIFY(!list.horizontalScrollBar()->isVisible());
            FitLogWidth(&list, true);
            for (int i = 0; i < 3; ++i)
                list.addItem(QString(120, QLatin1Char('b')));
            list.setCurrentRow(list.count() - 1);
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QVERIFY(list.horizontalScrollBar()->isVisible());
        }
    }
};

QTEST_MAIN(TestLogListBox)
#include "tst_loglistbox.moc"
