/*
 * Checks the product table and the naming functions built on it. Each launcher product, looked up
 * by its code in lower case, must give the expected install folder, executable name for a year,
 * swap name, captions, version-file address on a server, and button names. A second test fixes the
 * launcher's product order and shows that only the payroll names carry the year. A third test
 * checks that each product with a backup folder names its own install folder, possibly in another
 * letter case.
 */
#include "common/Siblings.h"
#include "common/update/ServerLayout.h"

#include <QTest>

using namespace vx;

class TstSiblings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launcherSiblings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("installFolder");
        QTest::addColumn<QString>("executable2025");
        QTest::addColumn<QString>("launchCaption");
        QTest::addColumn<QString>("bareCaption");
        QTest::addColumn<QString>("versionAddress");
        QTest::addColumn<bool>("saysWhenNothingArrived");
        // Converts the UTF-8 literals to QString so that each product's row fits in one call.
        const auto row = [](const char* tag, const char* code, const char* folder, const char* exe,
                            const char* caption, const char* bare, const char* address, bool says) {
            const auto s = [](const char* text) { return QString::fromUtf8(text); };
            QTest::newRow(tag) << s(code) << s(folder) << s(exe) << s(caption) << s(bare) << s(address) << says;
        };
        // The payroll executable carries the year, here 2025, while its version file sits in a
        // server folder of its own.
        row("payroll", "PXW", "C:\\PayrixWIN", "PayrixWIN2025.exe", "PayrixWIN", "PayrixWIN",
            "http://u/update/pxw2023/pxw23ver.txt", false);
        row("single-entry", "SVW", "C:\\SolvaWIN", "SolvaWIN.exe", "SolvaWIN", "SolvaWIN",
            "http://u/update/svw/svwver.txt", false);
        row("double-entry", "LDW", "C:\\LedraWIN", "LedraWIN.exe", "LedraWIN", "LedraWIN",
            "http://u/update/ldw/ldwver.txt", true);
        row("cash register", "KVW", "C:\\KvantaWIN", "KvantaWIN.exe", "KvantaWIN", "KvantaWIN",
            "http://u/update/kvanwin/kvanwver.txt", true);
        // The invoicing executable and its launch caption carry a suffix that the bare caption
        // leaves out.
        row("invoicing", "TLXW", "C:\\TallixWIN", "TallixWINxe6.exe", "TallixWIN XE6", "TallixWIN",
            "http://u/update/tlxw/tlxwverxe6.txt", true);
    }

    // The launcher's five, with the names a swap derives.
    void launcherSiblings()
    {
        QFETCH(QString, code);
        QFETCH(QString, installFolder);
        QFETCH(QString, executable2025);
        QFETCH(QString, launchCaption);
        QFETCH(QString, bareCaption);
        QFETCH(QString, versionAddress);
        QFETCH(bool, saysWhenNothingArrived);

        // The table stores codes in upper case, and the lookup is given lower case, so it must
        // ignore letter case.
        const ProductInfo* found = productByCode(code.toLower());
        QVERIFY(found);
        const ProductInfo& info = *found;
        const Product p = info.product;
        QCOMPARE(info.code, code);
        QCOMPARE(info.installFolder, installFolder);
        QCOMPARE(executableName(p, 2025), executable2025);
        // The swap name is the executable name without its final 'e', for example "...2025.ex"
        // plus 'e'.
        QCOMPARE(swapName(p, 2025) + QLatin1Char('e'), executable2025);
        // The executable path is the install folder, a single backslash, and the executable name.
        QCOMPARE(executablePath(p, 2025), installFolder + QLatin1Char('\\') + executable2025);
        QCOMPARE(info.launchCaption, launchCaption);
        QCOMPARE(info.bareCaption, bareCaption);
        QCOMPARE(update::folderAddress(QStringLiteral("http://u/"), p) + info.versionFile, versionAddress);
        // According to these rows, only the last three products carry a message for when no
        // program arrived.
        QCOMPARE(!info.noProgramMessage.isEmpty(), saysWhenNothingArrived);
        QVERIFY(!info.afterSwapMessage.isEmpty());
        // Both button names are the upper-case code followed by a fixed suffix.
        QCOMPARE(info.launchButton, code + QStringLiteral("gomb"));
        QCOMPARE(info.downloadButton, code + QStringLiteral("letoltGomb"));
    }

    void payrollNamesFollowTheYear()
    {
        QStringList order;
        // launcherSiblings must list exactly these five products in this order.
        for (Product p : vx::launcherSiblings())
            order << productInfo(p).code;
        QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("PXW SVW LDW KVW TLXW"));
        // The payroll swap name follows the year passed in; the double-entry swap name has no year
        // at all.
        QCOMPARE(swapName(Product::Payrix, 2024), QStringLiteral("PayrixWIN2024.ex"));
        QCOMPARE(executableName(Product::Payrix, 2026), QStringLiteral("PayrixWIN2026.exe"));
        QCOMPARE(swapName(Product::Ledra, 2024), QStringLiteral("LedraWIN.ex"));
    }

    // The backup tool writes its folders in its own letter case; they must
    // still be the same folders.
    void backupFoldersAreTheInstallFolders()
    {
        int backedUp = 0;
        for (const ProductInfo& p : productTable()) {
            if (p.backupFolder.isEmpty())
                continue;
            ++backedUp;
            // The backup folder matches the install folder only when letter case is ignored.
            QCOMPARE(p.backupFolder.compare(p.installFolder, Qt::CaseInsensitive), 0);
            QCOMPARE(p.backupWorkFile, QStringLiteral("MUNKADIR.TXT"));
        }
        // Exactly seven products in the table have a backup folder.
        QCOMPARE(backedUp, 7);
        QCOMPARE(productInfo(Product::Ledra).backupFolder, QStringLiteral("C:\\LEDRAWIN"));
        QCOMPARE(productInfo(Product::Assistant).installFolder, QStringLiteral("C:\\Ruvizezadezozuva"));
        // The version file for this product is read through update::serverFolder.
        QCOMPARE(update::serverFolder(Product::Assistant).versionFile, QStringLiteral("orvexaver.txt"));
    }
};

QTEST_GUILESS_MAIN(TstSiblings)
#include "tst_siblings.moc"
