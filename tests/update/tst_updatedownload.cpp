#include "common/Config.h"
#include "common/update/DownloadObserver.h"
#include "common/update/HttpFetcher.h"
#include "tests/support/HttpTestServer.h"
#include "common/IoError.h"
#include "common/update/UpdateDownload.h"
#include "tests/update/UpdateTestKit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sodium.h>

using namespace vx;
using namespace vx::update;
using Answer = HttpTestServer::Answer;

namespace {

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

class RecordingObserver : public DownloadObserver
{
public:
    void lineStarting(const QString& n) override { started << n; }
    void fileFetching(const QString& n) override { fetching << n; }
    void lineRefused(const QString& t) override { refused << t; }
    QStringList started, fetching, refused;
};

// A minisign key pair made here, and signatures in both of minisign's forms.
struct Signer
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    QByteArray keyId;

    Signer()
    {
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(pk, sk);
        keyId = QByteArray(8, Qt::Uninitialized);
        randombytes_buf(keyId.data(), 8);
    }
    QString publicKeyText() const
    {
        const QByteArray raw = QByteArray("Ed") + keyId + QByteArray(reinterpret_cast<const char*>(pk), sizeof pk);
        return QStringLiteral("untrusted comment: minisign public key\n") + QString::fromLatin1(raw.toBase64());
    }
    QByteArray sign(const QByteArray& data, bool prehashed = true, const QByteArray& comment = "timestamp:1") const
    {
        QByteArray message = data;
        if (prehashed) {
            message = QByteArray(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
            crypto_generichash(reinterpret_cast<unsigned char*>(message.data()), message.size(),
                               reinterpret_cast<const unsigned char*>(data.constData()), data.size(), nullptr, 0);
        }
        const QByteArray sig = detached(message);
        const QByteArray global = detached(sig + comment);
        return "untrusted comment: signature\n" + (QByteArray(prehashed ? "ED" : "Ed") + keyId + sig).toBase64()
            + "\ntrusted comment: " + comment + "\n" + global.toBase64() + "\n";
    }
    QByteArray detached(const QByteArray& m) const
    {
        QByteArray s(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(s.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(m.constData()), m.size(), sk);
        return s;
    }
};

} // namespace

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testkit::TempDrive> m_drive;
    std::unique_ptr<HttpTestServer> m_server;
    Config m_config;
    testkit::RecordingMessenger m_messenger;
    RecordingObserver m_observer;

