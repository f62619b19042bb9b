/*
 * Drives VezerloEngine's start-up and refresh sequence against a temporary drive prefix and checks
 * the order of its steps and the files and fields it leaves behind. StepUi turns every UI call
 * into a step string, and TracedEngine replaces the later checking, update and news stages with
 * step entries, so a test can compare the whole sequence as one list. Office wires the
 * prefix-backed FileSystem, the recording UI and the engine together, fixes today's date, counts
 * pauses and calls FormCreate before a test calls FormActivate. init makes the offline probe
 * report a connection for each test, and cleanup clears the probe afterwards.
 */
#include "assistant/engine/VezerloEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/update/Offline.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/TempPrefix.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace vx;
using namespace vx::assistant;

namespace {

// Makes a host folder read-only for this process, also for root: a read-only
// bind mount of it in a mount namespace of the process's own. False when the
// system does not allow that.
bool makeReadOnly(const QString& hostFolder)
{
#ifndef Q_OS_LINUX
    return QFile::setPermissions(hostFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#else
    // Encoded once so that all three mount calls get the same native path.
    const QByteArray path = QFile::encodeName(hostFolder);
    // Without root a mount namespace cannot be made, and dropping the owner's write bit is enough,
    // since only root ignores permissions.
    if (geteuid() != 0)
        return QFile::setPermissions(hostFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Static, so the namespace is unshared once per process and later calls reuse the result.
    // Making the root recursively private keeps the bind mounts below from propagating out of this
    // namespace.
    static const bool ownNamespace = unshare(CLONE_NEWNS) == 0
        && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Read-only is set by the second call: the folder is first bound onto itself, then that bind
    // is remounted read-only.
    return ownNamespace && mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
        && mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
#endif
}

// Undoes makeReadOnly: a non-root process gets the owner's write bit back, while root lazily
// detaches the read-only bind so the folder below becomes writable again.
void makeWritable(const QString& hostFolder)
{
#ifndef Q_OS_LINUX
    QFile::setPermissions(hostFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
    if (geteuid() != 0)
        QFile::setPermissions(hostFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        umount2(QFile::encodeName(hostFolder).constData(), MNT_DETACH);
#endif
}

// The engine's own folder in drive-letter form. Office creates its host counterpart and makes it
// the current folder.
const QString kOwn = QStringLiteral("C:\\ORVEX");
// Fixed so that the date text the tests expect is 2025.03.05.
const QDate kToday(2025, 3, 5);

// Records every call of the start-up and refresh, in order.
class StepUi : public VezerloUi
{
public:
    // Each UI call appends one entry here; tests compare this list in order.
    QStringList steps;
    QStringList messages;
    // What askLogin returns, after it has filled the out parameters from typedUser and
    // typedPassword.
    bool loginAnswer = false;
    QString typedUser;
    QString typedPassword;
    // Counted so that tests can prove the sequence ended before any login prompt.
    int loginsAsked = 0;

    void showMessage(const QString& text) override { messages << text; steps << QStringLiteral("message"); }
    // Every question gets a yes.
    bool confirm(const QString&) override { return true; }
    void setTimerEnabled(bool on) override { steps << (on ? QStringLiteral("timer on") : QStringLiteral("timer off")); }
    void setUserName(const QString& name) override { steps << QStringLiteral("user ") + name; }
    void showToday(const QDate&, const QString& text) override { steps << QStringLiteral("today ") + text; }
    void showLogo(const QString&) override { steps << QStringLiteral("logo"); }
    // An invalid date, so nothing comes from a calendar selection.
    QDate calendarDate() const override { return {}; }
    void showDayCount(const QString&) override {}
    bool askLogin(QString* user, QString* password) override
    {
        ++loginsAsked;
        steps << QStringLiteral("login");
        *user = typedUser;
        *password = typedPassword;
        return loginAnswer;
    }
    void resetPanels() override { steps << QStringLiteral("panels"); }
    // Records the same step whatever the flag, so it only marks where the call happens.
    void setLaunchButtonsEnabled(bool) override { steps << QStringLiteral("launch on"); }
    // These three arrays are indexed by sibling number, from 0 to kSiblingCount - 1.
    // launchAvailable starts all false.
    std::array<QString, kSiblingCount> launchCaptions;
    std::array<bool, kSiblingCount> launchAvailable{};
    std::array<QString, kSiblingCount> downloadCaptions;
    void setLaunchButton(int s, const QString& caption) override { launchCaptions[s] = caption; }
    void setLaunchAvailable(int s, bool on) override { launchAvailable[s] = on; }
    void setDownloadButton(int s, const QString& caption, bool) override { downloadCaptions[s] = caption; }
    void Label1Beall(const QString& text) override { steps << QStringLiteral("Label1 ") + text; }
    void hideLabel1() override { steps << QStringLiteral("Label1 hidden"); }
    void repaint() override {}
    void setCaption(const QString&) override {}
    void showNews(const QStringList&) override {}
    void endProgram() override { steps << QStringLiteral("end"); }
};

// The steps of later parts of the program show where they run.
class TracedEngine : public VezerloEngine
{
public:
    using VezerloEngine::VezerloEngine;
    // Dereferenced by every override below, so it must be set before FormCreate or FormActivate
    // runs; Office does this in that order.
    StepUi* trace = nullptr;

    void SajatFrissEll() override { trace->steps << QStringLiteral("own version"); }
    void ownUpdateCheck() override { trace->steps << QStringLiteral("own update"); }
    void siblingUpdateCheck() override { trace->steps << QStringLiteral("sibling update"); }
    void downloadButtonChecks() override { trace->steps << QStringLiteral("download buttons"); }
    void NaptarEllenorzes() override { trace->steps << QStringLiteral("diary count"); }
    // The flag tells the first activation, which fetches news, apart from later ones, which only
    // show the news already known.
    void HirekBetoltes(bool fetch) override
    {
        trace->steps << (fetch ? QStringLiteral("news fetched") : QStringLiteral("news"));
    }
};

// Members are built in declaration order: prefix before fs, which needs its drive map, and fs and
// ui before the engine that takes both.
struct Office
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    StepUi ui;
    TracedEngine engine;
    int pauses = 0;

    // The own folder must exist and be current, and trace, today and pause must be set, before
    // FormCreate runs.
    explicit Office(const Config& config = {}) : engine(fs, ui, config)
    {
        QDir().mkpath(prefix.host(kOwn));
        fs.setCurrentFolder(kOwn);
        engine.trace = &ui;
        engine.setToday(kToday);
        // The engine's waits between retries call this counter instead, so they take no time and
        // tests can bound how many happened.
        engine.setPause([this](int) { ++pauses; });
        engine.FormCreate();
    }
    // Host path of the list file that holds the work folder, kept in the own folder.
    QString munkadir() const { return prefix.host(kOwn + QStringLiteral("\\munkadir.txt")); }
};

// The steps every activation's refresh emits, shared by the first-run and later-run expectations.
const QStringList kRefresh = {QStringLiteral("panels"), QStringLiteral("launch on"),
                              QStringLiteral("own version")};

} // namespace

class TestVezerloEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts with the probe saying online, so the update and news stages run unless a
    // test sets the probe otherwise before building its Office.
    void init() { update::setOfflineProbe([] { return false; }); }
    void cleanup() { update::setOfflineProbe({}); }

    void firstActivationRunsStartUpInOrder()
    {
        Office o;
        QVERIFY(o.engine.FormActivate());

        // "diary count" appears twice: once in the start-up part before the refresh, and again
        // after the update stages.
        const QStringList expected = QStringList{
            QStringLiteral("timer off"), QStringLiteral("user ADMIN"),
            QStringLiteral("today 2025.03.05"), QStringLiteral("diary count")}
            + kRefresh
            + QStringList{QStringLiteral("Label1 Frissítések ellenőrzése folyamatban..."),
                          QStringLiteral("own update"), QStringLiteral("sibling update"),
                          QStringLiteral("download buttons"), QStringLiteral("Label1 hidden"),
                          QStringLiteral("diary count"), QStringLiteral("news fetched"),
                          QStringLiteral("timer on")};
        QCOMPARE(o.ui.steps, expected);
        // No "munkadir.txt" yet: it is made holding the own folder.
        QFile f(o.munkadir());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A file that was missing is written with a CRLF line ending.
        QCOMPARE(f.readAll(), QByteArray("C:\\ORVEX\r\n"));
        QCOMPARE(o.engine.ownFolder, kOwn);
        QCOMPARE(o.engine.workFolder, kOwn);
        QCOMPARE(o.engine.todayText, QStringLiteral("2025.03.05"));
        QCOMPARE(o.engine.yearText, QStringLiteral("2025"));
        QCOMPARE(o.engine.knownVersions[5], QStringLiteral("25.01"));
        QVERIFY(o.engine.BejelentkezettKezelo >= 1);
        // Cleared by the first activation, so later ones take the refresh-only path.
        QVERIFY(!o.engine.firstActivation);
    }

    void laterActivationRefreshesOnly()
    {
        Office o;
        // Creating a file under D:\ADAT makes that folder exist in the prefix; otherwise the work
        // folder would be unreachable.
        o.prefix.write(QStringLiteral("D:\\ADAT\\x"), "");
        // No line ending here, unlike the file the engine writes itself.
        o.prefix.write(kOwn + QStringLiteral("\\munkadir.txt"), toCp1250(QStringLiteral("D:\\ADAT")));
        QVERIFY(o.engine.FormActivate());
        QCOMPARE(o.engine.workFolder, QStringLiteral("D:\\ADAT"));

        // A later run of the sequence neither rereads the file nor asks again,
        // and asks the network for nothing: it shows what is known here.
        o.prefix.write(kOwn + QStringLiteral("\\munkadir.txt"), "X:\\NINCS");
        // Today moves by a day, yet todayText below keeps the old day, because a later activation
        // does not recompute it.
        o.engine.setToday(kToday.addDays(1));
        o.ui.steps.clear();
        QVERIFY(o.engine.FormActivate());
        // No user, date, update or login steps, and the news stage gets false, so nothing is
        // fetched.
        const QStringList expected = QStringList{QStringLiteral("timer off")} + kRefresh
            + QStringList{QStringLiteral("download buttons"), QStringLiteral("Label1 hidden"),
                          QStringLiteral("diary count"), QStringLiteral("news"),
                          QStringLiteral("timer on")};
        QCOMPARE(o.ui.steps, expected);
        QCOMPARE(o.engine.workFolder, QStringLiteral("D:\\ADAT"));
        QCOMPARE(o.engine.todayText, QStringLiteral("2025.03.05"));
    }

    void unreachableWorkFolderEndsBeforeLogin()
    {
        Office o;
        // No X: drive is mapped in the prefix, so this folder cannot be reached.
        o.prefix.write(kOwn + QStringLiteral("\\munkadir.txt"), "X:\\HALOZAT\r\n");
        QVERIFY(!o.engine.FormActivate());
        QCOMPARE(o.ui.messages, QStringList{QStringLiteral("A munkakönyvtár nem érhető el!")});
        QCOMPARE(o.ui.steps.last(), QStringLiteral("end"));
        QCOMPARE(o.ui.loginsAsked, 0);
        QVERIFY(!o.ui.steps.contains(QStringLiteral("diary count")));
        // The failed folder is not adopted; the own folder stays the work folder.
        QCOMPARE(o.engine.workFolder, kOwn);
        QVERIFY(o.engine.ended());
        // Once the engine has ended, further activations refuse at once.
        QVERIFY(!o.engine.FormActivate());
    }

    void unreadableListFileStopsAfterBoundedRetries()
    {
        Office o;
        // A folder in the file's place: it exists but cannot be read as a file.
        QDir().mkpath(o.munkadir());
        QVERIFY(!o.engine.FormActivate());
        // At least one retry waited, and the retries stopped short of 20 pauses.
        QVERIFY(o.pauses > 0 && o.pauses < 20);
        QCOMPARE(o.ui.messages.size(), 1);
        QVERIFY(o.ui.messages.first().contains(kOwn + QStringLiteral("\\munkadir.txt")));
        QCOMPARE(o.ui.steps.last(), QStringLiteral("end"));
    }

    // An empty work folder that cannot be written: the data files cannot be
    // made. Said so, and the program ends instead of showing an empty window.
    void readOnlyWorkFolderIsToldAndEnds()
    {
        Office o;
        const QString work = QStringLiteral("C:\\ROADAT");
        const QString host = o.prefix.host(work);
        QDir().mkpath(host);
        o.prefix.write(kOwn + QStringLiteral("\\munkadir.txt"), toCp1250(work));
        // The test is skipped where neither permissions nor a read-only bind mount can be used.
        if (!makeReadOnly(host))
            QSKIP("no way to make a folder read-only here");
        // Restores write access on every exit from the test, failed checks included, so the
        // temporary prefix can still be removed.
        const auto writable = qScopeGuard([&] { makeWritable(host); });
        QVERIFY(!o.engine.FormActivate());
        QCOMPARE(o.ui.messages.size(), 1);
        // The message names the I/O error number and the file, then the folder and the file that
        // could not be created.
        QCOMPARE(o.ui.messages.first(),
                 QStringLiteral("I/O hiba=5 Fájl: C:\\ROADAT\\tcegadatuj.dta\n"
                                "A(z) C:\\ROADAT mappa csak olvasható, ezért a(z) tcegadatuj.dta fájl "
                                "nem hozható létre benne."));
        QCOMPARE(o.ui.steps.last(), QStringLiteral("end"));
        QCOMPARE(o.ui.loginsAsked, 0);
        QVERIFY(o.engine.ended());
    }

    void offlineSkipsOwnUpdateAndSaysSo()
    {
        // Set before Office is built, so FormCreate and the activation both see no connection.
        update::setOfflineProbe([] { return true; });
        Office o;
        QVERIFY(o.engine.FormActivate());
        QVERIFY(!o.engine.online);
        QVERIFY(!o.ui.steps.contains(QStringLiteral("own update")));
        QVERIFY(!o.ui.steps.contains(QStringLiteral("sibling update")));
        QVERIFY(!o.ui.steps.contains(QStringLiteral("news fetched")));
        const qsizetype end = o.ui.steps.size();
        // Five from the end: after these two steps the sequence still emits "diary count", "news"
        // and "timer on".
        QCOMPARE(o.ui.steps.mid(end - 5, 2),
                 (QStringList{QStringLiteral("Label1 hidden"), QStringLiteral("Label1 Nincs internet kapcsolat!")}));
    }

    void logoShownWhenPresent()
    {
        Office o;
        // Only the file's presence matters; its content is two bytes.
        o.prefix.write(kOwn + QStringLiteral("\\LOGO.BMP"), "BM");
        QVERIFY(o.engine.FormActivate());
        QVERIFY(o.ui.steps.contains(QStringLiteral("logo")));
    }

    void siblingRowShowsVersionsAndAvailability()
    {
        Office o;
        // LedraWIN installed and running, TallixWIN's folder without its program.
        const QByteArray v251("\x9a\x99\x99\x99\x99\x19\x39\x40", 8); // 25.1
        o.prefix.write(QStringLiteral("C:\\LedraWIN\\prverzio.dta"), v251);
        // write returns the host path, which is then opened to set the program file's time.
        const QString exe = o.prefix.write(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), "MZ");
        QFile f(exe);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The caption checked below ends in 0115, the month and day of this modification time.
        QVERIFY(f.setFileTime(QDateTime(QDate(2025, 1, 15), QTime(10, 0)), QFileDevice::FileModificationTime));
        f.close();
        // The running marker: while it exists the sibling cannot be launched.
        o.prefix.write(QStringLiteral("C:\\LedraWIN\\prfut.dta"), "");
        QDir().mkpath(o.prefix.host(QStringLiteral("C:\\TallixWIN")));
        QVERIFY(o.engine.FormActivate());

        QCOMPARE(o.ui.launchCaptions[2], QStringLiteral("LedraWIN\r25.10.0115 verzió"));
        QCOMPARE(o.engine.installedVersions[2], QStringLiteral("25.10.0115"));
        QCOMPARE(o.ui.downloadCaptions[2], QStringLiteral("Rendszer naprakész"));
        QCOMPARE(o.ui.launchCaptions[4], QStringLiteral("TallixWIN"));
        QCOMPARE(o.ui.downloadCaptions[4], QStringLiteral("Nincs telepítve"));
        // Of all five entries only index 4 is set here.
        QCOMPARE(o.ui.launchAvailable, (std::array<bool, kSiblingCount>{false, false, false, false, true}));

        // With the running marker gone, a fresh pass over the launch buttons makes LedraWIN
        // available.
        QFile::remove(o.prefix.host(QStringLiteral("C:\\LedraWIN\\prfut.dta")));
        o.engine.InditoGombBeallit();
        QVERIFY(o.ui.launchAvailable[2]);
    }

    // A sibling's start through a stand-in Wine: under way until the sibling
    // shows itself or Wine ends; a Wine that gives up is reported with its reason.
    void siblingStartIsWatched()
    {
        // A second prefix, separate from the office's, holds the recorder script.
        test::TempPrefix scratch;
        test::CommandRecorder wine(scratch.root() + QStringLiteral("/wine-standin"));
        Config config;
        config.wineCommand = wine.path();
        Office o(config);
        o.prefix.write(QStringLiteral("C:\\LedraWIN\\LedraWIN.exe"), "MZ");
        QVERIFY(o.engine.FormActivate());
        // Index 2 is LedraWIN, as the captions in the previous test show.
        constexpr int kLDW = 2;
        const QString caption = o.ui.launchCaptions[kLDW];

        // A slow start, clicked twice a second apart: one start, shown as under way.
        wine.runFor(2);
        o.engine.gombClick(kLDW);
        QCOMPARE(o.ui.launchCaptions[kLDW], QStringLiteral("LedraWIN\rIndítás folyamatban..."));
        QVERIFY(!o.ui.launchAvailable[kLDW]);
        // A second later the first start is still under way, so the second click falls inside it.
        QTest::qWait(1000);
        o.engine.InditoGombBeallit();
        QVERIFY(!o.ui.launchAvailable[kLDW]);
        o.engine.gombClick(kLDW);
        // Polls for up to ten seconds until the run ends.
        QTRY_VERIFY_WITH_TIMEOUT(!o.engine.startUnderWay(kLDW), 10000);
        // The second click started nothing new.
        QCOMPARE(wine.callCount(), 1);
        QCOMPARE(o.ui.launchCaptions[kLDW], caption);
        QVERIFY(o.ui.launchAvailable[kLDW]);
        QVERIFY(o.ui.messages.isEmpty());

        // Wine cannot run it: its own words, without its debugging notes.
        wine.runFor(0);
        // The next run ends at once with a failing exit code and the two error lines below.
        wine.exitWith(1);
        wine.writeToErrorOutput("0024:fixme:ntdll:NtQuerySystemInformation nincs\n"
                                "it looks like wine32 is missing, you should install it.\n");
        o.engine.gombClick(kLDW);
        QTRY_COMPARE_WITH_TIMEOUT(o.ui.messages.size(), 1, 10000);
        const QString message = o.ui.messages.first();
        QVERIFY2(message.startsWith(QStringLiteral("A LedraWIN nem indult el")), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("wine32 is missing")));
        QVERIFY(!message.contains(QStringLiteral("fixme")));
        QVERIFY(o.ui.launchAvailable[kLDW]);

        // Once the sibling's running marker is there, it has started: how it
        // ends later is its own affair.
        wine.runFor(0.5);
        o.engine.gombClick(kLDW);
        // The marker appears while the start is still under way, which ends the watch at once.
        o.prefix.write(QStringLiteral("C:\\LedraWIN\\prfut.dta"), "");
        o.engine.InditoGombBeallit();
        QVERIFY(!o.engine.startUnderWay(kLDW));
        QCOMPARE(o.ui.launchCaptions[kLDW], caption);
        QVERIFY(!o.ui.launchAvailable[kLDW]);
        // Waits for the third recorded run in all.
        QTRY_COMPARE_WITH_TIMEOUT(wine.callCount(), 3, 10000);
        // Waits past the half-second run so that a report of its end would have arrived; the count
        // stays at the earlier one.
        QTest::qWait(1500);
        QCOMPARE(o.ui.messages.size(), 1);
    }

    // The site address ends with a slash and the path has none, so the two are joined without a
    // doubled separator.
    void manualAddressJoinsSiteAndPath()
    {
        Office o;
        Config c;
        c.webSiteUrl = QStringLiteral("https://example.test/");
        c.manualPath = QStringLiteral("files/kezikonyv.pdf");
        // A fresh engine built without FormCreate is enough for the address.
        VezerloEngine e(o.fs, o.ui, c);
        QCOMPARE(e.manualUrl(), QStringLiteral("https://example.test/files/kezikonyv.pdf"));
    }
};

// No QApplication is needed, since the engine is tested through StepUi alone.
QTEST_GUILESS_MAIN(TestVezerloEngine)
#include "tst_vezerlo_engine.moc"
