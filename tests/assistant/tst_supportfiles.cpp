/*
 * Tests the support file helpers: the version and install date texts derived from the modification
 * time of the program's exe, the rule for a build inside the development folder, and reading and
 * writing the own-sender file "sajattxt.txt". Folder creates a temporary prefix holding the
 * program folder and can write the exe with a chosen modification date. The sender tests read,
 * write back and read again, so the written form must reproduce what was read.
 */
#include "assistant/engine/SupportFiles.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::assistant;

namespace {

const QString kProg = QStringLiteral("C:\\ORVEX");
const QString kDevProg = QStringLiteral("C:\\FEJLESZTES\\ORVEX");
const QString kMarker = QStringLiteral("C:\\FEJLESZTES");

struct Folder
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};

    Folder() { QDir().mkpath(prefix.host(kProg)); }
    // Writes a placeholder exe and sets its modification time to day at 10:00; only this date
    // feeds the version and install texts.
    void exeWritten(const QString& folder, const QDate& day)
    {
        QFile f(prefix.write(folder + QStringLiteral("\\Orvexassist.exe"), "exe"));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(day, QTime(10, 0)), QFileDevice::FileModificationTime);
    }
};

} // namespace

class TestSupportFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionText()
    {
        // Without an exe the version ends in "0000" and the date is "0000.00.00". An exe dated
        // 2025-01-04 turns the last four digits into month and day, "0104", while the "25.01" part
        // stays the same.
        Folder f;
        QCOMPARE(aboutVersionText(f.fs, kProg, kMarker), QStringLiteral("25.01.0000"));
        QCOMPARE(installDateText(f.fs, kProg), QStringLiteral("0000.00.00"));
        f.exeWritten(kProg, QDate(2025, 1, 4));
        QCOMPARE(aboutVersionText(f.fs, kProg, kMarker), QStringLiteral("25.01.0104"));
        QCOMPARE(installDateText(f.fs, kProg), QStringLiteral("2025.01.04"));
    }

    // A developer's build in the development folder shows the installed
    // program's version, not its own.
    void developmentFolder()
    {
        // The exe in the development folder is ignored when the marker matches, falling back to
        // the install folder's exe dated 2024-11-28, which gives "1128". The lower-case path shows
        // the match ignores case, and an empty marker makes the folder's own exe count, giving
        // "0309".
        Folder f;
        f.exeWritten(kDevProg, QDate(2025, 3, 9));
        QCOMPARE(aboutVersionText(f.fs, kDevProg, kMarker), QStringLiteral("25.01.0000"));
        f.exeWritten(kInstallFolder, QDate(2024, 11, 28));
        QCOMPARE(aboutVersionText(f.fs, QStringLiteral("c:\\fejlesztes\\orvex"), kMarker),
                 QStringLiteral("25.01.1128"));
        QCOMPARE(aboutVersionText(f.fs, kDevProg, QString()), QStringLiteral("25.01.0309"));
    }

    void ownSender_data()
    {
        // The first line is the address and the second the name, read as Windows-1250. In the
        // binary row of 15 bytes, NUL, control bytes and the tab are dropped, so "a\0b\x01@c\tx"
        // becomes "ab@cx".
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("two lines") << QByteArray("kata@iroda.hu\r\nKiss Kata\r\n") << "kata@iroda.hu" << "Kiss Kata";
        QTest::newRow("one line") << QByteArray("kata@iroda.hu") << "kata@iroda.hu" << "";
        QTest::newRow("no lines") << QByteArray() << "" << "";
        QTest::newRow("Windows-1250 name") << QByteArray("a@b.hu\r\n\xD5r \xC1" "d\xE1m\r\n") << "a@b.hu" << "Őr Ádám";
        QTest::newRow("binary") << QByteArray("a\0b\x01@c\tx\r\n\x7F\x02N\xE9v", 15) << "ab@cx" << "Név";
    }
    void ownSender()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, address);
        QFETCH(QString, name);
        Folder f;
        f.prefix.write(kProg + QStringLiteral("\\sajattxt.txt"), file);
        OwnSender s;
        QVERIFY(readOwnSender(f.fs, kProg, &s));
        QCOMPARE(s.address, address);
        QCOMPARE(s.name, name);
        // What was read goes back as exactly two lines.
        writeOwnSender(f.fs, kProg, s);
        OwnSender again;
        QVERIFY(readOwnSender(f.fs, kProg, &again));
        QCOMPARE(again.address, address);
        QCOMPARE(again.name, name);
    }

    void ownSenderMissingAndUnwritable()
    {
        // A missing file makes reading fail; writing an empty sender produces two empty CRLF
        // lines; writing into a folder that does not exist throws IoError.
        Folder f;
        OwnSender s;
        QVERIFY(!readOwnSender(f.fs, kProg, &s));
        writeOwnSender(f.fs, kProg, {});
        QCOMPARE(f.prefix.read(kProg + QStringLiteral("\\sajattxt.txt")), QByteArray("\r\n\r\n"));
        QVERIFY_THROWS_EXCEPTION(IoError, writeOwnSender(f.fs, QStringLiteral("C:\\NINCS"), {}));
    }
};

QTEST_GUILESS_MAIN(TestSupportFiles)
#include "tst_supportfiles.moc"
