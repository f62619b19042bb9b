/*
 * Data-driven Qt tests for the text helpers: padding and trimming to a width, filtering and
 * checking numeric text, converting between the DOS code page and Windows-1250 text, and matching
 * a target path against a marker. Each *_data slot builds rows of inputs and expected results, and
 * QtTest calls the matching slot once per row, which fetches the columns by name and compares.
 * padding and trimming pick the function under test from a name column, so one table serves
 * several functions. dosLettersBothWays and cp1250RoundTrip loop over byte values instead of using
 * tables.
 */
#include "common/CodePage.h"
#include "common/DFuggvenyek.h"

#include <QSet>
#include <QTest>

using namespace vx;

namespace {

// Builds a byte array from int literals so rows can mix plain characters with bytes above 127;
// each value is narrowed to char, so 0xB5 is stored as the single byte B5 whatever the signedness
// of char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

} // namespace

class TestDFuggvenyek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void padding_data();
    void padding();
    void numericFilter_data();
    void numericFilter();
    void isNumeric_data();
    void isNumeric();
    void dosToWindowsText_data();
    void dosToWindowsText();
    void dosLettersBothWays();
    void cp1250RoundTrip();
    void isDevelopmentTarget_data();
    void isDevelopmentTarget();
    void trimming_data();
    void trimming();
};

// The rows show that the width is a minimum, never a cut: longer text comes back whole, and a
// negative width pads nothing. Width counts characters, so "őű" at width 4 gains two blanks,
// whatever the byte length of the accented letters in some encoding.
void TestDFuggvenyek::padding_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    const QString right = QStringLiteral("PadRight");
    const QString left = QStringLiteral("PadLeft");
    const QString zeros = QStringLiteral("PadLeftZeros");
    QTest::newRow("right longer never cut") << right << u"ABCDEFGH"_qs << 5 << u"ABCDEFGH"_qs;
    QTest::newRow("right empty") << right << QString() << 3 << u"   "_qs;
    QTest::newRow("right exact") << right << u"abc"_qs << 3 << u"abc"_qs;
    QTest::newRow("right accents count once") << right << u"őű"_qs << 4 << u"őű  "_qs;
    QTest::newRow("right negative width") << right << u"ab"_qs << -1 << u"ab"_qs;
    QTest::newRow("left pads") << left << u"12"_qs << 5 << u"   12"_qs;
    QTest::newRow("left longer never cut") << left << u"123456"_qs << 3 << u"123456"_qs;
    QTest::newRow("zeros month") << zeros << u"7"_qs << 2 << u"07"_qs;
    QTest::newRow("zeros longer") << zeros << u"123"_qs << 2 << u"123"_qs;
    QTest::newRow("zeros empty") << zeros << QString() << 3 << u"000"_qs;
}

// Any name besides PadRight and PadLeft reaches PadLeftZeros, so a row for a further function
// needs its own branch here.
void TestDFuggvenyek::padding()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QString got;
    if (function == u"PadRight")
        got = PadRight(text, width);
    else if (function == u"PadLeft")
        got = PadLeft(text, width);
    else
        got = PadLeftZeros(text, width);
    QCOMPARE(got, expected);
}

// Expected: letters and blanks are dropped, each dot becomes a comma, a comma and minus stay, and
// the order is kept. For example, "1 234.5 Ft" loses the blank and the unit and becomes "1234,5".
// Both an empty string and one of letters only give "0".
void TestDFuggvenyek::numericFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no digits") << u"Ft"_qs << u"0"_qs;
    QTest::newRow("empty") << QString() << u"0"_qs;
    QTest::newRow("blanks and unit dropped") << u"1 234.5 Ft"_qs << u"1234,5"_qs;
    QTest::newRow("negative") << u"-12.5"_qs << u"-12,5"_qs;
    QTest::newRow("order kept, every dot") << u"a1.2.3-"_qs << u"1,2,3-"_qs;
    QTest::newRow("comma kept") << u"3,75"_qs << u"3,75"_qs;
}

