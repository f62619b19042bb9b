/*
 * Tests SelfUpdate's version check, download and hand-over for both products against an
 * HttpTestServer rooted at a srv folder outside the temporary drive, whose update/<product folder>
 * subfolders hold what is published. check is driven by a table of product, published and
 * left-over version texts, development-folder rule and running folder, and compares request
 * counts, VersionCheck flags and which local files remain. handOver downloads a program and a
 * module, then swaps the process starter for a lambda to inspect the StartRequest that finish
 * builds. fetchWithoutFetcher covers a SelfUpdate given no fetcher factory.
 */
#include "common/Config.h"
#include "common/IoError.h"
#include "common/update/HttpFetcher.h"
#include "common/update/SelfUpdate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/update/UpdateTestKit.h"

#include <QTest>

using namespace vx;
using namespace vx::update;

namespace {

// The two programs' rules as far as the routine sees them; each engine names
// its own texts.
SelfUpdateRules rulesFor(Product product)
{
    SelfUpdateRules r;
    r.product = product;
    // The Assistant keeps its version file and compares at width 10; Backup leaves those at their
    // defaults and names a failure-counter file instead.
    if (product == Product::Assistant) {
        r.folder = QStringLiteral("C:\\Ruvizezadezozuva");
        r.keepVersionFile = true;
        r.versionWidth = 10;
    } else {
        r.folder = QStringLiteral("C:\\VAULTIX");
        r.failureCounter = QStringLiteral("inthiba.dta");
    }
    r.noListText = QStringLiteral("nincs lista");
    r.renamerFailedText = QStringLiteral("nem indult");
    return r;
}

QString serverFolderOf(Product product)
{
    // Must match the folder names that serve creates under srv/update.
    return product == Product::Assistant ? QStringLiteral("orvexassist") : QStringLiteral("vaultix");
}

// Records every message and confirms every question, so the download never stops to ask.
class RecordingUi : public SelfUpdateUi
{
public:
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString&) override { return true; }
    QStringList messages;
};

} // namespace

