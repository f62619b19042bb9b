/*
 * Exercises HttpFetcher against a local HttpTestServer that serves the srv folder of a temporary
 * drive, checking that fetchToFile replaces a local file only on success and classifies every
 * failure it meets. Each test gets a fresh TempDrive and server from init, and cleanup tears them
 * down with the server first. Per-path server behaviour is switched with setAnswer, and tests
 * compare the FetchResult kind and HTTP status with the drive's file list taken before the fetch.
 * Further tests cover fetchToMemory's own size cap, fetchPublished's two-request sequence of
 * version file then list, and HTTPS with a self-signed certificate.
 */
#include "common/Config.h"
#include "common/update/FetchResult.h"
#include "common/update/HttpFetcher.h"
#include "tests/support/HttpTestServer.h"
#include "common/IoError.h"
#include "common/update/ListaBetoltes.h"
#include "tests/update/UpdateTestKit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vx;
using namespace vx::update;
using Answer = HttpTestServer::Answer;

namespace {

// The one-second time-out keeps the slow cases short, and the 10000-byte cap puts the fixtures on
// both sides of the limit: mid.bin (8000 bytes) fits and big.bin (20000 bytes) does not.
Config smallConfig()
{
    Config c;
    c.fetchTimeoutSeconds = 1;
    c.fetchMaxBytes = 10000;
    return c;
}

} // namespace

class TestHttpFetch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testkit::TempDrive> m_driveHolder;
    std::unique_ptr<HttpTestServer> m_server;
    // Dereferences without a check, so it is only valid between init and cleanup.
    testkit::TempDrive& drive() { return *m_driveHolder; }

    // The server is rooted at drive().root(), so /srv/<name> maps to the srv folder that init
    // fills.
    QString url(const QString& name) const { return m_server->baseUrl() + QStringLiteral("/srv/") + name; }