void TestDFuggvenyek::numericFilter()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NumericFilter(text), expected);
}

// Only digits, comma and minus are accepted, and the empty string is not. A lone minus counts as
// numeric, so true means the characters fit, not that the text parses as a number; plus signs and
// blanks fail.
void TestDFuggvenyek::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("year") << u"2024"_qs << true;
    QTest::newRow("decimal comma") << u"1,5"_qs << true;
    QTest::newRow("lone minus") << u"-"_qs << true;
    QTest::newRow("letter") << u"12a"_qs << false;
    QTest::newRow("blank") << u"1 2"_qs << false;
    QTest::newRow("plus") << u"+1"_qs << false;
}

void TestDFuggvenyek::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsNumeric(text), expected);
}

// Each row pairs DOS bytes with the text they must decode to; ASCII passes unchanged and an empty
// array gives an empty string.
void TestDFuggvenyek::dosToWindowsText_data()
{
    QTest::addColumn<QByteArray>("dos");
    QTest::addColumn<QString>("expected");
    // Code page 852: Á B5, Í D6, Ű EB, Ő 8A.
    QTest::newRow("ÁRVÍZTŰRŐ")
        << bytes({0xB5, 'R', 'V', 0xD6, 'Z', 'T', 0xEB, 'R', 0x8A}) << u"ÁRVÍZTŰRŐ"_qs;
    // Lower-case accented letters, using the byte values listed in dosLettersBothWays.
    QTest::newRow("tükörfúrógép")
        << bytes({'t', 0x81, 'k', 0x94, 'r', 'f', 0xA3, 'r', 0xA2, 'g', 0x82, 'p'})
        << u"tükörfúrógép"_qs;
    QTest::newRow("plain letter passes") << QByteArray("A") << u"A"_qs;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestDFuggvenyek::dosToWindowsText()
{
    QFETCH(QByteArray, dos);
    QFETCH(QString, expected);
    QCOMPARE(DosToWindowsText(dos), expected);
}

// Checks all 18 accented letters both ways: the DOS byte decodes to the letter, and the letter,
// encoded to Windows-1250 and then mapped back, gives the DOS byte again. The bytes seen are
// collected so the second loop can require every other byte value to pass through
// dosToWindowsBytes unchanged.
void TestDFuggvenyek::dosLettersBothWays()
{
    struct Letter
    {
        int dos;
        char16_t letter;
    };
    const Letter letters[] = {
        {0x81, u'ü'}, {0x82, u'é'}, {0x8A, u'Ő'}, {0x8B, u'ő'}, {0x90, u'É'}, {0x94, u'ö'},
        {0x99, u'Ö'}, {0x9A, u'Ü'}, {0xEB, u'Ű'}, {0xA0, u'á'}, {0xA1, u'í'}, {0xA2, u'ó'},
        {0xA3, u'ú'}, {0xB5, u'Á'}, {0xD6, u'Í'}, {0xE0, u'Ó'}, {0xE9, u'Ú'}, {0xFB, u'ű'},
    };
    QSet<int> moved;
    for (const Letter& l : letters) {
        const QByteArray dos = bytes({l.dos});
        QCOMPARE(DosToWindowsText(dos), QString(QChar(l.letter)));
        // The reverse direction works on bytes: text to Windows-1250 first, then
        // windowsToDosBytes.
        QCOMPARE(windowsToDosBytes(toCp1250(QString(QChar(l.letter)))), dos);
        moved.insert(l.dos);
    }
    // Every other byte stays as it was.
    for (int b = 0; b < 256; ++b) {
        if (moved.contains(b))
            continue;
        // Only bytes absent from the table reach this check, so a mapping added to the conversion
        // also needs a row above, or it fails here.
        QCOMPARE(dosToWindowsBytes(bytes({b})), bytes({b}));
    }
}

// All 256 byte values are decoded and encoded again and must come back identical, so each byte,
// the control range included, has to decode to a character that encodes back to it.
void TestDFuggvenyek::cp1250RoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    QCOMPARE(toCp1250(fromCp1250(all)), all);

    QCOMPARE(fromCp1250(bytes({0xF5, 0xD5, 0xFB, 0xDB, 0x80})), u"őŐűŰ€"_qs);
    QCOMPARE(toCp1250(u"Főkönyv"_qs), bytes({'F', 0xF5, 'k', 0xF6, 'n', 'y', 'v'}));
    // Outside the code page: a question mark, as the Windows conversion gives.
    QCOMPARE(toCp1250(u"a\u4E2Db"_qs), QByteArray("a?b"));
}

