/*
 * Drives a RegisterList through key sequences and checks what the last key returned, the selected
 * row, the search label, whether the hint shows, and the count text. Rows are handed over through
 * setRows as a row count and a callback that gives each row's text, so every test loads its lines
 * before it types. The table test covers incremental search, Enter stepping to the next match, and
 * Esc clearing the search or closing the list, in both register and picker mode. A separate test
 * reloads the rows and checks which row stays selected.
 */
#include "common/RegisterList.h"

#include <QTest>

using namespace vx;

namespace {

// Five rows in one fixed layout. The fourth row holds accented capitals for case folding, and the
// fifth puts a bracketed number inside the name, so a search for that text must treat brackets as
// plain characters.
const QStringList kLines = {
    QStringLiteral("    1 ADMIN      Admin   Kovács Péter       [0]"),
    QStringLiteral("    2 ANNA       Kezelő  Szabó Anna         [1]"),
    QStringLiteral("    3 BELA       Kezelő  Nagy Béla          [2]"),
    QStringLiteral("    4 ORS        Kezelő  Őrs Ödön           [3]"),
    QStringLiteral("    5 X          Kezelő  Tricky [0] Name    [4]"),
};

void load(RegisterList& list, const QStringList& lines)
{
    // The lambda captures the list by value, so the callback does not depend on the caller's list
    // staying alive.
    list.setRows(int(lines.size()), [lines](int row) { return lines.at(row); });
}

// Types a key sequence: ESC is "\x1b", Enter "\r", every other character itself.
RegisterList::Action type(RegisterList& list, const QString& keys)
{
    // Only the action of the final key is returned, so for "sz\x1b\r" the result is what Enter
    // did; an empty sequence returns None.
    RegisterList::Action last = RegisterList::Action::None;
    for (const QChar c : keys) {
        // Esc and Enter are sent with their Qt key codes, and every other character with key code
        // 0, so the list must recognise those characters by their text alone.
        if (c == QLatin1Char('\x1b'))
            last = list.keyPress(Qt::Key_Escape, QStringLiteral("\x1b"));
        else if (c == QLatin1Char('\r'))
            last = list.keyPress(Qt::Key_Return, QStringLiteral("\r"));
        else
            last = list.keyPress(0, QString(c));
    }
    return last;
}

} // namespace

// Both enums are table columns, so they must be registered as meta types before addColumn and
// QFETCH can use them.
Q_DECLARE_METATYPE(RegisterList::Action)
Q_DECLARE_METATYPE(RegisterList::Mode)