    testkit::TempDrive& drive() { return *m_drive; }
    QString serverRoot() const { return m_drive->outside() + QStringLiteral("/srv"); }
    void serve(const QString& name, const QByteArray& bytes)
    {
        QFile f(serverRoot() + QStringLiteral("/update/vaultix/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void list(const QByteArray& lines) { drive().write(QStringLiteral("VAULTIX/filelist.txt"), lines); }
    DownloadResult run()
    {
        HttpFetcher fetcher(m_config);
        const DownloadRequest request{QStringLiteral("C:\\VAULTIX"),
                                      m_server->baseUrl() + QStringLiteral("/update/vaultix/"),
                                      QStringLiteral("C:\\VAULTIX\\filelist.txt")};
        return downloadListedFiles(*drive().fs, fetcher, m_config, m_messenger, m_observer, request);
    }

private Q_SLOTS:
    void init()
    {
        m_drive = std::make_unique<testkit::TempDrive>();
        drive().mkdir(QStringLiteral("VAULTIX"));
        QDir().mkpath(serverRoot() + QStringLiteral("/update/vaultix"));
        m_server = std::make_unique<HttpTestServer>(serverRoot());
        QVERIFY(m_server->start());
        m_config = Config();
        m_config.fetchTimeoutSeconds = 5;
        m_messenger = {};
        m_observer = {};
    }
    void cleanup()
    {
        m_server.reset();
        m_drive.reset();
    }

    void fetchesByDate()
    {
        const QDate day(2025, 1, 10);
        for (const char* n : {"same.dta", "newer.dta", "always.dta", "older.dta"}) {
            drive().writeDated(QStringLiteral("VAULTIX/") + QLatin1String(n), "regi", day);
            serve(QLatin1String(n), "uj");
        }
        serve(QStringLiteral("missing.dta"), "uj");
        list("same.dta\tsame.dta\t2025.01.10\r\n"
             "newer.dta\tnewer.dta\t2025.01.11\r\n"
             "always.dta\talways.dta\t0000.00.00\r\n"
             "older.dta\tolder.dta\t2025.01.09\r\n"
             "missing.dta\tmissing.dta\t2001.01.01\r\n");
        const DownloadResult r = run();
        QCOMPARE(r.fetched, names({"newer.dta", "always.dta", "missing.dta"}));
        QCOMPARE(m_observer.fetching, r.fetched);
        QCOMPARE(m_observer.started.size(), 5);
        QVERIFY(!r.programArrived);
        QVERIFY(!r.connectionLost);
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/same.dta")), QByteArray("regi"));
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/newer.dta")), QByteArray("uj"));
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/missing.dta")), QByteArray("uj"));
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/older.dta")), QByteArray("regi"));

        // The fetched files now carry today's date: only "0000.00.00" comes again.
        m_server->clearRequests();
        QCOMPARE(run().fetched, names({"always.dta"}));
    }

    void programFileArrives()
    {
        serve(QStringLiteral("Vaultix.ex"), "#!/bin/sh\n");
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\n");
        const DownloadResult r = run();
        QVERIFY(r.programArrived);
        QVERIFY(drive().exists(QStringLiteral("VAULTIX/Vaultix.ex")));
        QCOMPARE(m_server->requests(), names({"/update/vaultix/Vaultix.ex"}));
    }

    void connectionFailureMidwayGoesOn()
    {
        for (const char* n : {"a.dta", "b.dta", "c.dta"})
            serve(QLatin1String(n), QByteArray(5000, 'x'));
        drive().writeDated(QStringLiteral("VAULTIX/b.dta"), "regi b", QDate(2020, 1, 1));
        m_server->setAnswer(QStringLiteral("/update/vaultix/b.dta"), Answer::DropMidBody);
        list("a.dta\ta.dta\t2025.01.01\r\nb.dta\tb.dta\t2025.01.01\r\nc.dta\tc.dta\t2025.01.01\r\n");
        const DownloadResult r = run();
        QVERIFY(r.connectionLost);
        QCOMPARE(r.fetched, names({"a.dta", "c.dta"}));
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/b.dta")), QByteArray("regi b"));
    }

    void errorStatusEndsTheWalk()
    {
        for (const char* n : {"a.dta", "b.dta", "c.dta"})
            serve(QLatin1String(n), "x");
        m_server->setAnswer(QStringLiteral("/update/vaultix/b.dta"), Answer::ServerError);
        list("a.dta\ta.dta\t2025.01.01\r\nb.dta\tb.dta\t2025.01.01\r\nc.dta\tc.dta\t2025.01.01\r\n");
        try {
            run();
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(e.code(), 500);
        }
        QVERIFY(drive().exists(QStringLiteral("VAULTIX/a.dta")));
        QVERIFY(!drive().exists(QStringLiteral("VAULTIX/b.dta")));
        QVERIFY(!m_server->requests().contains(QStringLiteral("/update/vaultix/c.dta")));
    }

    void escapingNamesWriteNothingOutside()
    {
        serve(QStringLiteral("x"), "rossz");
        serve(QStringLiteral("ok.dta"), "jo");
        drive().mkdir(QStringLiteral("MASIK"));
        QVERIFY(QFile::link(drive().host(QStringLiteral("MASIK")), drive().host(QStringLiteral("VAULTIX/link"))));
        list("x\t..\\kint.dta\t0000.00.00\r\n"
             "x\tC:\\kint.dta\t0000.00.00\r\n"
             "x\t\\kint.dta\t0000.00.00\r\n"
             "x\t/kint.dta\t0000.00.00\r\n"
             "x\tadat\\..\\..\\kint.dta\t0000.00.00\r\n"
             "x\tlink\\kint.dta\t0000.00.00\r\n"
             "x\t\t0000.00.00\r\n"
             "x\tket-mezo.dta\r\n"
             "ok.dta\tok.dta\t0000.00.00\r\n");
        const QStringList before = drive().allFiles();
        const DownloadResult r = run();
        QCOMPARE(r.fetched, names({"ok.dta"}));
        QCOMPARE(r.refused.size(), 8);
        QCOMPARE(m_observer.refused.first(), refusedNameText(QStringLiteral("..\\kint.dta")));
        QStringList after = drive().allFiles();
        after.removeOne(QStringLiteral("c/VAULTIX/ok.dta"));
        QCOMPARE(after, before);
        QCOMPARE(m_server->requests(), names({"/update/vaultix/ok.dta"}));
    }

    void lockedLocalFileAsksAndCanBePassedOver()
    {
        serve(QStringLiteral("ro.dta"), "uj");
        drive().writeDated(QStringLiteral("VAULTIX/ro.dta"), "regi", QDate(2020, 1, 1));
        QFile::setPermissions(drive().host(QStringLiteral("VAULTIX/ro.dta")), QFileDevice::ReadOwner);
        list("ro.dta\tro.dta\t2025.01.01\r\n");
        m_messenger.answers = {true, false};
        const DownloadResult r = run();
        QCOMPARE(m_messenger.questions.size(), 2);
        QCOMPARE(m_messenger.questions.first(), localFileBusyText(QStringLiteral("ro.dta"), 5));
        QVERIFY(r.fetched.isEmpty());
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/ro.dta")), QByteArray("regi"));
    }

    void signatures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("kept");
        QTest::newRow("prehashed") << "prehashed" << true;
        QTest::newRow("legacy") << "legacy" << true;
        QTest::newRow("other key") << "other key" << false;
        QTest::newRow("file changed") << "file changed" << false;
        QTest::newRow("comment changed") << "comment changed" << false;
        QTest::newRow("no signature on the server") << "none" << false;
        QTest::newRow("garbage signature") << "garbage" << false;
        QTest::newRow("key does not parse") << "bad key" << false;
    }
    void signatures()
    {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        const Signer signer;
        const Signer other;
        const QByteArray program = "#!/bin/sh\necho uj\n";
        serve(QStringLiteral("Vaultix.ex"), program);
        serve(QStringLiteral("adat.dta"), "adat");
        m_config.updateSigningKey = how == QStringLiteral("bad key") ? QStringLiteral("RWQnemkulcs") : signer.publicKeyText();
        QByteArray sig;
        if (how == QStringLiteral("prehashed") || how == QStringLiteral("bad key"))
            sig = signer.sign(program);
        else if (how == QStringLiteral("legacy"))
            sig = signer.sign(program, false);
        else if (how == QStringLiteral("other key"))
            sig = other.sign(program);
        else if (how == QStringLiteral("file changed"))
            sig = signer.sign("#!/bin/sh\necho regi\n");
        else if (how == QStringLiteral("comment changed"))
            sig = signer.sign(program).replace("timestamp:1", "timestamp:2");
        else if (how == QStringLiteral("garbage"))
            sig = "untrusted comment: x\nnem alairas\n";
        if (!sig.isEmpty())
            serve(QStringLiteral("Vaultix.ex.minisig"), sig);
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\nadat.dta\tadat.dta\t2025.03.01\r\n");

        const DownloadResult r = run();
        QCOMPARE(r.programArrived, kept);
        QCOMPARE(drive().exists(QStringLiteral("VAULTIX/Vaultix.ex")), kept);
        QVERIFY(drive().exists(QStringLiteral("VAULTIX/adat.dta")));
        QCOMPARE(r.unverified.isEmpty(), kept);
        QCOMPARE(m_messenger.messages, kept ? QStringList() : QStringList{unverifiedText(QStringLiteral("Vaultix.ex"))});
        QVERIFY(!m_server->requests().contains(QStringLiteral("/update/vaultix/adat.dta.minisig")));
    }

    void withoutAKeyNoSignatureIsAskedFor()
    {
        serve(QStringLiteral("Vaultix.ex"), "x");
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        QVERIFY(run().programArrived);
        QCOMPARE(m_server->requests(), names({"/update/vaultix/Vaultix.ex"}));
    }

    // The vendor signs with the minisign tool itself; its files must verify.
    void minisignToolCompatibility()
    {
        const QString minisign = QStandardPaths::findExecutable(QStringLiteral("minisign"));
        if (minisign.isEmpty())
            QSKIP("minisign is not installed");
        const QString dir = drive().outside();
        const QString program = serverRoot() + QStringLiteral("/update/vaultix/Vaultix.ex");
        serve(QStringLiteral("Vaultix.ex"), QByteArray(100000, 'p'));
        QProcess p;
        p.start(minisign, {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), dir + QStringLiteral("/k.pub"),
                           QStringLiteral("-s"), dir + QStringLiteral("/k.sec")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        p.start(minisign, {QStringLiteral("-S"), QStringLiteral("-s"), dir + QStringLiteral("/k.sec"),
                           QStringLiteral("-m"), program, QStringLiteral("-t"), QStringLiteral("Vaultix 25.03")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QFile pub(dir + QStringLiteral("/k.pub"));
        QVERIFY(pub.open(QIODevice::ReadOnly));
        m_config.updateSigningKey = QString::fromLatin1(pub.readAll());
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        QVERIFY(run().programArrived);
    }
};

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
