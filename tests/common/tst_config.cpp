/*
 * Tests how Config::load reads the settings file. load writes the given bytes to a file in a
 * temporary folder and returns the parsed Config. Values are taken literally, with no escapes,
 * quote handling or list splitting. The tests also cover comments, repeated keys, section and key
 * case, and values that fall back to a default-built Config's.
 */
#include "common/Config.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// The settings file is read as written: the vendor's values are Windows paths,
// telephone lists and addresses, which an INI reader's escapes and lists
// would change.
class TestConfig : public QObject
{
    Q_OBJECT

    static Config load(const QByteArray& text)
    {
        // The folder and file go when load returns, after Config::load has read them; a failed
        // write aborts the run instead of testing an empty file.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("beallitasok.ini"));
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(ini));
        f.close();
        return Config::load(ini);
    }

private Q_SLOTS:
    void literalValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        // Each row is placed under [Program] as FejlesztoiJelzo and read back as
        // developmentMarker.
        const auto row = [](const char* tag, const char* line, const char* value) {
            QTest::newRow(tag) << QByteArray(line) << QString::fromUtf8(value);
        };
        row("backslashes", "FejlesztoiJelzo=C:\\FEJLESZTES", "C:\\FEJLESZTES");
        row("backslash before a letter of an escape", "FejlesztoiJelzo=D:\\new\\tmp\\x41", "D:\\new\\tmp\\x41");
        row("trailing backslash", "FejlesztoiJelzo=C:\\", "C:\\");
        row("comma", "FejlesztoiJelzo=7,5", "7,5");
        row("comma and blank", "FejlesztoiJelzo=+36 1 555 0100, +36 30 555 0101",
            "+36 1 555 0100, +36 30 555 0101");
        row("quotes kept", "FejlesztoiJelzo=\"C:\\A B\"", "\"C:\\A B\"");
        row("quote inside", "FejlesztoiJelzo=Kovács \"és\" Társa", "Kovács \"és\" Társa");
        row("equals sign in the value", "FejlesztoiJelzo=a=b==c", "a=b==c");
        // Blanks and tabs around key and value are trimmed, while blanks inside the value stay.
        row("blanks around", "  FejlesztoiJelzo   =   C:\\FEJL ESZTES   ", "C:\\FEJL ESZTES");
        row("tab around", "FejlesztoiJelzo=\tC:\\X\t", "C:\\X");
        // A semicolon starts a comment only after a blank, so a;b keeps its semicolon.
        row("comment after a blank", "FejlesztoiJelzo=C:\\X   ; developer", "C:\\X");
        row("semicolon without a blank", "FejlesztoiJelzo=a;b", "a;b");
        row("empty", "FejlesztoiJelzo=", "");
        // The row's own \r before the added \r\n is dropped as well.
        row("carriage return", "FejlesztoiJelzo=C:\\X\r", "C:\\X");
    }
    void literalValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        QCOMPARE(load("[Program]\r\n" + line + "\r\n").developmentMarker, value);
    }

    // Sections, keys, comments and numbers as they were always read.
    void sectionsAndKeys()
    {
        // A UTF-8 byte order mark precedes a comment line; # lines are comments too, the later of
        // two Email keys wins, LF and CRLF endings mix, and blanks inside the section brackets are
        // ignored.
        const Config c = load("\xEF\xBB\xBF; Telefon=nem ez\r\n"
                              "[Tamogatas]\r\n"
                              "Cim=1115 Budapest, Példa utca 12.  Pf.: 123\r\n"
                              "# Email=nem ez sem\r\n"
                              "Email=elso@example.hu\r\n"
                              "Email=masodik@example.hu\r\n"
                              "[Megorzes]\n"
                              "Napi=7,5\n"
                              "[ Frissites ]\n"
                              "IdokorlatMp = 45 ; seconds\n"
                              "MaxMeret=1024\n"
                              "[Program]\n"
                              "JelszoKulcs=421\n"
                              "[Mentes]\n"
                              "FigyelmeztetesNap=-3\n");
        QCOMPARE(c.distributorAddress, QStringLiteral("1115 Budapest, Példa utca 12.  Pf.: 123"));
        QCOMPARE(c.supportEmail, QStringLiteral("masodik@example.hu"));
        QCOMPARE(c.supportPhones, Config().supportPhones);
        QCOMPARE(c.keepDaily, QStringLiteral("7,5"));
        QCOMPARE(c.fetchTimeoutSeconds, 45);
        QCOMPARE(c.fetchMaxBytes, 1024);
        // Only the low byte is kept: 421 is 0x1A5, so the key is 0xA5, which is 165.
        QCOMPARE(c.passwordKey, 421 & 0xFF);
        // A negative day count leaves the default.
        QCOMPARE(c.backupWarningDays, Config().backupWarningDays);
        // A key of another section is not this section's.
        QCOMPARE(load("[Tamogatas]\nFejlesztoiJelzo=C:\\X\n").developmentMarker, Config().developmentMarker);
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
        // Outside Windows and macOS, section and key names must match in case.
        QCOMPARE(load("[program]\nfejlesztoijelzo=C:\\X\n").developmentMarker, Config().developmentMarker);
#endif
        // The off-site keys take either case everywhere.
        QCOMPARE(load("[TAVOLI]\ntarolo=E:\\T\n").offsiteRepository, QStringLiteral("E:\\T"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