class TestRegisterList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        using A = RegisterList::Action;
        using M = RegisterList::Mode;
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<RegisterList::Mode>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<RegisterList::Action>("action");
        // selected is -1 when no row is selected; an empty searchLabel means no search is active.
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("searchLabel");
        QTest::addColumn<QString>("count");

        // With nothing typed, row 0 is selected and the count shows position 1 of 5.
        QTest::newRow("nothing typed: the first row is selected")
            << kLines << M::Register << u""_qs << A::None << 0 << u""_qs << u"1/5 tétel"_qs;
        QTest::newRow("first character starts at row 0")
            << kLines << M::Register << u"k"_qs << A::None << 0 << u"Keressük: k"_qs
            << u"1/5 tétel"_qs;
        // 's' alone already matches row 0 through its name; adding 'z' moves the selection to row
        // 1, the first row that holds "sz".
        QTest::newRow("search moves down to the first row holding it")
            << kLines << M::Register << u"sz"_qs << A::None << 1 << u"Keressük: sz"_qs
            << u"2/5 tétel"_qs;
        QTest::newRow("lower-case accented letters find upper case")
            << kLines << M::Register << u"ödön"_qs << A::None << 3 << u"Keressük: ödön"_qs
            << u"4/5 tétel"_qs;
        // No row holds "szq", so the 'q' is discarded; the label and the selection stay as they
        // were after "sz".
        QTest::newRow("a character no row holds is dropped")
            << kLines << M::Register << u"szq"_qs << A::None << 1 << u"Keressük: sz"_qs
            << u"2/5 tétel"_qs;
        // "kez" first lands on row 1, and Enter moves to row 2, the next row that holds it.
        QTest::newRow("Enter with search finds the next row")
            << kLines << M::Register << u"kez\r"_qs << A::None << 2 << u"Keressük: kez"_qs
            << u"3/5 tétel"_qs;
        // Only row 3 holds "ödön", so both Enters find no later match; the selection stays on row
        // 3 and the action remains None.
        QTest::newRow("Enter past the last match stays")
            << kLines << M::Register << u"ödön\r\r"_qs << A::None << 3 << u"Keressük: ödön"_qs
            << u"4/5 tétel"_qs;
        QTest::newRow("Esc clears the search, the row stays")
            << kLines << M::Register << u"sz\x1b"_qs << A::None << 1 << u""_qs << u"2/5 tétel"_qs;
        QTest::newRow("Esc without search closes")
            << kLines << M::Register << u"\x1b"_qs << A::Close << 0 << u""_qs << u"1/5 tétel"_qs;
        // Esc clears the search but keeps row 1, so the following Enter acts on that row.
        QTest::newRow("Enter without search modifies in register mode")
            << kLines << M::Register << u"sz\x1b\r"_qs << A::Modify << 1 << u""_qs
            << u"2/5 tétel"_qs;
        QTest::newRow("Enter without search picks in picker mode")
            << kLines << M::Picker << u"sz\x1b\r"_qs << A::Pick << 1 << u""_qs << u"2/5 tétel"_qs;
        // "nagy" selects row 2 and Esc clears the search; the new "sz" lands on row 1, which lies
        // above row 2, so the search restarted from row 0.
        QTest::newRow("a new search starts again at row 0")
            << kLines << M::Register << u"nagy\x1bsz"_qs << A::None << 1 << u"Keressük: sz"_qs
            << u"2/5 tétel"_qs;
        QTest::newRow("a bracket in the name is only text")
            << kLines << M::Register << u"tricky"_qs << A::None << 4 << u"Keressük: tricky"_qs
            << u"5/5 tétel"_qs;
        // With no rows, every typed character is dropped, nothing is selected, and the count shows
        // no position.
        QTest::newRow("empty list drops every character")
            << QStringList() << M::Register << u"ab"_qs << A::None << -1 << u""_qs << u"0 tétel"_qs;
    }
    void keys()
    {
        QFETCH(QStringList, lines);
        QFETCH(RegisterList::Mode, mode);
        QFETCH(QString, keys);
        QFETCH(RegisterList::Action, action);
        QFETCH(int, selected);
        QFETCH(QString, searchLabel);
        QFETCH(QString, count);

        RegisterList list(mode);
        load(list, lines);
        QCOMPARE(type(list, keys), action);
        QCOMPARE(list.selected(), selected);
        QCOMPARE(list.searchLabelText(), searchLabel);
        // The hint is expected exactly when a search label is showing.
        QCOMPARE(list.hintVisible(), !searchLabel.isEmpty());
        QCOMPARE(list.countText(), count);
    }

    // Loading the same rows again keeps the selection; loading fewer rows falls back to row 0, and
    // loading no rows leaves nothing selected.
    void reloadSelectsTheRememberedRow()
    {
        RegisterList list;
        load(list, kLines);
        list.select(3);
        load(list, kLines);
        QCOMPARE(list.selected(), 3);
        QCOMPARE(list.countText(), u"4/5 tétel"_qs);
        // The remembered row is gone: the first one stands in for it.
        load(list, kLines.mid(0, 2));
        QCOMPARE(list.selected(), 0);
        QCOMPARE(list.countText(), u"1/2 tétel"_qs);
        // An empty load gives -1 and a count text with no position.
        load(list, {});
        QCOMPARE(list.selected(), -1);
        QCOMPARE(list.countText(), u"0 tétel"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRegisterList)
#include "tst_registerlist.moc"
