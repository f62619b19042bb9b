/*
 * Checks the launcher that reports on and starts the sibling office programs and the backup tool,
 * on a temporary drive layout. Office builds the file system on that layout, command recorders at
 * the Wine path and at the backup executable, a program starter using the Wine path, and the
 * launcher rooted in the assistant's own folder. Tests place files in a product's install folder
 * with put and setDate. They then ask the launcher for a button status, for availability or to
 * start a program, and check the returned result and the call the recorder saw.
 */
#include "assistant/engine/Launcher.h"
#include "common/FileSystem.h"
#include "common/ProgramStarter.h"
#include "common/Siblings.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/TempPrefix.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <QtEndian>

#include <bit>
#include <optional>

using namespace vx;
using vx::assistant::Launcher;
using vx::assistant::SiblingStatus;
using vx::test::CommandRecorder;
using vx::test::TempPrefix;

namespace {

// Encodes the number as one 8-byte little-endian IEEE double, the record form the version file is
// read in.
QByteArray versionRecord(double number)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(std::bit_cast<quint64>(number), bytes.data());
    return bytes;
}

// An office with a stand-in Wine command and a stand-in backup tool in the
// assistant's own folder.
struct Office
{
    TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    CommandRecorder wine{prefix.root() + QStringLiteral("/bin/wine-standin")};
    CommandRecorder vaultix{prefix.programHost() + QStringLiteral("/Vaultix.exe")};
    ProgramStarter starter{fs, wine.path()};
    // The own folder in the Windows path form the launcher works with.
    QString ownFolder = fs.pathTextOf(prefix.programHost());
    Launcher launcher{fs, starter, ownFolder};

    QString inInstall(Product p, const QString& name) const
    {
        // Install paths are Windows-style, joined with a backslash to the product's install
        // folder.
        return productInfo(p).installFolder + QLatin1Char('\\') + name;
    }
    void put(Product p, const QString& name, const QByteArray& bytes = "x")
    {
        prefix.write(inInstall(p, name), bytes);
    }
    void setDate(Product p, const QString& name, const QDate& date)
    {
        // Opens the host file behind the Windows path and sets its modification time. The month
        // and day of that time end the version text.
        QFile f(prefix.host(inInstall(p, name)));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
};

} // namespace

class TstLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tests change the default locale, so it is set back to C after each one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void statusStep_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<QByteArray>("prverzio"); // empty: no file
        QTest::addColumn<QString>("exe");         // empty: no executable
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("versionText");

        // Version 25.1 shows as 25.10: two decimals, then four digits from the month and day set
        // on the executable.
        const QByteArray v25_1 = versionRecord(25.1);
        QTest::newRow("25.1 shows two decimals")
            << int(Product::Ledra) << v25_1 << QStringLiteral("LedraWIN.exe") << QStringLiteral("C")
            << QStringLiteral("LedraWIN\r25.10.0115 verzió") << QStringLiteral("25.10.0115");
        // A locale with a decimal comma still gives a dot-separated version.
        QTest::newRow("decimal comma locale")
            << int(Product::Solva) << v25_1 << QStringLiteral("SolvaWIN.exe") << QStringLiteral("hu_HU")
            << QStringLiteral("SolvaWIN\r25.10.0115 verzió") << QStringLiteral("25.10.0115");
        // A second record after the first is ignored.
        QTest::newRow("only the first record counts")
            << int(Product::Kvanta) << (versionRecord(25.01) + versionRecord(99)) << QStringLiteral("KvantaWIN.exe")
            << QStringLiteral("C") << QStringLiteral("KvantaWIN\r25.01.0115 verzió") << QStringLiteral("25.01.0115");
        QTest::newRow("no prverzio.dta")
            << int(Product::Ledra) << QByteArray() << QStringLiteral("LedraWIN.exe") << QStringLiteral("C")
            << QStringLiteral("LedraWIN\r0.00.0115 verzió") << QStringLiteral("0.00.0115");
        // Three bytes are not a whole 8-byte record, so the version reads as zero, just as with no
        // file.
        QTest::newRow("prverzio.dta without a whole record")
            << int(Product::Ledra) << QByteArray("\x01\x02\x03") << QStringLiteral("LedraWIN.exe")
            << QStringLiteral("C") << QStringLiteral("LedraWIN\r0.00.0115 verzió") << QStringLiteral("0.00.0115");
        // Without an executable, the caption is the bare name and the date digits are zeros.
        QTest::newRow("no executable: bare caption")
            << int(Product::Tallix) << versionRecord(25.01) << QString() << QStringLiteral("C")
            << QStringLiteral("TallixWIN") << QStringLiteral("25.01.0000");
        QTest::newRow("XE6 executable")
            << int(Product::Tallix) << versionRecord(25.01) << QStringLiteral("TallixWINxe6.exe") << QStringLiteral("C")
            << QStringLiteral("TallixWIN XE6\r25.01.0115 verzió") << QStringLiteral("25.01.0115");
        // The payroll product looks for the executable named with the year passed to gombBeall.
        // One of an earlier year alone counts as not installed.
        QTest::newRow("payroll executable of the year")
            << int(Product::Payrix) << versionRecord(25.01) << QStringLiteral("PayrixWIN2025.exe")
            << QStringLiteral("C") << QStringLiteral("PayrixWIN\r25.01.0115 verzió") << QStringLiteral("25.01.0115");
        QTest::newRow("payroll executable of last year only")
            << int(Product::Payrix) << versionRecord(25.01) << QStringLiteral("PayrixWIN2024.exe")
            << QStringLiteral("C") << QStringLiteral("PayrixWIN") << QStringLiteral("25.01.0000");
    }

    void statusStep()
    {
        QFETCH(int, product);
        QFETCH(QByteArray, prverzio);
        QFETCH(QString, exe);
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        QFETCH(QString, versionText);
        QLocale::setDefault(QLocale(locale));
        Office o;
        const auto p = Product(product);
        // This file makes the install folder exist in every row, so folderExists holds even
        // without an executable or a version file.
        o.put(p, QStringLiteral("readme.txt"));
        if (!prverzio.isEmpty())
            o.put(p, versionNumberFileName(), prverzio);
        if (!exe.isEmpty()) {
            o.put(p, exe, "MZ");
            o.setDate(p, exe, QDate(2025, 1, 15));
        }

        const SiblingStatus s = o.launcher.gombBeall(p, 2025);
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.versionText, versionText);
        QVERIFY(s.folderExists);
        // installed() is true exactly when the caption carries a version line after the carriage
        // return.
        QCOMPARE(s.installed(), caption.contains(QLatin1Char('\r')));
    }

    void availabilityFollowsFolderAndRunningMarker()
    {
        Office o;
        // Five products, none with an install folder, so all are unavailable.
        QCOMPARE(o.launcher.InditoGombBeallit(), (std::array<bool, 5>{false, false, false, false, false}));

        // Availability looks at the folder and the marker only, not the executable.
        o.put(Product::Ledra, QStringLiteral("readme.txt"));
        o.put(Product::Tallix, QStringLiteral("TallixWINxe6.exe"));
        o.put(Product::Tallix, runningMarkerFileName());
        // Exactly one of the five becomes available once these files are in place.
        QCOMPARE(o.launcher.InditoGombBeallit(), (std::array<bool, 5>{false, false, true, false, false}));

        // With the marker removed, the folder alone makes the product launchable. A file named
        // PRFUT.DTA in another install folder makes that product not launchable.
        QVERIFY(QFile::remove(o.prefix.host(o.inInstall(Product::Tallix, runningMarkerFileName()))));
        QVERIFY(o.launcher.launchEnabled(Product::Tallix));
        o.put(Product::Ledra, QStringLiteral("PRFUT.DTA"));
        QVERIFY(!o.launcher.launchEnabled(Product::Ledra));
    }

    // The year's payroll program through Wine, from its install folder.
    void launchStartsTheSiblingThroughWine()
    {
        Office o;
        o.put(Product::Payrix, QStringLiteral("PayrixWIN2025.exe"), "MZ");
        // The year passed selects the payroll executable named for it.
        const StartResult r = o.launcher.gombClick(Product::Payrix, 2025);
        QVERIFY2(r.started(), qPrintable(r.message));
        const auto call = o.wine.waitForCall();
        QVERIFY(call);
        // Wine gets the Windows path of the executable as its only argument.
        QCOMPARE(call->arguments, QStringList{QStringLiteral("C:\\PayrixWIN\\PayrixWIN2025.exe")});
        // The Wine prefix is the root of the temporary layout, compared in canonical form.
        QCOMPARE(call->winePrefix, QFileInfo(o.prefix.root()).canonicalFilePath());
        QCOMPARE(call->workFolder, QFileInfo(o.prefix.host(QStringLiteral("C:\\PayrixWIN"))).canonicalFilePath());
        // Starting a program must leave the file system's current folder at the assistant's own
        // folder.
        QCOMPARE(o.fs.currentFolder(), o.ownFolder);
    }

    void launchOfAMissingProgramSaysNothing()
    {
        Office o;
        // Only an earlier year's executable exists, so the year asked for finds none.
        o.put(Product::Payrix, QStringLiteral("PayrixWIN2024.exe"), "MZ");
        const StartResult r = o.launcher.gombClick(Product::Payrix, 2025);
        QCOMPARE(r.status, StartResult::ProgramMissing);
        QVERIFY(r.message.isEmpty());
        // A short wait gives any wrongly started process time to reach the recorder before the
        // check.
        QTest::qWait(200);
        QVERIFY(!o.wine.called());
    }

    void failingWineIsReported()
    {
        TempPrefix prefix;
        prefix.write(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), "MZ");
        FileSystem fs(prefix.driveMap());
        // The executable exists but the Wine path names no file, so the result is a failure with a
        // message, not a missing program.
        ProgramStarter starter(fs, prefix.root() + QStringLiteral("/nincs-wine"));
        Launcher launcher(fs, starter, fs.pathTextOf(prefix.programHost()));
        const StartResult r = launcher.gombClick(Product::Ledra, 2025);
        QCOMPARE(r.status, StartResult::Failed);
        QVERIFY(!r.message.isEmpty());
    }

    void backupToolStartsWithOrvexFixut()
    {
        Office o;
        const StartResult r = o.launcher.MentesGombClick();
        QVERIFY2(r.started(), qPrintable(r.message));
        const auto call = o.vaultix.waitForCall();
        QVERIFY(call);
        // The backup tool is started directly, without Wine, with two fixed arguments, in the
        // program host folder.
        QCOMPARE(call->arguments, (QStringList{QStringLiteral("Orvex"), QStringLiteral("FIXUT")}));
        QCOMPARE(call->workFolder, QFileInfo(o.prefix.programHost()).canonicalFilePath());
        QVERIFY(!o.wine.called());

        // The button would otherwise do nothing at all.
        QVERIFY(QFile::remove(o.vaultix.path()));
        const StartResult missing = o.launcher.MentesGombClick();
        QCOMPARE(missing.status, StartResult::ProgramMissing);
        // Unlike a missing sibling, a missing backup tool reports the Windows path where it was
        // expected.
        QVERIFY2(missing.message.contains(o.ownFolder + QStringLiteral("\\Vaultix.exe")), qPrintable(missing.message));
    }
};

QTEST_GUILESS_MAIN(TstLauncher)
#include "tst_launcher.moc"