// Case is ignored on both sides, accented letters included, as with PRÓBA against próba, and a
// target inside the marker folder matches as well as the marker itself. An empty marker or an
// empty target never matches, so an unset marker marks nothing.
void TestDFuggvenyek::isDevelopmentTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("expected");
    const QString marker = QStringLiteral("C:\\FEJLESZTES");
    QTest::newRow("exact") << u"C:\\FEJLESZTES"_qs << marker << true;
    QTest::newRow("lower case inside")
        << u"c:\\fejlesztes\\mentes"_qs << marker << true;
    QTest::newRow("lower case marker") << u"C:\\FEJLESZTES\\X"_qs << u"c:\\fejlesztes"_qs << true;
    QTest::newRow("accented marker") << u"d:\\próba\\x"_qs << u"D:\\PRÓBA"_qs << true;
    QTest::newRow("other drive") << u"D:\\FEJLESZTES"_qs << marker << false;
    QTest::newRow("ordinary target") << u"D:\\MENTES"_qs << marker << false;
    QTest::newRow("empty marker never") << u"C:\\FEJLESZTES"_qs << QString() << false;
    QTest::newRow("empty target") << QString() << marker << false;
}

void TestDFuggvenyek::isDevelopmentTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, marker);
    QFETCH(bool, expected);
    QCOMPARE(IsDevelopmentTarget(target, marker), expected);
}

// TrimLeftFit drops leading blanks, then cuts or pads with blanks to exactly the width: "   abc"
// at width 5 becomes "abc" and two blanks, and " ab   " at width 4 keeps two of its trailing
// blanks. TrimSpaces removes spaces at both ends only; tabs stay, so "\tab \t " loses just its
// last space.
void TestDFuggvenyek::trimming_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    const QString fit = QStringLiteral("TrimLeftFit");
    const QString spaces = QStringLiteral("TrimSpaces");
    QTest::newRow("fit leading blanks") << fit << u"   abc"_qs << 5 << u"abc  "_qs;
    QTest::newRow("fit cut") << fit << u"abcdef"_qs << 3 << u"abc"_qs;
    QTest::newRow("fit trailing blanks kept to width") << fit << u" ab   "_qs << 4 << u"ab  "_qs;
    QTest::newRow("fit empty") << fit << QString() << 2 << u"  "_qs;
    QTest::newRow("fit width 0") << fit << u"abc"_qs << 0 << QString();
    QTest::newRow("spaces both ends") << spaces << u"  a b  "_qs << 0 << u"a b"_qs;
    QTest::newRow("spaces tab kept") << spaces << u"\tab \t "_qs << 0 << u"\tab \t"_qs;
    QTest::newRow("spaces only") << spaces << u"   "_qs << 0 << QString();
}

void TestDFuggvenyek::trimming()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // The width column is read only for TrimLeftFit; TrimSpaces rows carry 0 as filler.
    const QString got = function == u"TrimLeftFit" ? TrimLeftFit(text, width) : TrimSpaces(text);
    QCOMPARE(got, expected);
}

// Creates a QCoreApplication rather than a QApplication, as none of these tests needs a GUI.
QTEST_GUILESS_MAIN(TestDFuggvenyek)
#include "tst_dfuggvenyek.moc"
