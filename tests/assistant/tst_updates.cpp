/*
 * Tests the update flow of the engine that drives the main window, against an HTTP test server
 * that serves files from the temporary drive's srv/update folder. RecordingUi captures what the
 * window would show. Each test installs sibling programs on the drive, serves version files, file
 * lists and files, then triggers a check, activation or download click. It compares the download
 * buttons, files written, messages and server requests. init builds a fresh drive, server and
 * engine for every test, and cleanup tears them down in reverse order and restores the offline
 * probe.
 */
#include "assistant/engine/UpdateManager.h"
#include "assistant/engine/VezerloEngine.h"
#include "common/Config.h"
#include "common/IoError.h"
#include "common/update/UpdateDownload.h"
#include "common/update/Offline.h"
#include "tests/support/HttpTestServer.h"
#include "tests/update/UpdateTestKit.h"

#include <QProcess>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using Answer = HttpTestServer::Answer;

namespace {

// Indices into the kSiblingCount-sized arrays; they must match the order of kPlaces.
constexpr int kPXW = 0, kSVW = 1, kLDW = 2, kKVW = 3, kTLXW = 4;
// Expected whenever a program file arrived, as the payroll and program-and-package tests show.
const QString kLdwMessage = QStringLiteral("A program verziószáma az első belépés után fog frissülni!");
const QString kNotDownloaded = QStringLiteral("Nem volt sikeres a letöltés!");

// Records what the main window would show; questions take queued answers (Yes
// when none is left).
class RecordingUi : public VezerloUi
{
public:
    QStringList messages, questions, labels;
    QList<bool> answers;
    QString caption;
    QStringList news;
    // Indexed by sibling. The enabled flags are value-initialised to false, so a sibling whose
    // button was never set reads as not offered.
    std::array<QString, kSiblingCount> download;
    std::array<bool, kSiblingCount> downloadEnabled{};
    bool ended = false;

    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& q) override
    {
        questions << q;
        return answers.isEmpty() || answers.takeFirst();
    }
    void setTimerEnabled(bool) override {}
    void setUserName(const QString&) override {}
    void showToday(const QDate&, const QString&) override {}
    void showLogo(const QString&) override {}
    QDate calendarDate() const override { return {}; }
    void showDayCount(const QString&) override {}
    bool askLogin(QString*, QString*) override { return true; }
    void resetPanels() override {}
    void setLaunchButtonsEnabled(bool) override {}
    void setLaunchButton(int, const QString&) override {}
    void setLaunchAvailable(int, bool) override {}
    // Keeps only the latest caption and state of each sibling's button.
    void setDownloadButton(int s, const QString& c, bool on) override
    {
        download[s] = c;
        downloadEnabled[s] = on;
    }
    void Label1Beall(const QString& text) override { labels << text; }
    void hideLabel1() override {}
    void repaint() override {}
    void setCaption(const QString& c) override { caption = c; }
    void showNews(const QStringList& lines) override { news = lines; }
    void endProgram() override { ended = true; }
};

// A sibling's folder as the install folder (C:\LedraWIN) and its server folder.
struct Place
{
    const char* local;
    const char* server;
};
// Entry order follows kPXW to kTLXW. The local folder lies under C: on the drive; the server
// folder lies under srv/update.
constexpr std::array<Place, kSiblingCount> kPlaces = {{{"PayrixWIN", "pxw2023"},
                                                       {"SolvaWIN", "svw"},
                                                       {"LedraWIN", "ldw"},
                                                       {"KvantaWIN", "kvanwin"},
                                                       {"TallixWIN", "tlxw"}}};

} // namespace

