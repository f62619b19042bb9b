/*
 * Checks the update version helpers: building a version text from a number and a date text,
 * comparing two versions, forming server folder addresses, and reading the first line of a version
 * file through a temporary drive.
 */
#include "common/update/ServerLayout.h"
#include "tests/update/UpdateTestKit.h"
#include "common/update/VersionText.h"

#include "common/IoError.h"

#include <QTest>

using namespace vx;
using namespace vx::update;

class TestVersionText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsFromDateText()
    {
        // The month and day of the date text become four digits after the number and a dot, so
        // 25.01 yields 25.01.0115.
        QCOMPARE(versionText(QStringLiteral("25.01"), QStringLiteral("2025.01.15")), QStringLiteral("25.01.0115"));
        QCOMPARE(versionText(QStringLiteral("25.01"), dateText(QDate(2024, 12, 3))), QStringLiteral("25.01.1203"));
    }

    // isNewerVersion compares plain text character by character, so these rows follow code-point
    // order rather than numeric value.
    void comparesAsText_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer number") << "25.02.0301" << "25.01.0115" << true;
        QTest::newRow("same") << "25.02.0301" << "25.02.0301" << false;
        QTest::newRow("older") << "25.01.0101" << "25.01.0115" << false;
        QTest::newRow("later day, same number") << "25.01.0116" << "25.01.0115" << true;
        // An empty candidate is never newer, not even against an empty installed text.
        QTest::newRow("empty is never newer") << "" << "25.01.0115" << false;
        QTest::newRow("empty against empty") << "" << "" << false;
        QTest::newRow("leading space sorts low") << " 25.09.0101" << "25.01.0115" << false;
        // '5' sorts above '2', so the shorter text wins. Zero padding makes the same number sort
        // below.
        QTest::newRow("short text, greater first digit") << "5.1" << "25.01.0115" << true;
        QTest::newRow("zero padded short text") << "00000005.1" << "25.01.0115" << false;
        QTest::newRow("longer with equal start") << "25.01.01150" << "25.01.0115" << true;
        // Letters have higher code points than digits, so any letter start beats a version number.
        QTest::newRow("letters above digits") << "abc" << "25.01.0115" << true;
    }
    void comparesAsText()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(candidate, installed), newer);
    }

    void serverFolders()
    {
        QCOMPARE(folderAddress(QStringLiteral("http://upd.example"), Product::Backup),
                 QStringLiteral("http://upd.example/update/vaultix/"));
        // Extra trailing slashes on the base are dropped, so exactly one slash joins it to the
        // product folder.
        QCOMPARE(folderAddress(QStringLiteral("https://upd.example//"), Product::Payrix),
                 QStringLiteral("https://upd.example/update/pxw2023/"));
        QCOMPARE(serverFolder(Product::Tallix).versionFile, QStringLiteral("tlxwverxe6.txt"));
        QCOMPARE(serverFolder(Product::Assistant).folder, QStringLiteral("/update/orvexassist/"));
    }

    void versionFileFirstLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("CR LF") << QByteArray("25.02.0301\r\nmore\r\n") << "25.02.0301";
        QTest::newRow("LF") << QByteArray("25.02.0301\nmore") << "25.02.0301";
        QTest::newRow("no line end") << QByteArray("25.02.0301") << "25.02.0301";
        // An empty first line or an empty file gives an empty string, not a missing value.
        QTest::newRow("empty first line") << QByteArray("\r\n25.02.0301\r\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("spaces kept") << QByteArray(" 25.02.0301 \r\n") << " 25.02.0301 ";
    }
    void versionFileFirstLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, firstLine);
        testkit::TempDrive drive;
        drive.write(QStringLiteral("vaultixver.txt"), content);
        // The upper-case path still finds the lower-case file on the drive. Passing true deletes
        // the file after it is read, which the last check confirms.
        const auto line = readVersionFile(*drive.fs, QStringLiteral("C:\\VAULTIXVER.TXT"), true);
        QVERIFY(line.has_value());
        QCOMPARE(*line, firstLine);
        QVERIFY(!drive.exists(QStringLiteral("vaultixver.txt")));
    }

    void versionFileMissingOrKept()
    {
        testkit::TempDrive drive;
        // A missing file gives no value. Passing false leaves the file in place after reading.
        QVERIFY(!readVersionFile(*drive.fs, QStringLiteral("C:\\orvexaver.txt"), false).has_value());
        drive.write(QStringLiteral("orvexaver.txt"), "25.02.0301\r\n");
        QCOMPARE(*readVersionFile(*drive.fs, QStringLiteral("C:\\orvexaver.txt"), false), QStringLiteral("25.02.0301"));
        QVERIFY(drive.exists(QStringLiteral("orvexaver.txt")));
    }
};

QTEST_GUILESS_MAIN(TestVersionText)
#include "tst_versiontext.moc"