class TestSelfUpdate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testkit::TempDrive> m_drive;
    std::unique_ptr<HttpTestServer> m_server;
    Config m_config;

    testkit::TempDrive& drive() { return *m_drive; }
    void serve(Product product, const QString& name, const QByteArray& bytes)
    {
        // Written straight on the host, outside the drive, so the server path becomes
        // /update/<product folder>/<name>; QVERIFY returns early if the file cannot be opened.
        const QString dir = m_drive->outside() + QStringLiteral("/srv/update/") + serverFolderOf(product);
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString rel(const SelfUpdateRules& r, const QString& name)
    {
        // Drops the first three characters ("C:\") to get a drive-relative path; for example,
        // C:\VAULTIX with filelist.txt gives VAULTIX/filelist.txt.
        return r.folder.mid(3) + QLatin1Char('/') + name;
    }

private Q_SLOTS:
    void init()
    {
        m_drive = std::make_unique<testkit::TempDrive>();
        drive().mkdir(QStringLiteral("Ruvizezadezozuva"));
        drive().mkdir(QStringLiteral("VAULTIX"));
        drive().mkdir(QStringLiteral("FEJLESZTES"));
        QDir().mkpath(m_drive->outside() + QStringLiteral("/srv/update"));
        m_server = std::make_unique<HttpTestServer>(m_drive->outside() + QStringLiteral("/srv"));
        QVERIFY(m_server->start());
        m_config = Config();
        // The base URL is the server root; SelfUpdate adds the product's path below it.
        m_config.updateBaseUrl = m_server->baseUrl();
        m_config.fetchTimeoutSeconds = 5;
    }
    void cleanup()
    {
        m_server.reset();
        m_drive.reset();
    }

    // The parameters of the one check: the developer's-folder rule, the
    // folder it runs from, whether it fetches, how the server's version text
    // is compared and whether its file stays.
    void check_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<QByteArray>("server"); // empty: the server publishes nothing
        QTest::addColumn<QByteArray>("leftOver"); // a version file and list from earlier
        QTest::addColumn<bool>("fetch");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("fromDevelopmentFolder");
        QTest::addColumn<bool>("fromElsewhere");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("versionFileLeft");
        QTest::addColumn<bool>("listLeft");
        const int backup = int(Product::Backup), assistant = int(Product::Assistant);
        const int checked = int(DevelopmentFolder::Checked), notFetched = int(DevelopmentFolder::NotFetched),
                  notOffered = int(DevelopmentFolder::NotOffered);
        // Columns after the rule: run from the development folder, run from elsewhere, requests
        // expected, skipped, newer, version file left, list left.
        QTest::newRow("newer; deleted once read")
            << backup << QByteArray("25.02.0301") << QByteArray() << true << checked << false << false
            << 2 << false << true << false << true;
        QTest::newRow("newer; kept")
            << assistant << QByteArray("25.02.0301") << QByteArray() << true << notOffered << false << false
            << 2 << false << true << true << true;
        // Compared as text against ownVersion 25.01.0115, "5.1" wins on its first character; the
        // Assistant's width of 10 pads it first, which makes it sort lower.
        QTest::newRow("short text unpadded is newer")
            << backup << QByteArray("5.1") << QByteArray() << true << checked << false << false
            << 2 << false << true << false << true;
        QTest::newRow("short text padded is lower")
            << assistant << QByteArray("5.1") << QByteArray() << true << notOffered << false << false
            << 2 << false << false << true << true;
        // The only request is for the version file; on not found the list is never asked for, and
        // the left-over version file and list are removed, even for the Assistant, which keeps a
        // fetched file.
        QTest::newRow("nothing published: what is left from earlier goes")
            << backup << QByteArray() << QByteArray("25.09.0101") << true << checked << false << false
            << 1 << false << false << false << false;
        QTest::newRow("nothing published, kept files go too")
            << assistant << QByteArray() << QByteArray("25.09.0101") << true << notOffered << false << false
            << 1 << false << false << false << false;
        // With no fetch, nothing is requested and the left-over 25.09.0101 is compared and
        // reported as the server version.
        QTest::newRow("not fetched: the left-over file counts")
            << backup << QByteArray("24.01.0101") << QByteArray("25.09.0101") << false << checked << false
            << false << 0 << false << true << false << true;
        // NotFetched from the development folder skips with no request and leaves the earlier
        // files alone.
        QTest::newRow("developer's folder, nothing fetched")
            << backup << QByteArray("25.02.0301") << QByteArray("25.09.0101") << true << notFetched << true
            << false << 0 << true << false << true << true;
        // NotOffered still makes both requests but marks the result skipped rather than newer.
        QTest::newRow("developer's folder, fetched but not offered")
            << assistant << QByteArray("25.02.0301") << QByteArray() << true << notOffered << true << false
            << 2 << true << false << true << true;
        QTest::newRow("developer's folder checked as any")
            << backup << QByteArray("25.02.0301") << QByteArray() << true << checked << true << false
            << 2 << false << true << false << true;
        // The Assistant run from the backup tool's folder fetches, then skips, because it does not
        // run from the folder it updates.
        QTest::newRow("not run from the folder it updates")
            << assistant << QByteArray("25.02.0301") << QByteArray() << true << notOffered << false << true
            << 2 << true << false << true << true;
    }
    void check()
    {
        QFETCH(int, product);
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, leftOver);
        QFETCH(bool, fetch);
        QFETCH(int, rule);
        QFETCH(bool, fromDevelopmentFolder);
        QFETCH(bool, fromElsewhere);
        QFETCH(int, requests);
        QFETCH(bool, skipped);
        QFETCH(bool, newer);
        QFETCH(bool, versionFileLeft);
        QFETCH(bool, listLeft);
        const Product p = Product(product);
        SelfUpdateRules rules = rulesFor(p);
        // The backup tool updates where it runs: its developer's folder is
        // the folder it updates.
        if (fromDevelopmentFolder && p == Product::Backup)
            rules.folder = QStringLiteral("C:\\FEJLESZTES");
        const QString versionFile = productInfo(p).versionFile;
        // An empty list is always published, so only the version file decides whether anything
        // counts as published.
        serve(p, QStringLiteral("filelist.txt"), "");
        if (!server.isEmpty())
            serve(p, versionFile, server + "\r\n");
        if (!leftOver.isEmpty()) {
            // Left-over files are placed in the product folder as if from an earlier run.
            drive().write(rel(rules, versionFile), leftOver + "\r\n");
            drive().write(rel(rules, QStringLiteral("filelist.txt")), "");
        }

        // A real HttpFetcher factory, so every fetch goes over HTTP to the local server and is
        // counted in its request log.
        SelfUpdate self(*drive().fs, m_config, rules, HttpFetcher::factory());
        CheckRequest request;
        request.ownVersion = QStringLiteral("25.01.0115");
        request.runningFolder = fromDevelopmentFolder ? QStringLiteral("C:\\FEJLESZTES")
                              : fromElsewhere          ? QStringLiteral("C:\\VAULTIX")
                                                       : rules.folder;
        request.fetch = fetch;
        request.developmentFolder = DevelopmentFolder(rule);
        request.developmentMarker = QStringLiteral("fejlesztes");
        const VersionCheck c = self.check(request);

        // fetched must be true exactly when a request reached the server, and notPublished only
        // when a fetch was asked and no version file was served.
        QCOMPARE(m_server->requests().size(), requests);
        QCOMPARE(c.fetched, requests > 0);
        QCOMPARE(c.notPublished, fetch && server.isEmpty());
        QCOMPARE(c.skipped, skipped);
        QCOMPARE(c.newer, newer);
        // serverVersion is the text without its line end, taken from the server when fetched and
        // from the left-over file otherwise.
        if (newer)
            QCOMPARE(c.serverVersion, QString::fromLatin1(fetch ? server : leftOver));
        QCOMPARE(drive().exists(rel(rules, versionFile)), versionFileLeft);
        QCOMPARE(drive().exists(rel(rules, QStringLiteral("filelist.txt"))), listLeft);
    }

    // The hand-over takes its names from the siblings' table and hands over
    // the loaded files waiting beside their places; an update that is not
    // handed over leaves nothing waiting.
    void handOver_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("kind");
        QTest::newRow("Vaultix handed over") << int(Product::Backup) << true << true << int(HandOver::Started);
        QTest::newRow("Orvexassist handed over") << int(Product::Assistant) << true << true << int(HandOver::Started);
        QTest::newRow("restart declined") << int(Product::Assistant) << false << true << int(HandOver::Declined);
        QTest::newRow("renaming program does not start") << int(Product::Backup) << true << false << int(HandOver::Failed);
    }
    void handOver()
    {
        QFETCH(int, product);
        QFETCH(bool, restart);
        QFETCH(bool, starts);
        QFETCH(int, kind);
        const Product p = Product(product);
        const SelfUpdateRules rules = rulesFor(p);
        const QString waitingName = swapName(p, 0);     // "Vaultix.ex"
        const QString program = executableName(p, 0);  // "Vaultix.exe"
        // The local list names the program under its waiting name and Modul.dll, both with a zero
        // date.
        const QByteArray list = waitingName.toLatin1() + "\t" + waitingName.toLatin1() + "\t0000.00.00\r\n"
                                "Modul.dll\tModul.dll\t0000.00.00\r\n";
        serve(p, waitingName, "uj program");
        serve(p, QStringLiteral("Modul.dll"), "uj modul");
        drive().write(rel(rules, QStringLiteral("filelist.txt")), list);
        // The old module exists, so the download must leave it and place the new one beside it as
        // Modul.dll.uj.
        drive().write(rel(rules, QStringLiteral("Modul.dll")), "regi modul");

        SelfUpdate self(*drive().fs, m_config, rules, HttpFetcher::factory());
        RecordingUi ui;
        // The download works from the local list and reports that the program arrived.
        QVERIFY(self.download(ui).programArrived);
        QCOMPARE(drive().read(rel(rules, QStringLiteral("Modul.dll.uj"))), QByteArray("uj modul"));

        std::optional<StartRequest> seen;
        self.setWaitPid(4242);
        // Replaces the real process start: the lambda records the request and reports Started or
        // Failed as the row asks, and a declined restart must not call it.
        self.setStarter([&](const StartRequest& r) {
            seen = r;
            return StartResult{starts ? StartResult::Started : StartResult::Failed, {}};
        });
        const HandOver h = self.finish(restart);
        QCOMPARE(int(h.kind), kind);
        QCOMPARE(h.message, kind == HandOver::Failed ? rules.renamerFailedText : QString());
        QCOMPARE(seen.has_value(), restart);
        if (seen) {
            // The renaming program runs from the product folder; its arguments are the waiting
            // name and program, the literal vissza and program again, then each waiting module
            // followed by its place as host paths.
            QCOMPARE(seen->program, rules.folder + QStringLiteral("\\Zelkora.exe"));
            QCOMPARE(seen->workFolder, rules.folder);
            QCOMPARE(seen->arguments,
                     (QStringList{waitingName, program, QStringLiteral("vissza"), program,
                                  drive().host(rel(rules, QStringLiteral("Modul.dll.uj"))),
                                  drive().host(rel(rules, QStringLiteral("Modul.dll")))}));
            // The pid from setWaitPid reaches the renaming program through the ZELKORA_VARJ_PID
            // variable.
            QCOMPARE(seen->environment.value(QStringLiteral("ZELKORA_VARJ_PID")), QStringLiteral("4242"));
            // finish also moves the filesystem's current folder to the product folder, compared
            // without regard to case.
            QCOMPARE(drive().fs->currentFolder().compare(rules.folder, Qt::CaseInsensitive), 0);
        }
        // Only a started hand-over leaves the program and module waiting; a declined or failed one
        // removes both, and Modul.dll itself is never replaced here.
        const bool waits = kind == HandOver::Started;
        QCOMPARE(self.waiting(), waits);
        QCOMPARE(drive().exists(rel(rules, waitingName)), waits);
        QCOMPARE(drive().exists(rel(rules, QStringLiteral("Modul.dll.uj"))), waits);
        QCOMPARE(drive().read(rel(rules, QStringLiteral("Modul.dll"))), QByteArray("regi modul"));
        // Nothing waits, so a later close has nothing to hand over.
        if (!waits)
            QCOMPARE(int(self.finish(true).kind), int(HandOver::Nothing));
    }

    // A program part handed no fetcher (a command-line run) refuses a fetch
    // through the general error box, and asks the server nothing.
    void fetchWithoutFetcher()
    {
        const SelfUpdateRules rules = rulesFor(Product::Backup);
        serve(Product::Backup, QStringLiteral("filelist.txt"), "");
        // An empty factory means there is no fetcher, so fetchList must throw an IoError without
        // requesting anything or writing a list.
        SelfUpdate self(*drive().fs, m_config, rules, {});
        QVERIFY_THROWS_EXCEPTION(IoError, self.fetchList());
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(!drive().exists(rel(rules, QStringLiteral("filelist.txt"))));
    }
};

// Runs without a GUI application; the moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