class TestUpdates : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testkit::TempDrive> m_drive;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<RecordingUi> m_ui;
    std::unique_ptr<VezerloEngine> m_engine;

    testkit::TempDrive& drive() { return *m_drive; }
    // The server is rooted at outside/srv, so a file written here is requested as /update/
    // followed by rel.
    QString srv(const QString& rel) const { return m_drive->outside() + QStringLiteral("/srv/update/") + rel; }
    void serve(const QString& rel, const QByteArray& bytes)
    {
        // Creates nested server folders such as ldw before the write.
        QDir().mkpath(QFileInfo(srv(rel)).path());
        QFile f(srv(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A fresh engine as after its first activation, on 2025.03.05.
    void makeEngine(Config config = {})
    {
        // Builds the engine through makeFreshEngine, then sets the state that the first activation
        // would have left.
        makeFreshEngine(config);
        m_engine->firstActivation = false;
        m_engine->ownFolder = QStringLiteral("C:\\Ruvizezadezozuva");
        // Work and own folder are the same install folder that init created on the drive.
        m_engine->workFolder = m_engine->ownFolder;
        m_engine->todayText = QStringLiteral("2025.03.05");
        m_engine->yearText = QStringLiteral("2025");
    }
    // An engine before its first activation, started in our install folder.
    void makeFreshEngine(Config config = {})
    {
        // Every engine talks to the test server, with a 5-second fetch timeout so an unreachable
        // server fails fast.
        config.updateBaseUrl = m_server->baseUrl();
        config.fetchTimeoutSeconds = 5;
        m_ui = std::make_unique<RecordingUi>();
        m_engine = std::make_unique<VezerloEngine>(*drive().fs, *m_ui, config);
        m_engine->setToday(QDate(2025, 3, 5));
        // FormCreate runs with today already set to 2025.03.05.
        m_engine->FormCreate();
        drive().fs->setCurrentFolder(QStringLiteral("C:\\Ruvizezadezozuva"));
    }
    void unserve(const QString& rel) { QFile::remove(srv(rel)); }
    UpdateManager& updates() { return m_engine->updates(); }
    // A sibling's program written on 15 January, with version number 25.01.
    void install(int s)
    {
        const QString folder = QLatin1String(kPlaces[s].local);
        drive().mkdir(folder);
        const double v = 25.01;
        // The version number is stored as the 8 raw bytes of a double in host byte order.
        drive().write(folder + QStringLiteral("/prverzio.dta"), QByteArray(reinterpret_cast<const char*>(&v), 8));
        // kPXW's program carries the year, kTLXW's has its own name, and the others use the folder
        // name plus .exe.
        const QString exe = s == kPXW ? QStringLiteral("PayrixWIN2025.exe")
                                      : s == kTLXW ? QStringLiteral("TallixWINxe6.exe")
                                                   : QLatin1String(kPlaces[s].local) + QStringLiteral(".exe");
        // Dated 15 January, before today's 5 March, so its date part reads 0115.
        drive().writeDated(folder + QLatin1Char('/') + exe, "regi", QDate(2025, 1, 15));
    }
    void serveSibling(int s, const QByteArray& list, const QList<QPair<QString, QByteArray>>& files)
    {
        const QString dir = QLatin1String(kPlaces[s].server) + QLatin1Char('/');
        serve(dir + QStringLiteral("filelist.txt"), list);
        for (const auto& f : files)
            serve(dir + f.first, f.second);
    }
    // The click, with the list the start-up check would have fetched.
    void click(int s)
    {
        const QString dir = QLatin1String(kPlaces[s].server) + QLatin1Char('/');
        QFile list(srv(dir + QStringLiteral("filelist.txt")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        drive().write(QLatin1String(kPlaces[s].local) + QStringLiteral("/filelist.txt"), list.readAll());
        m_engine->letoltGombClick(s);
    }
    // Builds a one-file package: name length byte, name, the data size as three big-endian bytes
    // written twice, an XOR of all data bytes, then the data. For "adotabla", the size bytes are
    // 00 00 08. Sizes above 24 bits lose their top bits.
    QByteArray package(const QByteArray& name, const QByteArray& data)
    {
        quint8 x = 0;
        for (char c : data)
            x ^= quint8(c);
        QByteArray e;
        e += char(name.size());
        e += name;
        for (int k = 0; k < 2; ++k)
            e += QByteArray(1, char(data.size() >> 16)) + char(data.size() >> 8) + char(data.size());
        e += char(x);
        return e + data; // no byte 0xFB: every byte is its own literal
    }

private Q_SLOTS:
    void init()
    {
        // Forces the offline probe to report online, so results do not depend on the machine's
        // real network.
        update::setOfflineProbe([] { return false; });
        m_drive = std::make_unique<testkit::TempDrive>();
        drive().mkdir(QStringLiteral("Ruvizezadezozuva"));
        QDir().mkpath(m_drive->outside() + QStringLiteral("/srv/update"));
        m_server = std::make_unique<HttpTestServer>(m_drive->outside() + QStringLiteral("/srv"));
        QVERIFY(m_server->start());
        // Every version file and the news are served empty, so a test sees nothing offered unless
        // it serves content itself.
        for (const char* v : {"pxw2023/pxw23ver.txt", "svw/svwver.txt", "ldw/ldwver.txt",
                              "kvanwin/kvanwver.txt", "tlxw/tlxwverxe6.txt", "orvexassist/hirek.txt"})
            serve(QLatin1String(v), "");
        makeEngine();
    }
    void cleanup()
    {
        // Reverse order of creation: the engine refers to the drive's file system and the server's
        // address.
        m_engine.reset();
        m_server.reset();
        m_drive.reset();
        update::setOfflineProbe({});
    }

    void startupCheckDue_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("due");
        // Today is 2025.03.05. With number 25.01, day 0304 is due and 0305 is not. 25.00 is due
        // even with a later day, 25.02 is not even with 1231, and without the folder nothing is
        // due.
        QTest::newRow("older version number") << "25.00.0310" << true << true;
        QTest::newRow("program older than today's month and day") << "25.01.0304" << true << true;
        QTest::newRow("program of today") << "25.01.0305" << true << false;
        QTest::newRow("newer number, later day of an earlier year") << "25.02.1231" << true << false;
        QTest::newRow("no install folder") << "0.00.0000" << false << false;
    }
    void startupCheckDue()
    {
        QFETCH(QString, installed);
        QFETCH(bool, folder);
        QFETCH(bool, due);
        if (folder)
            drive().mkdir(QStringLiteral("LedraWIN"));
        m_engine->installedVersions[kLDW] = installed;
        QCOMPARE(updates().startupCheckDue(m_engine->updateState()), due);
    }

    void startupCheckLabelsTheButtons()
    {
        install(kLDW);
        install(kSVW);
        m_engine->installedVersions[kLDW] = QStringLiteral("25.01.0115");
        m_engine->installedVersions[kSVW] = QStringLiteral("25.01.0115");
        // The first line of the version file is the version offered; later lines are ignored by
        // the caption check below.
        serve(QStringLiteral("ldw/ldwver.txt"), "25.02.0301\r\nmegjegyzes\r\n");
        serve(QStringLiteral("ldw/filelist.txt"), "LedraWIN.ex\tLedraWIN.ex\t2025.03.01\r\n");
        serve(QStringLiteral("svw/svwver.txt"), "\r\n25.09.0101\r\n");
        serve(QStringLiteral("svw/filelist.txt"), "");
        m_engine->siblingUpdateCheck();
        m_engine->downloadButtonChecks();

        QCOMPARE(m_ui->download[kLDW], QStringLiteral("25.02.0301 verzió letöltése"));
        QVERIFY(m_ui->downloadEnabled[kLDW]);
        QVERIFY(!m_ui->downloadEnabled[kSVW]); // an empty first line offers nothing
        // The check consumes the version file but keeps the file list locally for a later click.
        QVERIFY(!drive().exists(QStringLiteral("LedraWIN/ldwver.txt")));
        QVERIFY(drive().exists(QStringLiteral("LedraWIN/filelist.txt")));
        QVERIFY(m_engine->online);

        // A sibling that is running gets no check; its version file waits
        // until a later activation finds it ended.
        makeEngine();
        m_engine->installedVersions[kLDW] = QStringLiteral("25.01.0115");
        drive().write(QStringLiteral("LedraWIN/prfut.dta"), "");
        m_engine->siblingUpdateCheck();
        m_engine->downloadButtonChecks();
        QVERIFY(!m_ui->downloadEnabled[kLDW]);
        QVERIFY(drive().exists(QStringLiteral("LedraWIN/ldwver.txt")));
        // Once the running sibling has ended, the waiting version file alone must enable the
        // button, with no further request to the server.
        const int asked = int(m_server->requests().size());
        QFile::remove(drive().host(QStringLiteral("LedraWIN/prfut.dta")));
        m_engine->downloadButtonChecks();
        QVERIFY(m_ui->downloadEnabled[kLDW]);
        QCOMPARE(m_server->requests().size(), asked);
    }

    // Every modal window's close activates the main window again. Only the
    // first activation goes to the network; a sibling the server has nothing
    // for is up to date, and a server error is told once.
    void activationAsksTheNetworkOnce_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<bool>("serverError");
        QTest::addColumn<QStringList>("firstRequests");
        QTest::addColumn<int>("firstMessages");
        // Requests in order: own version, the version of each installed sibling only, kvanwin's
        // list because it is offered, and then the news.
        const QStringList normal{QStringLiteral("/update/orvexassist/orvexaver.txt"),
                                 QStringLiteral("/update/ldw/ldwver.txt"),
                                 QStringLiteral("/update/kvanwin/kvanwver.txt"),
                                 QStringLiteral("/update/kvanwin/filelist.txt"),
                                 QStringLiteral("/update/orvexassist/hirek.txt")};
        QTest::newRow("online, LedraWIN not published") << false << false << false << normal << 0;
        QTest::newRow("server error on KvantaWIN's version") << false << false << true
            << QStringList{normal.mid(0, 3) + QStringList{normal.last()}} << 1;
        QTest::newRow("offline") << true << false << false << QStringList() << 0;
        // Stopping the server means none of its requests are recorded, just as none are made when
        // the probe reports offline.
        QTest::newRow("server unreachable") << false << true << false << QStringList() << 0;
    }
    void activationAsksTheNetworkOnce()
    {
        QFETCH(bool, offline);
        QFETCH(bool, unreachable);
        QFETCH(bool, serverError);
        QFETCH(QStringList, firstRequests);
        QFETCH(int, firstMessages);
        update::setOfflineProbe([offline] { return offline; });
        install(kLDW);
        install(kKVW);
        // With no version file on the server, this sibling counts as up to date.
        unserve(QStringLiteral("ldw/ldwver.txt"));
        serve(QStringLiteral("kvanwin/kvanwver.txt"), "25.02.0301\r\n");
        serve(QStringLiteral("kvanwin/filelist.txt"), "");
        // The last fetch's news is kept in the own folder as Latin-1 text; the server serves a
        // different text.
        drive().write(QStringLiteral("Ruvizezadezozuva/hirek.txt"), "Tegnapi h\xEDr\r\n");
        serve(QStringLiteral("orvexassist/hirek.txt"), "Mai h\xEDr\r\n");
        if (serverError)
            m_server->setAnswer(QStringLiteral("/update/kvanwin/kvanwver.txt"), Answer::ServerError);
        // The engine is built after serving, so its first activation sees these files.
        makeFreshEngine();
        if (unreachable)
            m_server->stop();

        QVERIFY(m_engine->FormActivate());
        QCOMPARE(m_server->requests(), firstRequests);
        QCOMPARE(m_ui->messages.size(), firstMessages);
        if (serverError) {
            QVERIFY2(m_ui->messages.first().contains(QStringLiteral("belső hiba történt a kiszolgálón")),
                     qPrintable(m_ui->messages.first()));
            // The message must give the engine's own wording, not the server's raw reason phrase.
            QVERIFY(!m_ui->messages.first().contains(QStringLiteral("Internal Server Error")));
        }
        QCOMPARE(m_ui->download[kLDW], QStringLiteral("Rendszer naprakész"));
        QVERIFY(!m_ui->downloadEnabled[kLDW]);
        const bool offered = !offline && !unreachable && !serverError;
        QCOMPARE(m_ui->downloadEnabled[kKVW], offered);
        QCOMPARE(m_ui->labels.last(), offline || unreachable ? QStringLiteral("Nincs internet kapcsolat!")
                                              : QStringLiteral("Frissítések ellenőrzése folyamatban..."));
        // Offline, the news of the last fetch are shown.
        const QStringList news{offline || unreachable ? QStringLiteral("Tegnapi hír") : QStringLiteral("Mai hír")};
        QCOMPARE(m_ui->news, news);

        // Three windows closed one after the other: nothing more is asked or told.
        m_server->clearRequests();
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_engine->FormActivate());
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(m_ui->messages.size(), firstMessages);
        QCOMPARE(m_ui->downloadEnabled[kKVW], offered);
        QCOMPARE(m_ui->news, news);
    }

    // The update error names the local file and its plain reason, not the
    // server's address.
    void localWriteFailureNamesTheLocalFile()
    {
        install(kLDW);
        // Each list line holds the server name, local target and date, separated by tabs. The
        // target's subfolder does not exist in the install folder, so the write fails with I/O
        // error 3.
        serveSibling(kLDW, "adat.dta\talmappa\\adat.dta\t0000.00.00\r\n", {{QStringLiteral("adat.dta"), "adat"}});
        click(kLDW);
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->messages.first(),
                 QStringLiteral("I/O hiba=3 Fájl: C:\\LedraWIN\\almappa\\adat.dta\n"
                                "Nem létezik a mappa, amelybe a fájlt írni kellene."));
        QCOMPARE(m_ui->download[kLDW], QStringLiteral("Rendszer naprakész"));
    }

    void clickBringsProgramAndPackage()
    {
        install(kLDW);
        // The .ex file arrives as the program, datacsom.dta is unpacked, and sugo.txt is copied
        // as-is.
        serveSibling(kLDW,
                     "LedraWIN.ex\tLedraWIN.ex\t2025.03.01\r\n"
                     "datacsom.dta\tdatacsom.dta\t2025.03.01\r\n"
                     "sugo.txt\tsugo.txt\t0000.00.00\r\n",
                     {{QStringLiteral("LedraWIN.ex"), "uj program"},
                      {QStringLiteral("datacsom.dta"), package("ADO.DTZ", "adotabla")},
                      {QStringLiteral("sugo.txt"), "sugo"}});
        click(kLDW);
        // The downloaded .ex becomes the .exe, the previous .exe is kept as .ex_, and no .ex
        // remains.
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/LedraWIN.exe")), QByteArray("uj program"));
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/LedraWIN.ex_")), QByteArray("regi"));
        QVERIFY(!drive().exists(QStringLiteral("LedraWIN/LedraWIN.ex")));
        // The package member named ADO.DTZ ends up on disk as ADO.DTA.
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/ADO.DTA")), QByteArray("adotabla"));
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/sugo.txt")), QByteArray("sugo"));
        QCOMPARE(m_ui->messages, QStringList{kLdwMessage});
        QVERIFY(m_ui->labels.contains(QStringLiteral("LedraWIN frissítés letöltése folyamatban")));
        QVERIFY(m_ui->labels.contains(QStringLiteral("datacsom.dta fájl letöltése folyamatban")));
        // The activation ran again and shows the swapped program as current.
        QCOMPARE(m_engine->installedVersions[kLDW].left(6), QStringLiteral("25.01."));
        QVERIFY(!m_engine->installedVersions[kLDW].endsWith(QStringLiteral("0115")));

        // The second swap drops the program kept by the first.
        serve(QStringLiteral("ldw/LedraWIN.ex"), "harmadik");
        serve(QStringLiteral("ldw/filelist.txt"), "LedraWIN.ex\tLedraWIN.ex\t0000.00.00\r\n");
        click(kLDW);
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/LedraWIN.exe")), QByteArray("harmadik"));
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/LedraWIN.ex_")), QByteArray("uj program"));
    }

    void clickWithDataOnly_data()
    {
        QTest::addColumn<int>("sibling");
        QTest::addColumn<QStringList>("messages");
        // Every sibling writes the data; only the messages differ, none for kPXW and kSVW and the
        // failure notice for kLDW and kTLXW.
        QTest::newRow("PayrixWIN says nothing") << kPXW << QStringList();
        QTest::newRow("SolvaWIN says nothing") << kSVW << QStringList();
        QTest::newRow("LedraWIN") << kLDW << QStringList{kNotDownloaded};
        QTest::newRow("TallixWIN reads filelist.txt") << kTLXW << QStringList{kNotDownloaded};
    }
    void clickWithDataOnly()
    {
        QFETCH(int, sibling);
        QFETCH(QStringList, messages);
        install(sibling);
        // The line ends in a bare newline rather than CR LF.
        serveSibling(sibling, "adat.dta\tadat.dta\t2025.03.01\n", {{QStringLiteral("adat.dta"), "adat"}});
        click(sibling);
        QCOMPARE(drive().read(QLatin1String(kPlaces[sibling].local) + QStringLiteral("/adat.dta")),
                 QByteArray("adat"));
        QCOMPARE(m_ui->messages, messages);
        QCOMPARE(m_ui->download[sibling], QStringLiteral("Rendszer naprakész"));
    }

    void payrollSwapNameCarriesTheYear_data()
    {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<bool>("swapped");
        // install wrote PayrixWIN2025.exe and today's year is 2025, so only the year-bearing
        // target replaces it.
        QTest::newRow("this year's name") << "PayrixWIN2025.ex" << true;
        QTest::newRow("another program file") << "PayrixWIN.ex" << false;
    }
    void payrollSwapNameCarriesTheYear()
    {
        QFETCH(QString, localName);
        QFETCH(bool, swapped);
        install(kPXW);
        serveSibling(kPXW, "PXW.ex\t" + localName.toLatin1() + "\t2025.03.01\n", {{QStringLiteral("PXW.ex"), "uj"}});
        click(kPXW);
        QCOMPARE(drive().read(QStringLiteral("PayrixWIN/PayrixWIN2025.exe")),
                 swapped ? QByteArray("uj") : QByteArray("regi"));
        // The message follows any program file that arrived.
        QCOMPARE(m_ui->messages, QStringList{kLdwMessage});
    }

    void escapingNamesWriteNothingOutside()
    {
        install(kLDW);
        // The four targets are a parent path, an absolute drive path, a network share and an empty
        // name.
        serveSibling(kLDW,
                     "x.dta\t..\\kint.dta\t0000.00.00\n"
                     "x.dta\tC:\\kint.dta\t0000.00.00\n"
                     "x.dta\t\\\\gep\\megosztas\\kint.dta\t0000.00.00\n"
                     "x.dta\t\t0000.00.00\n",
                     {{QStringLiteral("x.dta"), "x"}});
        const QStringList before = drive().allFiles();
        click(kLDW);
        QStringList after = drive().allFiles();
        // These three files are expected from the click and the reactivation, so they are removed
        // before the comparison.
        after.removeAll(QStringLiteral("c/LedraWIN/filelist.txt"));
        after.removeAll(QStringLiteral("c/Ruvizezadezozuva/hirek.txt"));
        after.removeAll(QStringLiteral("c/Ruvizezadezozuva/naptar.dta"));
        QCOMPARE(after, before);
        QCOMPARE(m_ui->messages.size(), 2);
        QVERIFY(m_ui->messages.first().contains(QStringLiteral("..\\kint.dta")));
        QCOMPARE(m_ui->messages.last(), kNotDownloaded);
    }

    void signedProgramFiles_data()
    {
        QTest::addColumn<QString>("signature"); // "good", "other key", "none"
        QTest::addColumn<bool>("swapped");
        QTest::newRow("valid signature") << "good" << true;
        QTest::newRow("signed by another key") << "other key" << false;
        QTest::newRow("no signature") << "none" << false;
    }
    void signedProgramFiles()
    {
        QFETCH(QString, signature);
        QFETCH(bool, swapped);
        // Only the vendor's public key is configured, so the stranger's signature has to fail.
        testkit::Signer vendor, stranger;
        Config config;
        config.updateSigningKey = vendor.publicKeyText();
        makeEngine(config);
        install(kLDW);
        const QByteArray program = "alairt program";
        QList<QPair<QString, QByteArray>> files{{QStringLiteral("LedraWIN.ex"), program}};
        // The signature is served beside the program under its name plus .minisig.
        if (signature != QStringLiteral("none"))
            files.append({QStringLiteral("LedraWIN.ex.minisig"),
                          (signature == QStringLiteral("good") ? vendor : stranger).sign(program)});
        serveSibling(kLDW, "LedraWIN.ex\tLedraWIN.ex\t2025.03.01\n", files);
        click(kLDW);
        QCOMPARE(drive().read(QStringLiteral("LedraWIN/LedraWIN.exe")), swapped ? program : QByteArray("regi"));
        // Whether or not it is swapped in, the downloaded .ex never stays behind.
        QVERIFY(!drive().exists(QStringLiteral("LedraWIN/LedraWIN.ex")));
        if (!swapped)
            QCOMPARE(m_ui->messages, (QStringList{update::unverifiedText(QStringLiteral("LedraWIN.ex")), kNotDownloaded}));
    }

    void ownVersionAndCheck_data()
    {
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("offered");
        // The own version is 25.01.0104. "5.1" pads to "00000005.1", which compares lower, and a
        // development folder is never offered an update.
        QTest::newRow("newer on the server") << "C:\\Ruvizezadezozuva" << QByteArray("25.02.0301") << true;
        QTest::newRow("short text padded, lower") << "C:\\Ruvizezadezozuva" << QByteArray("5.1") << false;
        QTest::newRow("same version") << "C:\\Ruvizezadezozuva" << QByteArray("25.01.0104") << false;
        QTest::newRow("development folder") << "C:\\FEJLESZTES\\orvex" << QByteArray("25.02.0301") << false;
    }
    void ownVersionAndCheck()
    {
        QFETCH(QString, ownFolder);
        QFETCH(QByteArray, server);
        QFETCH(bool, offered);
        // Left-pads with zeros to ten characters: three characters plus seven zeros.
        QCOMPARE(UpdateManager::paddedVersion(QStringLiteral("5.1")), QStringLiteral("00000005.1"));
        // In a development folder the caption tells the installed program's date.
        drive().writeDated(QStringLiteral("Ruvizezadezozuva/Orvexassist.exe"), "regi", QDate(2025, 1, 4));
        drive().mkdir(QStringLiteral("FEJLESZTES/orvex"));
        m_engine->ownFolder = ownFolder;
        m_engine->SajatFrissEll();
        QCOMPARE(m_engine->ownVersionText, QStringLiteral("25.01.0104"));
        QCOMPARE(m_ui->caption, QStringLiteral("Orvex-Software - Tervana 25.01.0104 verzió"));

        serve(QStringLiteral("orvexassist/orvexaver.txt"), server);
        serve(QStringLiteral("orvexassist/filelist.txt"), "Orvexassist.ex\tOrvexassist.ex\t2025.03.01\n");
        serve(QStringLiteral("orvexassist/Orvexassist.ex"), "uj");
        // Answers No to the update offer.
        m_ui->answers = {false};
        m_engine->ownUpdateCheck();
        QVERIFY(drive().exists(QStringLiteral("Ruvizezadezozuva/orvexaver.txt")));
        QCOMPARE(m_ui->questions.size(), offered ? 1 : 0);
        QVERIFY(!m_ui->ended);
        QVERIFY(m_ui->messages.isEmpty());

        if (offered) {
            // Declined: nothing waits that the next start would take for
            // current; that start fetches the update and offers it again.
            QVERIFY(!drive().exists(QStringLiteral("Ruvizezadezozuva/Orvexassist.ex")));
            m_ui->questions.clear();
            m_ui->answers = {false};
            m_engine->ownUpdateCheck();
            QCOMPARE(m_ui->questions.size(), 1);
            QVERIFY(m_ui->messages.isEmpty());
        }
    }

    void restartHandsOverToTheRenamer()
    {
        // VX_BIN_DIR points at the folder holding the built renamer.
        const QString bin = qEnvironmentVariable("VX_BIN_DIR");
        QVERIFY(QFile::copy(bin + QStringLiteral("/Zelkora.exe"), drive().host(QStringLiteral("Ruvizezadezozuva/Zelkora.exe"))));
        const QString started = drive().host(QStringLiteral("Ruvizezadezozuva/elindult"));
        // Shell scripts stand in for the programs; each writes its own word to elindult, which
        // tells which program the renamer started.
        const QByteArray oldProgram = "#!/bin/sh\necho regi > elindult\n";
        const QByteArray newProgram = "#!/bin/sh\necho uj > elindult\n";
        drive().writeDated(QStringLiteral("Ruvizezadezozuva/Orvexassist.exe"), oldProgram, QDate(2025, 1, 4));
        QFile::setPermissions(drive().host(QStringLiteral("Ruvizezadezozuva/Orvexassist.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        serve(QStringLiteral("orvexassist/orvexaver.txt"), "25.02.0301\n");
        serve(QStringLiteral("orvexassist/filelist.txt"), "Orvexassist.ex\tOrvexassist.ex\t2025.03.01\n");
        serve(QStringLiteral("orvexassist/Orvexassist.ex"), newProgram);

        QStringList seenArgs;
        // Replaces the renamer start. It runs the renamer synchronously in the request's work
        // folder, with its messages logged to a file outside the drive.
        updates().setRenamerStart([&](const StartRequest& request) {
            seenArgs = request.arguments;
            QProcess z;
            z.setWorkingDirectory(drive().fs->hostPath(request.workFolder));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZELKORA_UZENETEK"), drive().outside() + QStringLiteral("/zelkora.log"));
            z.setProcessEnvironment(env);
            z.start(drive().fs->hostPath(request.program), request.arguments);
            // Reports Started only when the renamer finishes within 30 seconds with exit code 0.
            const bool swapped = z.waitForFinished(30000) && z.exitCode() == 0;
            return StartResult{swapped ? StartResult::Started : StartResult::Failed, {}};
        });
        m_engine->SajatFrissEll();
        m_engine->ownUpdateCheck();
        // Arguments are the downloaded name, the target, "vissza", and the program to start
        // afterwards.
        QCOMPARE(seenArgs, (QStringList{QStringLiteral("Orvexassist.ex"), QStringLiteral("Orvexassist.exe"),
                                        QStringLiteral("vissza"), QStringLiteral("Orvexassist.exe")}));
        QVERIFY(m_ui->ended);
        QCOMPARE(drive().read(QStringLiteral("Ruvizezadezozuva/Orvexassist.exe")), newProgram);
        QCOMPARE(drive().read(QStringLiteral("Ruvizezadezozuva/Orvexassist.ex_")), oldProgram);
        // Waits for the started script: "uj" plus a newline is 3 bytes, while the old program's
        // "regi" line would be 5.
        QTRY_COMPARE(QFileInfo(started).size(), 3);
    }

    void newsKeptWhenTheFetchFails()
    {
        // Served as Latin-1 bytes; the comparison below expects the accented text.
        serve(QStringLiteral("orvexassist/hirek.txt"), "Els\xF5 h\xEDr\r\nm\xE1sodik\r\n");
        m_engine->HirekBetoltes(true);
        QCOMPARE(m_ui->news, (QStringList{QStringLiteral("Első hír"), QStringLiteral("második")}));

        m_ui->news.clear();
        // With the server stopped, the stored news is shown again, online turns false, and no
        // message is shown.
        m_server->stop();
        m_engine->HirekBetoltes(true);
        QCOMPARE(m_ui->news, (QStringList{QStringLiteral("Első hír"), QStringLiteral("második")}));
        QVERIFY(!m_engine->online);
        QVERIFY(m_ui->messages.isEmpty());
    }

    void newsServerErrorToldOnce()
    {
        // Two loads against a server error give one message and no news, while online stays true.
        m_server->setAnswer(QStringLiteral("/update/orvexassist/hirek.txt"), Answer::ServerError);
        m_engine->HirekBetoltes(true);
        m_engine->HirekBetoltes(true);
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY(m_ui->messages.first().contains(QStringLiteral("HTTP 500")));
        QVERIFY(m_ui->news.isEmpty());
        QVERIFY(m_engine->online);
    }
};

// Runs without a GUI application, since RecordingUi stands in for every window.
QTEST_GUILESS_MAIN(TestUpdates)
#include "tst_updates.moc"