private Q_SLOTS:
    void init()
    {
        // A new drive per test keeps files from leaking between tests, and the served files exist
        // before the server is created on that root.
        m_driveHolder = std::make_unique<testkit::TempDrive>();
        drive().mkdir(QStringLiteral("srv"));
        drive().mkdir(QStringLiteral("DEST"));
        drive().write(QStringLiteral("srv/small.txt"), "uj tartalom\r\n");
        drive().write(QStringLiteral("srv/big.bin"), QByteArray(20000, 'b'));
        drive().write(QStringLiteral("srv/mid.bin"), QByteArray(8000, 'm'));
        m_server = std::make_unique<HttpTestServer>(drive().root());
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        // The server was given the drive's root folder, so it is released before the drive that
        // owns that folder.
        m_server.reset();
        m_driveHolder.reset();
    }

    void replacesTheLocalFile()
    {
        // The existing file is lower-case in DEST while the target is given in other cases, so the
        // fetch must land on that same file rather than create a second one.
        drive().write(QStringLiteral("DEST/small.txt"), "regi");
        HttpFetcher fetcher(smallConfig());
        const FetchResult r = fetcher.fetchToFile(url(QStringLiteral("small.txt")), *drive().fs,
                                                  QStringLiteral("C:\\dest\\SMALL.TXT"));
        QVERIFY2(r.ok(), qPrintable(r.detail));
        QCOMPARE(drive().read(QStringLiteral("DEST/small.txt")), QByteArray("uj tartalom\r\n"));
        QCOMPARE(drive().fs->fileExists(QStringLiteral("C:\\DEST\\small.txt")), true);
        // Reusing the fetcher for a name that does not exist yet shows it creates new files too;
        // 8000 bytes stays under the 10000 cap.
        const FetchResult again = fetcher.fetchToFile(url(QStringLiteral("mid.bin")), *drive().fs,
                                                      QStringLiteral("C:\\DEST\\new.bin"));
        QVERIFY(again.ok());
        QCOMPARE(drive().read(QStringLiteral("DEST/new.bin")).size(), 8000);
    }

    void failuresWriteNothing_data()
    {
        // Status 0 marks a failure with no HTTP answer at all; the dropped and too-large rows
        // expect 200 because the response headers had arrived before the body failed.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("404") << "small.txt" << int(Answer::NotFound) << int(FetchResult::HttpStatus) << 404;
        // Serve on a name the server lacks exercises its own not-found path, unlike the forced
        // NotFound row.
        QTest::newRow("missing on the server") << "nincs.txt" << int(Answer::Serve) << int(FetchResult::HttpStatus) << 404;
        QTest::newRow("500") << "small.txt" << int(Answer::ServerError) << int(FetchResult::HttpStatus) << 500;
        QTest::newRow("dropped mid-body") << "mid.bin" << int(Answer::DropMidBody) << int(FetchResult::Connection) << 200;
        QTest::newRow("silent past the time-out") << "small.txt" << int(Answer::Slow) << int(FetchResult::Connection) << 0;
        // Serve on big.bin should announce 20000 bytes up front, while Chunked sends no length, so
        // the cap must be hit while the body streams in.
        QTest::newRow("announced too large") << "big.bin" << int(Answer::Serve) << int(FetchResult::TooLarge) << 200;
        QTest::newRow("streamed too large") << "big.bin" << int(Answer::Chunked) << int(FetchResult::TooLarge) << 200;
    }
    void failuresWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(int, kind);
        QFETCH(int, status);
        m_server->setAnswer(QStringLiteral("/srv/") + name, Answer(answer), 3000);
        // A pre-existing target plus a snapshot of every file lets the test prove a failed fetch
        // neither touches the target nor leaves a partial or temporary file behind.
        drive().write(QStringLiteral("DEST/local.txt"), "marad");
        const QStringList before = drive().allFiles();
        HttpFetcher fetcher(smallConfig());
        const FetchResult r = fetcher.fetchToFile(url(name), *drive().fs, QStringLiteral("C:\\DEST\\local.txt"));
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.httpStatus, status);
        // connectionFailure() must match the Connection kind exactly, so HTTP errors and size
        // limits are never reported as a network outage.
        QCOMPARE(r.connectionFailure(), kind == FetchResult::Connection);
        QCOMPARE(drive().read(QStringLiteral("DEST/local.txt")), QByteArray("marad"));
        QCOMPARE(drive().allFiles(), before);
    }

    void unreachableServerIsAConnectionFailure()
    {
        HttpFetcher fetcher(smallConfig());
        // closedPort gives a port with no listener, so the fetch fails at connect time and must
        // still be classed as a connection failure.
        const QString address = QStringLiteral("http://127.0.0.1:%1/a.txt").arg(HttpTestServer::closedPort());
        const FetchResult r = fetcher.fetchToFile(address, *drive().fs, QStringLiteral("C:\\DEST\\a.txt"));
        QVERIFY(r.connectionFailure());
        QVERIFY(!drive().exists(QStringLiteral("DEST/a.txt")));
    }

    void slowButWithinTheTimeOut()
    {
        // A delayed answer under a 20-second time-out must succeed, showing the time-out only cuts
        // fetches that actually run too long.
        m_server->setAnswer(QStringLiteral("/srv/small.txt"), Answer::Slow, 200);
        Config c = smallConfig();
        c.fetchTimeoutSeconds = 20;
        HttpFetcher fetcher(c);
        QVERIFY(fetcher.fetchToFile(url(QStringLiteral("small.txt")), *drive().fs, QStringLiteral("C:\\DEST\\s.txt")).ok());
        QCOMPARE(drive().read(QStringLiteral("DEST/s.txt")), QByteArray("uj tartalom\r\n"));
    }

    void localFolderProblems()
    {
        HttpFetcher fetcher(smallConfig());
        // NINCS is never created, so the download cannot be placed and the failure is LocalWrite
        // rather than any network kind.
        FetchResult r = fetcher.fetchToFile(url(QStringLiteral("small.txt")), *drive().fs,
                                            QStringLiteral("C:\\NINCS\\a.txt"));
        QCOMPARE(r.kind, FetchResult::LocalWrite);
        drive().write(QStringLiteral("DEST/ro.txt"), "csak olvashato");
        // With only owner-read permission the replacement fails; the old content must survive and
        // toIoError must map the failure to the access-denied code.
        QFile::setPermissions(drive().host(QStringLiteral("DEST/ro.txt")), QFileDevice::ReadOwner);
        r = fetcher.fetchToFile(url(QStringLiteral("small.txt")), *drive().fs, QStringLiteral("C:\\DEST\\ro.txt"));
        QCOMPARE(r.kind, FetchResult::LocalWrite);
        QCOMPARE(drive().read(QStringLiteral("DEST/ro.txt")), QByteArray("csak olvashato"));
        const IoError e = r.toIoError(QStringLiteral("x"));
        QCOMPARE(e.code(), int(ErrAccessDenied));
    }

    void memoryFetchHasItsOwnLimit()
    {
        // fetchToMemory takes its limit per call instead of the config's 10000: 100 admits
        // small.txt (13 bytes) but refuses mid.bin (8000), and the refused fetch clears the buffer
        // that still held the earlier body.
        HttpFetcher fetcher(smallConfig());
        QByteArray body;
        QVERIFY(fetcher.fetchToMemory(url(QStringLiteral("small.txt")), 100, &body).ok());
        QCOMPARE(body, QByteArray("uj tartalom\r\n"));
        QCOMPARE(fetcher.fetchToMemory(url(QStringLiteral("mid.bin")), 100, &body).kind, FetchResult::TooLarge);
        QVERIFY(body.isEmpty());
    }

    void listFetch()
    {
        drive().write(QStringLiteral("srv/vaultixver.txt"), "25.02.0301\r\n");
        drive().write(QStringLiteral("srv/filelist.txt"), "Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        HttpFetcher fetcher(smallConfig());
        // The trailing slash lets fetchPublished append each name; it fetches the named version
        // file, then filelist.txt, into C:\DEST, as the request log confirms.
        const QString source = m_server->baseUrl() + QStringLiteral("/srv/");
        const ListFetch r = fetchPublished(fetcher, *drive().fs, QStringLiteral("C:\\DEST"),
                                           QStringLiteral("vaultixver.txt"), source);
        QVERIFY(!r.connectionLost);
        QVERIFY(!r.notPublished);
        QCOMPARE(drive().read(QStringLiteral("DEST/vaultixver.txt")), QByteArray("25.02.0301\r\n"));
        QVERIFY(drive().exists(QStringLiteral("DEST/filelist.txt")));
        QCOMPARE(m_server->requests(), QStringList({QStringLiteral("/srv/vaultixver.txt"), QStringLiteral("/srv/filelist.txt")}));
    }

    void listFetchPassesOverAConnectionFailure()
    {
        drive().write(QStringLiteral("srv/vaultixver.txt"), "25.02.0301\r\n");
        drive().write(QStringLiteral("srv/filelist.txt"), "a\tb\t2025.03.01\r\n");
        // A drop mid-body is reported through connectionLost rather than thrown; the half-received
        // version file is not written, yet the list is still fetched.
        m_server->setAnswer(QStringLiteral("/srv/vaultixver.txt"), Answer::DropMidBody);
        HttpFetcher fetcher(smallConfig());
        const ListFetch r = fetchPublished(fetcher, *drive().fs, QStringLiteral("C:\\DEST"),
                                           QStringLiteral("vaultixver.txt"),
                                           m_server->baseUrl() + QStringLiteral("/srv/"));
        QVERIFY(r.connectionLost);
        QVERIFY(!r.notPublished);
        QVERIFY(!drive().exists(QStringLiteral("DEST/vaultixver.txt")));
        QVERIFY(drive().exists(QStringLiteral("DEST/filelist.txt")));
    }

    // An error status other than "not found" is an error, and the list is not
    // asked for after it.
    void listFetchStopsOnAnErrorStatus()
    {
        drive().write(QStringLiteral("srv/vaultixver.txt"), "25.02.0301\r\n");
        drive().write(QStringLiteral("srv/filelist.txt"), "a\tb\t2025.03.01\r\n");
        m_server->setAnswer(QStringLiteral("/srv/vaultixver.txt"), Answer::ServerError);
        HttpFetcher fetcher(smallConfig());
        try {
            fetchPublished(fetcher, *drive().fs, QStringLiteral("C:\\DEST"), QStringLiteral("vaultixver.txt"),
                           m_server->baseUrl() + QStringLiteral("/srv/"));
            QFAIL("no error");
        } catch (const IoError& e) {
            // The thrown IoError carries the HTTP status as its code and the URL as its path,
            // identifying the failed request.
            QCOMPARE(e.code(), 500);
            QVERIFY(e.path().endsWith(QStringLiteral("/srv/vaultixver.txt")));
        }
        QVERIFY(!drive().exists(QStringLiteral("DEST/filelist.txt")));
    }

    void https()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("openssl is needed to make a test certificate");
        const QString cert = drive().outside() + QStringLiteral("/cert.pem");
        const QString key = drive().outside() + QStringLiteral("/key.pem");
        QProcess p;
        p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                          QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                          QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Up to 60 seconds are allowed for RSA key generation.
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);

        HttpTestServer tls(drive().root());
        QVERIFY(tls.startTls(cert, key));
        const QString address = tls.baseUrl() + QStringLiteral("/srv/small.txt");
        QVERIFY(address.startsWith(QStringLiteral("https://")));

        // A fetcher using only the default trust store must refuse the certificate, and that
        // refusal must not count as a connection failure, so callers do not take it for being
        // offline.
        HttpFetcher untrusting(smallConfig());
        const FetchResult refused = untrusting.fetchToFile(address, *drive().fs, QStringLiteral("C:\\DEST\\t.txt"));
        QVERIFY(!refused.ok());
        QVERIFY2(!refused.connectionFailure(), "a certificate that does not verify is not a network outage");
        QVERIFY(!drive().exists(QStringLiteral("DEST/t.txt")));

        HttpFetcher fetcher(smallConfig());
        // Adding the generated certificate as an extra authority makes the same address verify and
        // the fetch succeed.
        fetcher.setExtraCaCertificates(QSslCertificate::fromPath(cert));
        const FetchResult r = fetcher.fetchToFile(address, *drive().fs, QStringLiteral("C:\\DEST\\t.txt"));
        QVERIFY2(r.ok(), qPrintable(r.detail));
        QCOMPARE(drive().read(QStringLiteral("DEST/t.txt")), QByteArray("uj tartalom\r\n"));
    }
};

// Runs without a GUI application; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
