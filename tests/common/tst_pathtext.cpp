/*
 * Checks the path-text helpers against fixed inputs without touching any file. WinPath::parse
 * brings a Windows path text into normal form against a current folder, and parse_data pairs each
 * input with its expected result. isAbsoluteDrivePath is run over a table of accepted and refused
 * shapes. The last slot builds many names around separators and checks that plainFoldedHash agrees
 * with both isPlainName and foldedHash on each, then checks the host-path helpers.
 */
#include "common/WinPath.h"

#include <QTest>

using namespace vx;

// Windows path texts taken apart without a look at any file.
class TestPathText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected"); // null: no drive to take it from

        // Every relative row resolves against this folder on C:. So "..\\X" climbs one level to
        // C:\\PROG\\X, and "\\X" keeps only the drive.
        const QString cur = QStringLiteral("C:\\PROG\\SUB");
        QTest::newRow("absolute") << u"D:\\MENTES\\X"_qs << cur << u"D:\\MENTES\\X"_qs;
        QTest::newRow("lower-case drive") << u"d:\\mentes"_qs << cur << u"D:\\mentes"_qs;
        QTest::newRow("drive root") << u"D:\\"_qs << cur << u"D:\\"_qs;
        QTest::newRow("bare drive is its root") << u"D:"_qs << cur << u"D:\\"_qs;
        QTest::newRow("doubled backslash") << u"D:\\MENTES\\\\LEDRAWIN\\"_qs << cur
                                           << u"D:\\MENTES\\LEDRAWIN"_qs;
        QTest::newRow("forward slashes") << u"D:/A/B"_qs << cur << u"D:\\A\\B"_qs;
        QTest::newRow("dot and dot-dot") << u"D:\\A\\.\\B\\..\\C"_qs << cur << u"D:\\A\\C"_qs;
        QTest::newRow("dot-dot stops at the root") << u"D:\\..\\..\\A"_qs << cur << u"D:\\A"_qs;
        QTest::newRow("relative") << u"X\\Y"_qs << cur << u"C:\\PROG\\SUB\\X\\Y"_qs;
        QTest::newRow("relative climbing") << u"..\\X"_qs << cur << u"C:\\PROG\\X"_qs;
        QTest::newRow("rooted on current drive") << u"\\X"_qs << cur << u"C:\\X"_qs;
        QTest::newRow("accented names kept") << u"D:\\ÁRVÍZ\\tűrő"_qs << cur
                                             << u"D:\\ÁRVÍZ\\tűrő"_qs;
        // A digit before the colon is not a drive letter, so the whole text counts as relative and
        // is appended, colon and all, to the current folder.
        QTest::newRow("digit is no drive") << u"1:\\MENTES"_qs << cur
                                           << u"C:\\PROG\\SUB\\1:\\MENTES"_qs;
        // With no current folder, a relative text has nothing to resolve against, and parse
        // returns a null path.
        QTest::newRow("relative without current") << u"X"_qs << QString() << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        const WinPath p = WinPath::parse(text, current);
        // Null-ness must match both ways. The text is compared only when a path came back, since a
        // null result has no text to check.
        QCOMPARE(!p.isNull(), !expected.isNull());
        if (!p.isNull())
            QCOMPARE(p.text(), expected);
    }

    void absoluteDrivePath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("absolute");
        QTest::newRow("drive path") << u"D:\\MENTES"_qs << true;
        QTest::newRow("drive root") << u"d:\\"_qs << true;
        QTest::newRow("forward slash") << u"D:/MENTES"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("relative") << u"MENTES"_qs << false;
        // Both shapes lack a separator right after the colon, so "D:MENTES" and "D:" are refused
        // like any relative text.
        QTest::newRow("drive-relative") << u"D:MENTES"_qs << false;
        QTest::newRow("bare drive") << u"D:"_qs << false;
        QTest::newRow("UNC") << u"\\\\szerver\\mentes"_qs << false;
        QTest::newRow("rooted without drive") << u"\\MENTES"_qs << false;
        QTest::newRow("digit drive") << u"1:\\MENTES"_qs << false;
        // Only an ASCII letter makes a drive, so an accented capital before the colon is refused
        // just like a digit.
        QTest::newRow("accented letter drive") << u"Á:\\MENTES"_qs << false;
    }

    void absoluteDrivePath()
    {
        QFETCH(QString, text);
        QFETCH(bool, absolute);
        QCOMPARE(pathtext::isAbsoluteDrivePath(text), absolute);
    }

    void plainNamesAndHostParts()
    {
        for (const char16_t* bad : {u"", u".", u"..", u"A\\B", u"A/B"})
            QVERIFY2(!pathtext::isPlainName(QStringView(bad)), qPrintable(QString::fromUtf16(bad)));
        // Dots make a name special only when the whole name is "." or "..". Leading dots followed
        // by other characters still give a plain name.
        QVERIFY(pathtext::isPlainName(u"...DTA"));
        // The one walk that hashes a name and tells whether it is plain says
        // what the two separate questions say: a separator at every place of
        // names around its step of four units, accented names, and units
        // that share a byte with a separator.
        QStringList names{u""_qs, u"."_qs, u".."_qs, u"...DTA"_qs, u"Bérprogram"_qs, u"ÁRVÍZTŰRŐ.DTA"_qs};
        // Lengths one to nine cover names shorter than, equal to and past two steps of four, with
        // every remainder. Each separator is placed at every position.
        for (int size = 1; size <= 9; ++size) {
            names << QString(size, u'a') << QString(size, QChar(0x015C)) << QString(size, QChar(0x2F00));
            for (int at = 0; at < size; ++at) {
                for (QChar sep : {u'\\', u'/'}) {
                    QString name(size, u'A');
                    name[at] = sep;
                    names << name;
                }
            }
        }
        for (const QString& name : names) {
            const std::optional<size_t> hash = plainFoldedHash(name);
            // A hash must come back exactly for plain names, and where it does, it must equal the
            // separately computed folded hash.
            QCOMPARE(hash.has_value(), pathtext::isPlainName(name));
            if (hash)
                QCOMPARE(*hash, foldedHash(name));
        }
        QCOMPARE(pathtext::hostParent(u"/a/b/c.txt"_qs), u"/a/b"_qs);
        QCOMPARE(pathtext::hostParent(u"/a"_qs), QString()); // the root
        QCOMPARE(pathtext::hostName(u"/a/b/c.txt"_qs), u"c.txt"_qs);
        QCOMPARE(pathtext::joinHost(u"/a"_qs, u"b"_qs), u"/a/b"_qs);
    }
};

QTEST_GUILESS_MAIN(TestPathText)
#include "tst_pathtext.moc"
