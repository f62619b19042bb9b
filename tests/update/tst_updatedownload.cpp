/*
 * Runs downloadListedFiles against a local HTTP test server and a temporary drive, and checks
 * which listed files are fetched, skipped, refused, verified or staged. Each test puts files in
 * the server folder with serve(), writes the file list onto the drive with list(), then calls
 * run(). run() builds a fresh HttpFetcher and request and passes them to the download together
 * with the drive, the config, the recording messenger and the recording observer. init() builds a
 * new drive and server before every test function and cleanup() removes them, so no test sees
 * another test's files, requests, server answers or config.
 */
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


using namespace vx;
using namespace vx::update;
using Answer = HttpTestServer::Answer;

namespace {

// Turns UTF-8 literals into a QStringList so that expected name lists can be written inline in the
// comparisons.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

// Keeps each observer callback's argument in its own list, in call order, so tests can compare the
// lists with the download result.
class RecordingObserver : public DownloadObserver
{
public:
    void lineStarting(const QString& n) override { started << n; }
    void fileFetching(const QString& n) override { fetching << n; }
    void lineRefused(const QString& t) override { refused << t; }
    QStringList started, fetching, refused;
};

} // namespace

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private:
    // Drive and server are held by pointer so init() can build new ones for every test function.
    std::unique_ptr<testkit::TempDrive> m_drive;
    std::unique_ptr<HttpTestServer> m_server;
    Config m_config;
    testkit::RecordingMessenger m_messenger;
    RecordingObserver m_observer;

    testkit::TempDrive& drive() { return *m_drive; }
    // The server's document root is a folder under the drive's outside path, kept apart from the
    // drive's own VAULTIX files.
    QString serverRoot() const { return m_drive->outside() + QStringLiteral("/srv"); }
    void serve(const QString& name, const QByteArray& bytes)
    {
        // Files are served under /update/vaultix/, the same folder that run() passes as the base
        // address.
        QFile f(serverRoot() + QStringLiteral("/update/vaultix/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The list goes to the drive path that run() names as the list file, C:\VAULTIX\filelist.txt.
    void list(const QByteArray& lines) { drive().write(QStringLiteral("VAULTIX/filelist.txt"), lines); }
    // ownProgram selects the mode in which the tool updates itself: extra names are refused and
    // the module is staged rather than written, as the last tests show.
    DownloadResult run(bool ownProgram = false)
    {
        HttpFetcher fetcher(m_config);
        // Paths use the Windows drive form. The drive's file system maps C:\VAULTIX onto its
        // VAULTIX folder, as the c/VAULTIX/ok.dta entry in the escaping test shows.
        const DownloadRequest request{QStringLiteral("C:\\VAULTIX"),
                                      m_server->baseUrl() + QStringLiteral("/update/vaultix/"),
                                      QStringLiteral("C:\\VAULTIX\\filelist.txt"), ownProgram};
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
        // Resetting the config clears any signing key a previous test set. The timeout bounds each
        // fetch from the test server at five seconds.
        m_config = Config();
        m_config.fetchTimeoutSeconds = 5;
        // Clearing the messenger and the observer drops the questions, answers and records left by
        // the previous test.
        m_messenger = {};
        m_observer = {};
    }
    void cleanup()
    {
        // The server is stopped first because its root folder lies under the drive that the next
        // reset removes.
        m_server.reset();
        m_drive.reset();
    }

    // Each list line holds the server name, the local name and a date, separated by tabs. Every
    // local file carries the same day. A later listed date fetches, an equal or earlier one skips,
    // 0000.00.00 always fetches, and a missing local file is fetched whatever its date.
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
        // lineStarting fires for all five lines, but fileFetching fires only for the three files
        // fetched, in list order.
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

    // With no signing key in the config, the program file is kept on arrival and no .minisig is
    // requested. A line ended by LF alone is read like a CR LF one.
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
        // The 5000-byte bodies give the server room to cut b.dta off partway. The local b.dta is
        // older than the listed date, so it is due for replacement.
        for (const char* n : {"a.dta", "b.dta", "c.dta"})
            serve(QLatin1String(n), QByteArray(5000, 'x'));
        drive().writeDated(QStringLiteral("VAULTIX/b.dta"), "regi b", QDate(2020, 1, 1));
        m_server->setAnswer(QStringLiteral("/update/vaultix/b.dta"), Answer::DropMidBody);
        list("a.dta\ta.dta\t2025.01.01\r\nb.dta\tb.dta\t2025.01.01\r\nc.dta\tc.dta\t2025.01.01\r\n");
        const DownloadResult r = run();
        // A dropped connection only marks the result, and the walk goes on to c.dta. The old local
        // b.dta keeps its content, so a partial body never replaces it.
        QVERIFY(r.connectionLost);
        QCOMPARE(r.fetched, names({"a.dta", "c.dta"}));
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/b.dta")), QByteArray("regi b"));
    }

    // Unlike a dropped connection, an HTTP error status throws IoError carrying the status code
    // and stops the walk.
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
        // a.dta, fetched before the error, stays on the drive. b.dta is not created and c.dta is
        // never requested.
        QVERIFY(drive().exists(QStringLiteral("VAULTIX/a.dta")));
        QVERIFY(!drive().exists(QStringLiteral("VAULTIX/b.dta")));
        QVERIFY(!m_server->requests().contains(QStringLiteral("/update/vaultix/c.dta")));
    }

    // Each of the first eight local names is refused: a parent step, a drive letter, a leading
    // backslash, a leading slash, a .. path that climbs out through a subfolder, a path through a
    // link to the sibling MASIK folder, an empty name, and a line with only two fields.
    void escapingNamesWriteNothingOutside()
    {
        serve(QStringLiteral("x"), "rossz");
        serve(QStringLiteral("ok.dta"), "jo");
        drive().mkdir(QStringLiteral("MASIK"));
        // The link makes VAULTIX/link lead to MASIK, so a name that looks as if it stays inside
        // VAULTIX would land outside it.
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
        // Comparing the drive's full file list before and after, with ok.dta removed, shows that
        // no refused line wrote anything anywhere on the drive.
        const QStringList before = drive().allFiles();
        const DownloadResult r = run();
        QCOMPARE(r.fetched, names({"ok.dta"}));
        QCOMPARE(r.refused.size(), 8);
        // Each refusal reaches the observer as refusedNameText of the offending local name, in
        // list order.
        QCOMPARE(m_observer.refused.first(), refusedNameText(QStringLiteral("..\\kint.dta")));
        QStringList after = drive().allFiles();
        after.removeOne(QStringLiteral("c/VAULTIX/ok.dta"));
        QCOMPARE(after, before);
        // Refused lines are dropped before any request is made, so the server sees only ok.dta.
        QCOMPARE(m_server->requests(), names({"/update/vaultix/ok.dta"}));
    }

    // The read-only local file cannot be replaced, so the download asks the messenger a question
    // built by localFileBusyText from the local name and 5.
    void lockedLocalFileAsksAndCanBePassedOver()
    {
        serve(QStringLiteral("ro.dta"), "uj");
        drive().writeDated(QStringLiteral("VAULTIX/ro.dta"), "regi", QDate(2020, 1, 1));
        QFile::setPermissions(drive().host(QStringLiteral("VAULTIX/ro.dta")), QFileDevice::ReadOwner);
        list("ro.dta\tro.dta\t2025.01.01\r\n");
        // The first answer, true, brings the same question again. The second, false, passes the
        // file over, so it is neither fetched nor changed.
        m_messenger.answers = {true, false};
        const DownloadResult r = run();
        QCOMPARE(m_messenger.questions.size(), 2);
        QCOMPARE(m_messenger.questions.first(), localFileBusyText(QStringLiteral("ro.dta"), 5));
        QVERIFY(r.fetched.isEmpty());
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/ro.dta")), QByteArray("regi"));
    }

    // Each row names how the program file's signature is made, and kept says whether the program
    // may stay on the drive.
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
        const testkit::Signer signer;
        const testkit::Signer other;
        const QByteArray program = "#!/bin/sh\necho uj\n";
        serve(QStringLiteral("Vaultix.ex"), program);
        serve(QStringLiteral("adat.dta"), "adat");
        // The bad key row signs correctly but configures a key text that does not parse, so the
        // rejection comes from the key alone.
        m_config.updateSigningKey = how == QStringLiteral("bad key") ? QStringLiteral("RWQnemkulcs") : signer.publicKeyText();
        QByteArray sig;
        // sign(program, false) makes the legacy form, and the other rows use the default form. The
        // comment changed row edits the trusted comment after signing, and minisign signatures
        // cover that comment.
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
        // The none row leaves sig empty, so no .minisig file is served at all.
        if (!sig.isEmpty())
            serve(QStringLiteral("Vaultix.ex.minisig"), sig);
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\nadat.dta\tadat.dta\t2025.03.01\r\n");

        const DownloadResult r = run();
        // A rejected program is removed from the drive, named in unverified and reported by a
        // single unverifiedText message. The data file is kept whatever the row.
        QCOMPARE(r.programArrived, kept);
        QCOMPARE(drive().exists(QStringLiteral("VAULTIX/Vaultix.ex")), kept);
        QVERIFY(drive().exists(QStringLiteral("VAULTIX/adat.dta")));
        QCOMPARE(r.unverified.isEmpty(), kept);
        QCOMPARE(m_messenger.messages, kept ? QStringList() : QStringList{unverifiedText(QStringLiteral("Vaultix.ex"))});
        // Only the program file is checked against a signature: none is ever requested for the
        // data file.
        QVERIFY(!m_server->requests().contains(QStringLiteral("/update/vaultix/adat.dta.minisig")));
    }

    void withoutAKeyNoSignatureIsAskedFor()
    {
        serve(QStringLiteral("Vaultix.ex"), "x");
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        QVERIFY(run().programArrived);
        // Without a key, the program file alone is requested and no .minisig fetch is attempted.
        QCOMPARE(m_server->requests(), names({"/update/vaultix/Vaultix.ex"}));
    }

    // The tool updating itself: its windows module waits beside the one in use
    // and is installed with the program or not at all.
    void ownProgramAllOrNothing_data()
    {
        // Columns: whether a key is set, which files get a .minisig, the list text, a fault on the
        // module fetch ("drop" or "error"), whether the pair may be installed, and the expected
        // unverified names.
        QTest::addColumn<bool>("key");
        QTest::addColumn<QStringList>("signedFiles");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("moduleFault");
        QTest::addColumn<bool>("installable");
        QTest::addColumn<QStringList>("unverified");
        const QByteArray both = "Vaultix.ex\tVaultix.ex\t2025.03.01\r\nVaultixUi.so\tVaultixUi.so\t2025.03.01\r\n";
        const QStringList all{QStringLiteral("Vaultix.ex"), QStringLiteral("VaultixUi.so")};
        // The program and the module are installed together or not at all. An unsigned module also
        // holds back a signed program, and the reverse.
        QTest::newRow("both signed") << true << all << both << "" << true << QStringList();
        QTest::newRow("unsigned module") << true << QStringList{QStringLiteral("Vaultix.ex")} << both << ""
                                         << false << QStringList{QStringLiteral("VaultixUi.so")};
        QTest::newRow("unsigned program") << true << QStringList{QStringLiteral("VaultixUi.so")} << both << ""
                                          << false << QStringList{QStringLiteral("Vaultix.ex")};
        QTest::newRow("no key, nothing checked") << false << QStringList() << both << "" << true << QStringList();
        // The module listed without the program is neither staged nor written.
        QTest::newRow("module without the program")
            << true << all << QByteArray("VaultixUi.so\tVaultixUi.so\t2025.03.01\r\n") << "" << false << QStringList();
        // A fault on the module fetch also keeps the program from its final place.
        QTest::newRow("module lost on the connection") << true << all << both << "drop" << false << QStringList();
        QTest::newRow("server error on the module") << true << all << both << "error" << false << QStringList();
    }
    void ownProgramAllOrNothing()
    {
        QFETCH(bool, key);
        QFETCH(QStringList, signedFiles);
        QFETCH(QByteArray, list);
        QFETCH(QString, moduleFault);
        QFETCH(bool, installable);
        QFETCH(QStringList, unverified);
        const testkit::Signer signer;
        const QByteArray oldModule = "regi modul";
        // The old module is dated before the listed day, so the new one is due. It must still hold
        // oldModule after every row, because the module is only ever staged.
        drive().writeDated(QStringLiteral("VAULTIX/VaultixUi.so"), oldModule, QDate(2025, 1, 15));
        const QHash<QString, QByteArray> files{{QStringLiteral("Vaultix.ex"), QByteArray(3000, 'p')},
                                               {QStringLiteral("VaultixUi.so"), QByteArray(3000, 'm')}};
        for (auto it = files.begin(); it != files.end(); ++it) {
            serve(it.key(), it.value());
            if (signedFiles.contains(it.key()))
                serve(it.key() + QStringLiteral(".minisig"), signer.sign(it.value()));
        }
        if (key)
            m_config.updateSigningKey = signer.publicKeyText();
        if (!moduleFault.isEmpty())
            m_server->setAnswer(QStringLiteral("/update/vaultix/VaultixUi.so"),
                                moduleFault == QStringLiteral("drop") ? Answer::DropMidBody : Answer::ServerError);
        this->list(list);

        // r stays default-built when run() throws, so on the error row programArrived is false and
        // unverified and staged are empty.
        DownloadResult r;
        try {
            r = run(true);
            // This line is reached on the error row only if run() did not throw, which fails the
            // test.
            QVERIFY(moduleFault != QStringLiteral("error"));
        } catch (const IoError& e) {
            QCOMPARE(e.code(), 500);
        }
        QCOMPARE(r.programArrived, installable);
        QCOMPARE(r.unverified, unverified);
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/VaultixUi.so")), oldModule);
        QCOMPARE(drive().exists(QStringLiteral("VAULTIX/Vaultix.ex")), installable);
        // The new module waits under a .uj name beside the one in use, and staged pairs that path
        // with the module it is to replace.
        QCOMPARE(drive().exists(QStringLiteral("VAULTIX/VaultixUi.so.uj")), installable);
        if (installable) {
            QCOMPARE(r.staged, QList<StagedFile>({{QStringLiteral("C:\\VAULTIX\\VaultixUi.so.uj"),
                                                   QStringLiteral("C:\\VAULTIX\\VaultixUi.so")}}));
            QCOMPARE(drive().read(QStringLiteral("VAULTIX/VaultixUi.so.uj")), files.value(QStringLiteral("VaultixUi.so")));
        } else {
            QVERIFY(r.staged.isEmpty());
        }
        // The module's signature is requested only when a key is set and the module itself
        // arrived.
        QCOMPARE(m_server->requests().contains(QStringLiteral("/update/vaultix/VaultixUi.so.minisig")),
                 key && moduleFault.isEmpty());
    }

    // Names that would change what the tool trusts or loads behind its back.
    void ownProgramRefusesSteeringNames()
    {
        // The ini-like content served as x would change the tool's settings if it were written to
        // the local settings file. The test checks that the original text survives.
        serve(QStringLiteral("x"), "[Frissites]\r\nAlairoKulcs=\r\n");
        serve(QStringLiteral("Vaultix.ex"), "p");
        serve(QStringLiteral("VaultixUi.so"), "m");
        drive().write(QStringLiteral("VAULTIX/beallitasok.ini"), "eredeti");
        list("x\tbeallitasok.ini\t0000.00.00\r\n"
             "x\tQT.CONF\t0000.00.00\r\n"
             "VaultixUi.so\tVaultixUi.so\t0000.00.00\r\n"
             "x\tVaultixUi.so.uj\t0000.00.00\r\n"
             "Vaultix.ex\tVaultix.ex\t0000.00.00\r\n");
        const DownloadResult r = run(true);
        // In ownProgram mode the settings file, qt.conf in capitals and the module's staging name
        // are refused, while the module and the program still go through.
        QCOMPARE(r.refused, names({"beallitasok.ini", "QT.CONF", "VaultixUi.so.uj"}));
        QVERIFY(r.programArrived);
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/beallitasok.ini")), QByteArray("eredeti"));
        QVERIFY(!drive().exists(QStringLiteral("VAULTIX/QT.CONF")));
        // The module line comes before the refused .uj line, so the staging file holds the
        // module's content "m" and not x's.
        QCOMPARE(drive().read(QStringLiteral("VAULTIX/VaultixUi.so.uj")), QByteArray("m"));
        // The module is only staged, never written under its own name.
        QVERIFY(!drive().exists(QStringLiteral("VAULTIX/VaultixUi.so")));
    }

    // The vendor signs with the minisign tool itself; its files must verify.
    void minisignToolCompatibility()
    {
        // The test is skipped when no minisign executable is found on the PATH.
        const QString minisign = QStandardPaths::findExecutable(QStringLiteral("minisign"));
        if (minisign.isEmpty())
            QSKIP("minisign is not installed");
        const QString dir = drive().outside();
        const QString program = serverRoot() + QStringLiteral("/update/vaultix/Vaultix.ex");
        serve(QStringLiteral("Vaultix.ex"), QByteArray(100000, 'p'));
        QProcess p;
        // -G with -W creates a key pair without a password, writing k.pub and k.sec to the drive's
        // outside folder.
        p.start(minisign, {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), dir + QStringLiteral("/k.pub"),
                           QStringLiteral("-s"), dir + QStringLiteral("/k.sec")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        // -S signs the served program and writes its .minisig beside it with the given trusted
        // comment. The 100000-byte file is far larger than the other bodies.
        p.start(minisign, {QStringLiteral("-S"), QStringLiteral("-s"), dir + QStringLiteral("/k.sec"),
                           QStringLiteral("-m"), program, QStringLiteral("-t"), QStringLiteral("Vaultix 25.03")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QFile pub(dir + QStringLiteral("/k.pub"));
        QVERIFY(pub.open(QIODevice::ReadOnly));
        // The whole k.pub text, comment line included, goes into the config, so the key reader
        // must accept minisign's public key file as written.
        m_config.updateSigningKey = QString::fromLatin1(pub.readAll());
        list("Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        QVERIFY(run().programArrived);
    }
};

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
