/*
 * Checks WinPath parsing, joining with '/', parent, fileName, first, drive and the null path. Each
 * table row also checks that the resulting text parses back to an equal path, and that its parts
 * joined with backslashes equal the text after the root. Comparison tests separate sameAs, which
 * also ignores letter case in names, from ==, which ignores only the case of the drive letter.
 * Further tests check that foldName and foldedHash agree for names that fold alike, and that the
 * static text join leaves the folder exactly as written.
 */
#include "common/WinPath.h"

#include <QTest>

using namespace vx;

// The Windows path value: one table of texts through parse, join and parent,
// and the text join that keeps a folder as it was written.
class TestWinPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row is parsed against the current folder C:\PROG, so relative and drive-less rooted
    // texts take its drive, and relative ones also take its folder.
    void path_data()
    {
        QTest::addColumn<QString>("text");     // parsed from C:\PROG
        QTest::addColumn<QString>("joined");   // joined with it
        QTest::addColumn<QString>("expected"); // text of the result
        QTest::addColumn<QString>("parent");   // text of its parent
        QTest::addColumn<QString>("name");     // its file name

        QTest::newRow("root and a name") << u"C:\\"_qs << u"X"_qs << u"C:\\X"_qs << u"C:\\"_qs
                                         << u"X"_qs;
        // A bare drive parses to that drive's root, with the letter in upper case.
        QTest::newRow("bare drive is its root")
            << u"d:"_qs << u"X.DTA"_qs << u"D:\\X.DTA"_qs << u"D:\\"_qs << u"X.DTA"_qs;
        QTest::newRow("trailing separator dropped")
            << u"C:\\A\\"_qs << u"B"_qs << u"C:\\A\\B"_qs << u"C:\\A"_qs << u"B"_qs;
        // A leading separator on the joined name does not root it; the name stays inside the
        // left-hand folder.
        QTest::newRow("name with a leading separator stays in the folder")
            << u"C:\\A"_qs << u"\\ACNF2019.DTA"_qs << u"C:\\A\\ACNF2019.DTA"_qs << u"C:\\A"_qs
            << u"ACNF2019.DTA"_qs;
        QTest::newRow("several names, forward slashes, doubled separators")
            << u"C:\\A"_qs << u"B//C\\\\D\\"_qs << u"C:\\A\\B\\C\\D"_qs << u"C:\\A\\B\\C"_qs
            << u"D"_qs;
        // Trace: "C:\A\.\B" becomes C:\A\B; joining "..\C\.\D" steps back to C:\A, then adds C,
        // skips the dot, and adds D.
        QTest::newRow("dot and dot-dot settled")
            << u"C:\\A\\.\\B"_qs << u"..\\C\\.\\D"_qs << u"C:\\A\\C\\D"_qs << u"C:\\A\\C"_qs
            << u"D"_qs;
        // The first ".." removes A; the extra ones at the root are dropped, and B is added to the
        // root.
        QTest::newRow("dot-dot stops at the root")
            << u"C:\\A"_qs << u"..\\..\\..\\B"_qs << u"C:\\B"_qs << u"C:\\"_qs << u"B"_qs;
        // The root has no file name, so fileName gives a null string.
        QTest::newRow("back to the root") << u"C:\\A"_qs << u".."_qs << u"C:\\"_qs << u"C:\\"_qs
                                          << QString();
        QTest::newRow("nothing joined") << u"C:\\A"_qs << QString() << u"C:\\A"_qs << u"C:\\"_qs
                                        << u"A"_qs;
        // A joined text that names a drive replaces the left-hand path entirely.
        QTest::newRow("a joined drive path replaces")
            << u"C:\\A"_qs << u"E:\\MENTES"_qs << u"E:\\MENTES"_qs << u"E:\\"_qs << u"MENTES"_qs;
        // "SUB" is relative, so it resolves under C:\PROG before X is joined.
        QTest::newRow("relative from the current folder")
            << u"SUB"_qs << u"X"_qs << u"C:\\PROG\\SUB\\X"_qs << u"C:\\PROG\\SUB"_qs << u"X"_qs;
        QTest::newRow("rooted on the current drive")
            << u"\\MENTES"_qs << u"X"_qs << u"C:\\MENTES\\X"_qs << u"C:\\MENTES"_qs << u"X"_qs;
        QTest::newRow("accented names kept as written")
            << u"C:\\ÁRVÍZ"_qs << u"tűrő.txt"_qs << u"C:\\ÁRVÍZ\\tűrő.txt"_qs << u"C:\\ÁRVÍZ"_qs
            << u"tűrő.txt"_qs;
    }

    void path()
    {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QFETCH(QString, expected);
        QFETCH(QString, parent);
        QFETCH(QString, name);
        const WinPath current = WinPath::parse(u"C:\\PROG");
        const WinPath p = WinPath::parse(text, current) / joined;
        QCOMPARE(p.text(), expected);
        QCOMPARE(p.parent().text(), parent);
        QCOMPARE(p.fileName(), name);
        // A path is the root exactly when it has no parts.
        QCOMPARE(p.isRoot(), p.parts().isEmpty());
        // The text of a parsed path parses back to the same path.
        QCOMPARE(WinPath::parse(p.text()), p);
        // mid(3) skips the "C:\" prefix; for the root itself both sides are empty.
        QCOMPARE(p.parts().join(u'\\'), p.text().mid(3));
    }

    void rootAndNull()
    {
        // A forward slash and a lower-case drive letter are accepted and normalised in the text.
        const WinPath root = WinPath::parse(u"c:/");
        QVERIFY(root.isRoot());
        QCOMPARE(root.drive(), QChar(u'C'));
        QCOMPARE(root.text(), u"C:\\"_qs);
        // Both the parent of the root and its first zero parts are the root itself.
        QCOMPARE(root.parent(), root);
        QCOMPARE(root.first(0), root);

        // A relative text with no current folder names no drive.
        const WinPath none = WinPath::parse(u"A\\B");
        QVERIFY(none.isNull());
        QVERIFY(!none.isRoot());
        QVERIFY(none.text().isEmpty());
        // Joining a relative name keeps a null path null, but joining a path with a drive gives
        // that path.
        QVERIFY((none / u"X").isNull());
        QCOMPARE(none / u"D:\\X", WinPath::parse(u"D:\\X"));
        // A digit and a colon are a name, not a drive.
        QVERIFY(WinPath::parse(u"1:\\X").isNull());
    }

    // first(n) keeps the drive and the first n names; an n beyond the count gives the whole path.
    void first()
    {
        const WinPath p = WinPath::parse(u"C:\\A\\B\\C");
        QCOMPARE(p.first(0).text(), u"C:\\"_qs);
        QCOMPARE(p.first(2).text(), u"C:\\A\\B"_qs);
        QCOMPARE(p.first(9), p);
    }

    void caseInsensitiveCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("equal");
        QTest::newRow("identical") << u"C:\\LEDRAWIN"_qs << u"C:\\LEDRAWIN"_qs << true << true;
        QTest::newRow("drive letter case") << u"c:\\LEDRAWIN"_qs << u"C:\\LEDRAWIN"_qs << true
                                           << true;
        QTest::newRow("name case") << u"C:\\LedraWin"_qs << u"C:\\LEDRAWIN"_qs << true << false;
        QTest::newRow("accented case") << u"C:\\ÁRVÍZ\\tűrő"_qs << u"C:\\árvíz\\TŰRŐ"_qs << true
                                       << false;
        // An accented letter is a different letter from its plain form, not a case variant of it.
        QTest::newRow("accent is no case") << u"C:\\ARVIZ"_qs << u"C:\\ÁRVÍZ"_qs << false
                                           << false;
        QTest::newRow("other drive") << u"C:\\A"_qs << u"D:\\A"_qs << false << false;
    }

    void caseInsensitiveCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QFETCH(bool, equal);
        QCOMPARE(WinPath::parse(a).sameAs(WinPath::parse(b)), same);
        QCOMPARE(WinPath::parse(a) == WinPath::parse(b), equal);
    }

    // The listings find a name by the hash of its folded form: names that
    // fold alike hash alike, whichever way they are folded.
    void foldedHashFollowsFolding_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("ASCII") << u"CEGEK.DTA"_qs << u"cegek.dta"_qs;
        QTest::newRow("accented") << u"FŐKÖNYV.DTA"_qs << u"főkönyv.dta"_qs;
        QTest::newRow("folds to ASCII") << u"\u212A"_qs << u"k"_qs; // the Kelvin sign
    }

    void foldedHashFollowsFolding()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(foldName(a), foldName(b));
        QCOMPARE(foldedHash(a), foldedHash(b));
        // For these samples, one more character must change the hash.
        QVERIFY(foldedHash(a) != foldedHash(a + u'X'));
    }

    // WinPath::join works on text only; it neither resolves nor normalises the folder.
    void textJoin_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"C:\\LEDRAWIN"_qs << u"X.EXE"_qs << u"C:\\LEDRAWIN\\X.EXE"_qs;
        QTest::newRow("root keeps its one separator")
            << u"C:\\"_qs << u"X.EXE"_qs << u"C:\\X.EXE"_qs;
        QTest::newRow("bare drive") << u"C:"_qs << u"X.EXE"_qs << u"C:\\X.EXE"_qs;
        QTest::newRow("separators on both sides")
            << u"D:\\MENTES\\\\"_qs << u"\\20250101"_qs << u"D:\\MENTES\\20250101"_qs;
        QTest::newRow("relative folder kept relative")
            << u"ADAT"_qs << u"CEGEK.DTA"_qs << u"ADAT\\CEGEK.DTA"_qs;
        // An empty folder gives a name with a leading backslash, that is, rooted on the current
        // drive.
        QTest::newRow("empty folder is the drive's root")
            << QString() << u"CEGEK.DTA"_qs << u"\\CEGEK.DTA"_qs;
        // Lower case and ".." pass through unchanged, unlike the parsed join above.
        QTest::newRow("lower case and dot-dot left as written")
            << u"c:\\a\\..\\b"_qs << u"x"_qs << u"c:\\a\\..\\b\\x"_qs;
        QTest::newRow("several names") << u"C:\\A"_qs << u"B\\C"_qs << u"C:\\A\\B\\C"_qs;
    }

    void textJoin()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(WinPath::join(folder, name), expected);
    }
};

QTEST_GUILESS_MAIN(TestWinPath)
#include "tst_winpath.moc"
