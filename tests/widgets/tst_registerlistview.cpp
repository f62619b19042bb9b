/*
 * Drives a RegisterListView through keyboard and mouse input and checks what it shows and which
 * signals it emits. The view is given a MarkedListView, a count label, a search label and a hint
 * label. Window builds these widgets, hands them to the view, loads three fixed rows and shows the
 * window with focus on the list. The tests cover typing to search, Escape ending a search before
 * it asks to close, Enter asking to modify, a reload keeping the row, hiding ending a search, and
 * a double click picking in Picker mode.
 */
#include "widgets/MarkedListView.h"
#include "widgets/RegisterListView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vx;

namespace {

// The bracketed number is each row's index, and only the third row matches "gamma", so typing it
// is expected to move to row 2.
const QStringList kLines = {u"Alfa Kft     [0]"_qs, u"Béta Bt     [1]"_qs, u"Gamma Zrt     [2]"_qs};

struct Window
{
    QWidget window;
    MarkedListView* list = new MarkedListView(&window);
    QLabel* count = new QLabel(&window);
    QLabel* search = new QLabel(&window);
    QLabel* hint = new QLabel(QStringLiteral(" A keresésből az ESC lenyomásával tud kilépni "), &window);
    // Members are built in declaration order, so list, count, search and hint already exist when
    // the constructor's initialiser passes them to view.
    RegisterListView view;

    void load()
    {
        // The view gets the row count and a callback that returns a row's text by index; calling
        // load again with the same rows is what the reload check relies on.
        view.load(int(kLines.size()), [](int row) { return kLines.at(row); });
    }
    explicit Window(RegisterList::Mode mode) : view(list, count, search, hint, mode)
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(count),
                           static_cast<QWidget*>(search), static_cast<QWidget*>(hint)})
            layout->addWidget(w);
        // Loaded before the window is shown, so the first visible state already has rows and a
        // current row.
        load();
        window.show();
        list->setFocus();
    }
};

} // namespace

class TestRegisterListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingDrivesListAndLabels()
    {
        Window w(RegisterList::Mode::Register);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy modify(&w.view, &RegisterListView::modifyRequested);
        QSignalSpy close(&w.view, &RegisterListView::closeRequested);
        // Opened on the first row: Enter has a row to act on.
        QCOMPARE(w.count->text(), u"1/3 tétel"_qs);
        QCOMPARE(w.list->currentRow(), 0);
        QVERIFY(!w.hint->isVisible());

        QTest::keyClicks(w.list, u"gamma"_qs);
        QCOMPARE(w.list->currentRow(), 2);
        QCOMPARE(w.search->text(), u"Keressük: gamma"_qs);
        QVERIFY(w.hint->isVisible());
        QCOMPARE(w.count->text(), u"3/3 tétel"_qs);

        // With a search active, Escape only ends the search and closeRequested stays silent; the
        // second Escape further down, with no search, is the one that asks to close.
        QTest::keyClick(w.list, Qt::Key_Escape);
        QCOMPARE(w.search->text(), QString());
        QVERIFY(!w.hint->isVisible());
        QCOMPARE(close.count(), 0);
        QTest::keyClick(w.list, Qt::Key_Return);
        QCOMPARE(modify.count(), 1);
        QCOMPARE(w.view.selected(), 2);

        // Arrow keys select as clicks do, and a reload keeps the row.
        QTest::keyClick(w.list, Qt::Key_Up);
        // Up from row 2 selects row 1, and the count reads current row plus one over the total:
        // 2/3.
        QCOMPARE(w.count->text(), u"2/3 tétel"_qs);
        w.load();
        QCOMPARE(w.list->currentRow(), 1);

        QTest::keyClick(w.list, Qt::Key_Escape);
        QCOMPARE(close.count(), 1);

        // Closing the window ends a search.
        QTest::keyClicks(w.list, u"ga"_qs);
        QVERIFY(!w.view.logic().kereso().isEmpty());
        // A hide followed by a show must clear both the label and the logic's search text.
        w.window.hide();
        w.window.show();
        QCOMPARE(w.search->text(), QString());
        QCOMPARE(w.view.logic().kereso(), QString());
    }

    // A list that shows rows opens on one: Enter acts on the first row at
    // once instead of asking for a selection.
    void enterActsAtOnceOnTheFirstRow()
    {
        Window w(RegisterList::Mode::Register);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy modify(&w.view, &RegisterListView::modifyRequested);
        QTest::keyClick(w.list, Qt::Key_Return);
        QCOMPARE(modify.count(), 1);
        QCOMPARE(w.view.selected(), 0);
    }

    void pickerModePicksOnDoubleClick()
    {
        Window w(RegisterList::Mode::Picker);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy pick(&w.view, &RegisterListView::pickRequested);
        const QRect row = w.list->rowRect(1);
        // The single click selects row 1 first; the double click on the same point then yields
        // exactly one pickRequested.
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(pick.count(), 1);
        QCOMPARE(w.view.selected(), 1);
    }
};

QTEST_MAIN(TestRegisterListView)
#include "tst_registerlistview.moc"
