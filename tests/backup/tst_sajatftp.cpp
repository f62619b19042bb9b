/*
 * Exercises the program-update dialog, the main window's start-up update check and the hand-over
 * to the external renaming program. Everything runs against a local HttpTestServer whose files sit
 * in a srv folder under the temporary prefix. Site bundles the prefix, a FileSystem, the server, a
 * Config pointing at it, a recording UI and a BackupEngine using real HTTP fetches. Message boxes
 * run in test mode and only record their texts, and the offline probe reports "online" unless a
 * test switches it. A dialog that opens modally is answered by a whenModal callback, registered
 * before the action that opens it.
 */
#include "backup/engine/BackupEngine.h"
#include "backup/ui/BackupWindows.h"
#include "common/FileSystem.h"
#include "backup/ui/FoformUnit.h"
#include "backup/ui/HelpFormUnit.h"
#include "tests/support/HttpTestServer.h"
#include "widgets/MsgBox.h"
#include "common/update/HttpFetcher.h"
#include "common/update/Offline.h"
#include "tests/support/RecordingUi.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "backup/engine/UpdateCheck.h"
#include "common/update/UpdateDownload.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/WhenModal.h"
#include "tests/update/UpdateTestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vx;
using namespace vx::backup;

using vx::test::whenModal;

namespace {

// Every local file in these tests lives in this folder, which Site creates and makes current.
const QString kProg = QStringLiteral("C:\\VAULTIX");


// The dialog marks a newer server version by changing this colour role of its labels.
QColor textColour(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

// The tool's own folder C:\VAULTIX and an update server with /update/vaultix/.
struct Site
{
    // Declaration order is construction order: the server's root comes from the prefix, and the
    // engine is made last from fs, ui and config.
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    HttpTestServer server{prefix.root() + QStringLiteral("/srv")};
    Config config;
    test::RecordingUi ui;
    std::unique_ptr<BackupEngine> engine;

    explicit Site(const QString& signingKey = {})
    {
        QDir().mkpath(prefix.host(kProg));
        QDir().mkpath(prefix.root() + QStringLiteral("/srv/update/vaultix"));
        fs.setCurrentFolder(kProg);
        // The server is started before its baseUrl is copied into the config.
        server.start();
        config.updateBaseUrl = server.baseUrl();
        config.fetchTimeoutSeconds = 10;
        // Only selfUpdateEndToEnd passes a key, to check signed downloads.
        config.updateSigningKey = signingKey;
        engine = std::make_unique<BackupEngine>(fs, ui, config);
        engine->setFetcherFactory(update::HttpFetcher::factory());
        // The list holds only the program name; the main-window tests show that extra items turn
        // the update check off.
        engine->initValues(QDate(2025, 1, 16), {QStringLiteral("Vaultix.exe")});
    }
    QString host(const QString& name) const { return prefix.host(kProg + QLatin1Char('\\') + name); }
    // When a day is given, the file's modification time is set to 9:00 that day; versionLabels
    // builds the installed-version label from the program file dated this way.
    void local(const QString& name, const QByteArray& bytes, const QDate& day = {})
    {
        prefix.write(kProg + QLatin1Char('\\') + name, bytes);
        if (day.isValid()) {
            QFile f(host(name));
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime(day, QTime(9, 0)), QFileDevice::FileModificationTime);
        }
    }
    // A missing file and an empty one both give empty bytes, so tests that must tell them apart
    // use QFile::exists.
    QByteArray localBytes(const QString& name) const
    {
        QFile f(host(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Publishes or replaces a file in the server's update folder; tests call it between attempts
    // to change what the server offers.
    void serve(const QString& name, const QByteArray& bytes)
    {
        QFile f(prefix.root() + QStringLiteral("/srv/update/vaultix/") + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

} // namespace

class TestSajatFtp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for every test: message boxes record instead of showing, and the offline probe says
    // online.
    void initTestCase()
    {
        MsgBox::setTestMode(true);
        update::setOfflineProbe([] { return false; });
    }
    // Each test starts with no recorded message texts.
    void init() { MsgBox::clearRecorded(); }

    void layout()
    {
        Site s;
        TSajatFTPform d(*s.engine);
        QCOMPARE(d.windowTitle(), QStringLiteral("Program frissítés"));
        QCOMPARE(d.size(), QSize(570, 351));
        QCOMPARE(d.LabelNet->text(), QStringLiteral("Ismeretlen"));
        QCOMPARE(d.Label2->text(), QStringLiteral("Internet"));
        QCOMPARE(d.Label3->text(), QStringLiteral("Ez a számítógép"));
        QCOMPARE(d.StaticText2->text(), QStringLiteral("Állapot"));
        QCOMPARE(d.Label1->text(), QStringLiteral("Fájl"));
        QCOMPARE(d.LetoltesGomb->text(), QStringLiteral("&Letöltés"));
        QCOMPARE(d.MegseGomb->text(), QStringLiteral("&Mégse"));
        QCOMPARE(d.Image1->geometry(), QRect(16, 40, 200, 200));
        QCOMPARE(d.Image3->geometry(), QRect(232, 72, 105, 105));
        QCOMPARE(d.Image2->geometry(), QRect(352, 40, 200, 200));
        // A caption is never covered by its field; the fields keep their right
        // edge and start at 56 or, when the font needs it, after the caption.
        for (const auto& [caption, field, top] : {std::make_tuple(d.StaticText2, d.Eszoveg, 280),
                                                  std::make_tuple(d.Label1, d.EFajlnev, 312)}) {
            QVERIFY2(caption->geometry().right() < field->x(), qPrintable(caption->text()));
            QVERIFY(caption->width() >= caption->sizeHint().width());
            QVERIFY(field->x() >= 56);
            // QRect::right() is left + width − 1, so 56 + 297 − 1 is the right edge of a 297-wide
            // field starting at 56; a field moved right past a long caption still keeps that edge.
            QCOMPARE(field->geometry().right(), 56 + 297 - 1);
            QCOMPARE(field->y(), top);
            QCOMPARE(field->height(), 21);
            // The buddy lets the caption's mnemonic move focus to the field.
            QCOMPARE(caption->buddy(), field);
        }
        QCOMPARE(d.LetoltesGomb->geometry(), QRect(376, 288, 89, 41));
        QCOMPARE(d.MegseGomb->geometry(), QRect(480, 288, 75, 41));
        QCOMPARE(d.Eszoveg->palette().color(QPalette::Text), QColor(Qt::yellow));
        QCOMPARE(d.EFajlnev->palette().color(QPalette::Text), QColor(0, 255, 0));

        // The shipped pictures, the first two drawn transparent.
        const QString bin = qEnvironmentVariable("VX_BIN_DIR");
        for (const char* n : {"im1.bmp", "im2.bmp", "im3.bmp"})
            QVERIFY(QFile::copy(bin + QLatin1Char('/') + QLatin1String(n), s.host(QLatin1String(n))));
        d.show();
        // A non-null mask shows that transparency was applied to the first two pictures.
        QVERIFY(!d.Image1->pixmap().isNull() && !d.Image1->pixmap().mask().isNull());
        QVERIFY(!d.Image2->pixmap().mask().isNull());
        QCOMPARE(d.Image3->pixmap().size(), QSize(105, 105));
        // The progress bar stays hidden until a download starts.
        QVERIFY(d.Csik->isHidden());
    }

    // Installed 25.01.0115.
    void versionLabels_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");
        // Only a newer server version gets the "letölthető!" suffix and red labels.
        QTest::newRow("newer") << "25.02.0301 verzió" << "25.02.0301 verzió letölthető!" << true;
        QTest::newRow("equal") << "25.01.0115 verzió" << "25.01.0115 verzió" << false;
        QTest::newRow("last digit of the day") << "25.01.0116 verzió" << "25.01.0116 verzió" << false;
        // An empty version in front of " verzió" is shown as it is, unmarked.
        QTest::newRow("nothing fetched") << " verzió" << " verzió" << false;
        QTest::newRow("unknown") << "Ismeretlen" << "Ismeretlen" << false;
    }
    void versionLabels()
    {
        QFETCH(QString, net);
        QFETCH(QString, shown);
        QFETCH(bool, red);
        Site s;
        s.local(QStringLiteral("Vaultix.exe"), "exe", QDate(2024, 1, 15));
        TSajatFTPform d(*s.engine);
        // The text is set before show, and the shown text is the one the checks expect.
        d.LabelNet->setText(net);
        d.show();
        QCOMPARE(d.LabelLocal->text(), QStringLiteral("25.01.0115 verzió telepítve"));
        QCOMPARE(d.LabelNet->text(), shown);
        // Red for both labels only when the server is newer; otherwise black for the server label
        // and dark green for the installed one.
        QCOMPARE(textColour(d.LabelNet), red ? QColor(Qt::red) : QColor(Qt::black));
        QCOMPARE(textColour(d.LabelLocal), red ? QColor(Qt::red) : QColor(Qt::darkGreen));
        // The server label is centred under Image1, and the one-pixel tolerance covers rounding
        // when the width difference is odd.
        const int centred = d.Image1->x() + qRound((d.Image1->width() - d.LabelNet->width()) / 2.0);
        QVERIFY(qAbs(d.LabelNet->x() - centred) <= 1);
    }

    void failureCounterOverSeveralRuns()
    {
        Site s;
        const QString counter = QStringLiteral("inthiba.dta");
        s.serve(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.serve(QStringLiteral("adat.dta"), "adat");
        bool secondPressPossible = false;
        bool cancelIcon = false;
        // Each attempt builds a new dialog on the same engine, may load the list, and presses
        // download. It records whether the download button came back enabled and whether the
        // cancel button carries the standard cancel icon.
        auto attempt = [&](bool fetchList) {
            TSajatFTPform d(*s.engine);
            if (fetchList)
                d.ListaBetoltesHTTP();
            d.LetoltesGomb->click();
            secondPressPossible = secondPressPossible || d.LetoltesGomb->isEnabled();
            cancelIcon = d.MegseGomb->icon().pixmap(16).toImage()
                == d.style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16).toImage();
            return std::make_tuple(d.sikeres_letoltes, d.Eszoveg->text(), d.MegseGomb->text());
        };

        // Without a list there is a message, and the failure counter file appears.
        attempt(false);
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("Nincs letölthető fájl lista.")});
        QCOMPARE(s.localBytes(counter), QByteArray("\x01\x00\x00\x00", 4));

        // A list offering only a data file: the download ends but does not count as successful,
        // and the counter grows with each such attempt.
        s.serve(QStringLiteral("filelist.txt"), "adat.dta\tadat.dta\t0000.00.00\r\n");
        for (int i = 2; i <= 3; ++i) {
            const auto [ok, status, button] = attempt(true);
            QVERIFY(!ok);
            QCOMPARE(status, QStringLiteral("A letöltés befejeződött."));
            QCOMPARE(button, QStringLiteral("&Mégse"));
            QVERIFY(cancelIcon);
        }
        // Two more failing attempts leave the counter file changed from its first value.
        QCOMPARE(s.localBytes(counter), QByteArray("\x03\x00\x00\x00", 4));

        // A fetch that fails otherwise than on the connection: error box, counter kept.
        s.server.setAnswer(QStringLiteral("/update/vaultix/adat.dta"), HttpTestServer::Answer::ServerError);
        MsgBox::clearRecorded();
        attempt(true);
        QCOMPARE(MsgBox::recordedTexts().size(), 1);
        QVERIFY(MsgBox::recordedTexts().first().startsWith(QStringLiteral("I/O hiba=500")));
        QCOMPARE(s.localBytes(counter), QByteArray("\x03\x00\x00\x00", 4));
        s.server.clearAnswers();

        // With the program file among the downloads the attempt succeeds. The cancel button
        // becomes the install button without the cancel icon, and the counter file is deleted.
        s.serve(QStringLiteral("Vaultix.ex"), "uj program");
        s.serve(QStringLiteral("filelist.txt"), "adat.dta\tadat.dta\t0000.00.00\r\nVaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        const auto [ok, status, button] = attempt(true);
        QVERIFY(ok);
        QCOMPARE(status, QStringLiteral("Nyomja meg a \"Telepítés\" gombot!"));
        QCOMPARE(button, QStringLiteral("&Telepítés"));
        QVERIFY2(!cancelIcon, "\"&Telepítés\" does not carry the cancel icon");
        QVERIFY(!QFile::exists(s.host(counter)));
        QCOMPARE(s.localBytes(QStringLiteral("Vaultix.ex")), QByteArray("uj program"));
        QVERIFY2(!secondPressPossible, "\"&Letöltés\" stays disabled for the run");
    }

    // Hostile names are told together once the download is over, not flashed
    // one by one in the status line.
    void refusalsToldOnceAtTheEnd()
    {
        Site s;
        s.serve(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.serve(QStringLiteral("x"), "rossz");
        s.serve(QStringLiteral("adat.dta"), "adat");
        // The list lines are tab-separated. Three entries are refused by the local name in the
        // second column: a climb to the parent folder, an absolute drive path and the settings
        // file.
        s.serve(QStringLiteral("filelist.txt"), "x\t..\\kint.dta\t0000.00.00\r\n"
                                                "x\tC:\\kint.dta\t0000.00.00\r\n"
                                                "adat.dta\tadat.dta\t0000.00.00\r\n"
                                                "x\tbeallitasok.ini\t0000.00.00\r\n");
        TSajatFTPform d(*s.engine);
        d.ListaBetoltesHTTP();
        d.show();
        QStringList statusLines;
        // Connected only after the list is loaded and the dialog shown, so just the download's
        // status changes are captured.
        connect(d.Eszoveg, &QLineEdit::textChanged, this, [&](const QString& t) { statusLines << t; });
        d.LetoltesGomb->click();
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{update::refusedSummaryText({QStringLiteral("..\\kint.dta"), QStringLiteral("C:\\kint.dta"),
                                                         QStringLiteral("beallitasok.ini")})});
        QCOMPARE(statusLines, QStringList({QStringLiteral("Fájlok letöltése. Türelmet kérek..."),
                                           QStringLiteral("A letöltés befejeződött.")}));
        // The one acceptable entry is still written despite the refusals.
        QCOMPARE(s.localBytes(QStringLiteral("adat.dta")), QByteArray("adat"));
    }

    void closingWithoutAProgramFileJustCloses()
    {
        Site s;
        TSajatFTPform d(*s.engine);
        bool ended = false;
        // The end-tool callback must not fire when there is no downloaded program to install.
        d.setEndTool([&] { ended = true; });
        d.show();
        d.MegseGomb->click();
        QVERIFY(!d.isVisible());
        QVERIFY(!ended);
    }

    // The whole self-update: the server offers a new program and a new windows
    // module, both signed; the download checks them and leaves the module in
    // use alone; "&Telepítés" hands both to the real renaming program, which
    // waits for the tool to end, swaps them together and starts the program,
    // and the program then runs the new windows.
    void selfUpdateEndToEnd()
    {
        const QString bin = qEnvironmentVariable("VX_BIN_DIR");
        // Signer makes a key pair; its public key goes into the Config, and each served file gets
        // a matching .minisig file.
        const testkit::Signer signer;
        Site s(signer.publicKeyText());
        auto bytesOf = [](const QString& hostPath) {
            QFile f(hostPath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray oldProgram = bytesOf(bin + QStringLiteral("/Vaultix.exe"));
        // The same program with a few bytes after its end, which it ignores.
        const QByteArray newProgram = oldProgram + "\nuj program";
        const QByteArray oldWindows = bytesOf(qEnvironmentVariable("VX_MARKER_WINDOWS_regi"));
        const QByteArray newWindows = bytesOf(qEnvironmentVariable("VX_MARKER_WINDOWS_uj"));
        QVERIFY(!oldProgram.isEmpty() && !oldWindows.isEmpty() && !newWindows.isEmpty());
        const QString module = qEnvironmentVariable("VX_WINDOWS_MODULE"); // VaultixUi.so, .dll

        // The real renaming program is copied into the program folder next to the tool.
        QVERIFY(QFile::copy(bin + QStringLiteral("/Zelkora.exe"), s.host(QStringLiteral("Zelkora.exe"))));
        s.local(QStringLiteral("Vaultix.exe"), oldProgram);
        // The permissions are copied from the built program so it stays executable after the swap.
        QFile::setPermissions(s.host(QStringLiteral("Vaultix.exe")), QFile::permissions(bin + QStringLiteral("/Vaultix.exe")));
        s.local(module, oldWindows, QDate(2025, 1, 15));
        s.serve(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.serve(QStringLiteral("Vaultix.ex"), newProgram);
        s.serve(QStringLiteral("Vaultix.ex.minisig"), signer.sign(newProgram));
        s.serve(module, newWindows);
        s.serve(module + QStringLiteral(".minisig"), signer.sign(newWindows));
        // A data file under the module's bare name: the loader must not take it.
        s.serve(QStringLiteral("csali"), oldWindows);
        // The third entry saves csali under the module's name cut at its first dot, so a
        // same-named data file sits beside the real module.
        s.serve(QStringLiteral("filelist.txt"), "Vaultix.ex\tVaultix.ex\t2025.03.01\r\n"
                                                + module.toLatin1() + "\t" + module.toLatin1() + "\t2025.03.01\r\n"
                                                + "csali\t" + module.section(QLatin1Char('.'), 0, 0).toLatin1()
                                                + "\t2025.03.01\r\n");
        // The renamer writes its messages to the file this variable names; the file's absence at
        // the end means it reported nothing.
        const QString messages = s.prefix.root() + QStringLiteral("/zelkora.txt");
        qputenv("ZELKORA_UZENETEK", QFile::encodeName(messages));

        // Stands for the running tool: it ends when its input is closed.
        QProcess tool;
        tool.start(QStringLiteral("cat"), {});
        QVERIFY(tool.waitForStarted());

        TSajatFTPform d(*s.engine);
        bool ended = false;
        d.setEndTool([&] { ended = true; });
        // The renamer waits for this process instead of the test itself, so the test decides when
        // the tool has ended.
        d.setRenamerWaitPid(tool.processId());
        d.ListaBetoltesHTTP();
        d.show();
        d.LetoltesGomb->click();
        QVERIFY(d.sikeres_letoltes);
        QVERIFY(MsgBox::recordedTexts().isEmpty());
        // Nothing the tool runs has changed before the user installs.
        QCOMPARE(s.localBytes(module), oldWindows);
        QCOMPARE(s.localBytes(QStringLiteral("Vaultix.exe")), oldProgram);

        d.close(); // the window's close box installs too
        QVERIFY(ended);
        QVERIFY(!d.isVisible());
        // After a short wait the module is still old, so the renamer holds off while the waited
        // process runs.
        QTest::qWait(300);
        QCOMPARE(s.localBytes(module), oldWindows);
        // Closing cat's input ends it, and the renamer's wait ends with it.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());

        // The new windows module writes this file once the restarted program loads it; up to 20
        // seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.host(QStringLiteral("ablakok.txt"))), 20000);
        QCOMPARE(s.localBytes(QStringLiteral("ablakok.txt")), QByteArray("uj"));
        QCOMPARE(s.localBytes(QStringLiteral("Vaultix.exe")), newProgram);
        // Each replaced file is kept under its name with the last character turned into an
        // underscore.
        QCOMPARE(s.localBytes(QStringLiteral("Vaultix.ex_")), oldProgram);
        QCOMPARE(s.localBytes(module), newWindows);
        QCOMPARE(s.localBytes(module.chopped(1) + QLatin1Char('_')), oldWindows);
        // The staged download and the module's .uj file are both gone after the swap.
        QVERIFY(!QFile::exists(s.host(QStringLiteral("Vaultix.ex"))));
        QVERIFY(!QFile::exists(s.host(module + QStringLiteral(".uj"))));
        QVERIFY2(!QFile::exists(messages), bytesOf(messages).constData());
        qunsetenv("ZELKORA_UZENETEK");
    }

    void missingRenamerKeepsTheToolRunning()
    {
        // No renaming program is put into the program folder, so installing cannot start it.
        Site s;
        s.serve(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.serve(QStringLiteral("Vaultix.ex"), "uj");
        s.serve(QStringLiteral("filelist.txt"), "Vaultix.ex\tVaultix.ex\t2025.03.01\r\n");
        TSajatFTPform d(*s.engine);
        bool ended = false;
        d.setEndTool([&] { ended = true; });
        d.ListaBetoltesHTTP();
        d.show();
        d.LetoltesGomb->click();
        QVERIFY(d.sikeres_letoltes);
        // After a successful download this button installs, and that fails here.
        d.MegseGomb->click();
        QVERIFY(!ended);
        QVERIFY(!d.isVisible());
        QCOMPARE(MsgBox::recordedTexts().size(), 1);
        QVERIFY(MsgBox::recordedTexts().first().startsWith(QStringLiteral("A Zelkora.exe nem indítható el")));

        // Nothing is left waiting that the next run would take for current:
        // it fetches the update again and offers it again.
        QVERIFY(!QFile::exists(s.host(QStringLiteral("Vaultix.ex"))));
        QVERIFY(!d.sikeres_letoltes);
        QCOMPARE(d.MegseGomb->text(), QStringLiteral("&Mégse"));
        // A fresh engine and dialog on the same folders make the next start, which must find no
        // staged file and download again.
        BackupEngine nextRun(s.fs, s.ui, s.config);
        nextRun.setFetcherFactory(update::HttpFetcher::factory());
        nextRun.initValues(QDate(2025, 1, 16), {QStringLiteral("Vaultix.exe")});
        TSajatFTPform again(nextRun);
        again.ListaBetoltesHTTP();
        again.LetoltesGomb->click();
        QVERIFY(again.sikeres_letoltes);
        QCOMPARE(s.localBytes(QStringLiteral("Vaultix.ex")), QByteArray("uj"));
    }

    // A server that publishes no version of the tool: nothing is wrong, so
    // the start-up check says nothing, and the button's dialog knows no
    // version on the server and no list left from an earlier release.
    void nothingPublished()
    {
        Site s;
        s.local(QStringLiteral("Vaultix.exe"), "exe", QDate(2024, 1, 15));
        // A file list left in the program folder from an earlier release.
        s.local(QStringLiteral("filelist.txt"), "Vaultix.ex\tVaultix.ex\t0000.00.00\r\n");
        BackupWindows w(s.fs, s.config, {QStringLiteral("Vaultix.exe")});
        w.foform().setToday(QDate(2025, 1, 16));
        int opened = 0;
        QString shown;
        // Counts how often the update dialog opens and what its server label shows.
        whenModal(&w.sajatFtpForm(), [&] {
            ++opened;
            shown = w.sajatFtpForm().LabelNet->text();
            w.sajatFtpForm().LetoltesGomb->click();
            w.sajatFtpForm().reject();
        });
        w.foform().show();
        QVERIFY(QTest::qWaitFor([&] { return w.foform().isActivated(); }));
        // The start-up check removes the leftover list when the server has no version file.
        QTRY_VERIFY(!QFile::exists(s.host(QStringLiteral("filelist.txt"))));
        // The start-up check requested only the version file.
        QCOMPARE(s.server.requests(), QStringList{QStringLiteral("/update/vaultix/vaultixver.txt")});
        QVERIFY(MsgBox::recordedTexts().isEmpty());
        // Nothing published, so the start-up check opens no dialog.
        QCOMPARE(opened, 0);

        // The button opens the dialog anyway; it knows no server version, and download reports
        // that there is no list.
        w.foform().ProgFrissGomb->click();
        QCOMPARE(opened, 1);
        QCOMPARE(shown, QStringLiteral("Ismeretlen"));
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("Nincs letölthető fájl lista.")});
    }

    // The main window's start-up check and its button.
    void mainWindow()
    {
        Site s;
        s.local(QStringLiteral("Vaultix.exe"), "exe", QDate(2024, 1, 15));
        s.serve(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.serve(QStringLiteral("filelist.txt"), "");

        // Started by the assistant: no check, the button is disabled.
        {
            // With extra items after the program name there is no start-up check and the button
            // stays disabled.
            BackupWindows w(s.fs, s.config, {QStringLiteral("Vaultix.exe"), QStringLiteral("Orvex"), QStringLiteral("FIXUT")});
            w.foform().setToday(QDate(2025, 1, 16));
            w.foform().show();
            QVERIFY(QTest::qWaitFor([&] { return w.foform().isActivated(); }));
            QVERIFY(!w.foform().ProgFrissGomb->isEnabled());
            QVERIFY(s.server.requests().isEmpty());
        }

        BackupWindows w(s.fs, s.config, {QStringLiteral("Vaultix.exe")});
        w.foform().setToday(QDate(2025, 1, 16));
        QString shown;
        // The start-up check opens the dialog by itself when the server version is newer.
        whenModal(&w.sajatFtpForm(), [&] {
            shown = w.sajatFtpForm().LabelNet->text();
            w.sajatFtpForm().reject();
        });
        w.foform().show();
        QVERIFY(QTest::qWaitFor([&] { return w.foform().isActivated(); }));
        QTRY_COMPARE(shown, QStringLiteral("25.02.0301 verzió letölthető!"));
        QVERIFY(w.foform().ProgFrissGomb->isEnabled());
        // The fetched version file is not left in the program folder.
        QVERIFY(!QFile::exists(s.host(QStringLiteral("vaultixver.txt"))));

        // The button while offline: a message and no dialog.
        update::setOfflineProbe([] { return true; });
        MsgBox::clearRecorded();
        w.foform().ProgFrissGomb->click();
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("Nincs internet")});
        update::setOfflineProbe([] { return false; });

        // The update server cannot be reached: said so, and no dialog that
        // would show a bare " verzió".
        {
            Config away = s.config;
            // closedPort gives a port nothing listens on, so the server cannot be reached.
            away.updateBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(HttpTestServer::closedPort());
            BackupWindows other(s.fs, away, {QStringLiteral("Vaultix.exe"), QStringLiteral("Orvex")});
            other.foform().show();
            QVERIFY(QTest::qWaitFor([&] { return other.foform().isActivated(); }));
            bool opened = false;
            whenModal(&other.sajatFtpForm(), [&] {
                opened = true;
                other.sajatFtpForm().reject();
            });
            MsgBox::clearRecorded();
            // This window was built with an extra item, which disables the button, so it is
            // enabled by hand.
            other.foform().ProgFrissGomb->setEnabled(true);
            other.foform().ProgFrissGomb->click();
            QCOMPARE(MsgBox::recordedTexts(), QStringList{unreachableServerText()});
            QVERIFY(!opened);
        }

        // Online with the same version on the server: the dialog opens unmarked.
        s.serve(QStringLiteral("vaultixver.txt"), "25.01.0115\r\n");
        // A new callback replaces the earlier one; shown is cleared so only this opening sets it.
        whenModal(&w.sajatFtpForm(), [&] {
            shown = w.sajatFtpForm().LabelNet->text();
            w.sajatFtpForm().reject();
        });
        shown.clear();
        w.foform().ProgFrissGomb->click();
        QCOMPARE(shown, QStringLiteral("25.01.0115 verzió"));
    }

    void leftOverVersionShowsTheNotice()
    {
        Site s;
        // The leftover version file stands in for a server check: the notice appears without any
        // request.
        s.local(QStringLiteral("Vaultix.exe"), "exe", QDate(2024, 1, 16)); // not due on 16 January
        s.local(QStringLiteral("vaultixver.txt"), "25.02.0301\r\n");
        s.local(QStringLiteral("frishelp.txt"), "Frissítés!\r\n");
        BackupWindows w(s.fs, s.config, {QStringLiteral("Vaultix.exe")});
        w.foform().setToday(QDate(2025, 1, 16));
        QString caption;
        QString file;
        whenModal(&w.helpForm(), [&] {
            caption = w.helpForm().windowTitle();
            file = w.helpForm().helpfilenev;
            w.helpForm().reject();
        });
        w.foform().show();
        QVERIFY(QTest::qWaitFor([&] { return w.foform().isActivated(); }));
        // The help dialog opens with the update notice's caption and file, and gets its usual
        // title back afterwards.
        QTRY_COMPARE(caption, QStringLiteral("Frissítés érhető el!"));
        QCOMPARE(file, QStringLiteral("frishelp.txt"));
        QTRY_COMPARE(w.helpForm().windowTitle(), QStringLiteral("Segítség"));
        // The leftover version file is deleted once the notice has used it.
        QVERIFY(!QFile::exists(s.host(QStringLiteral("vaultixver.txt"))));
        QVERIFY(s.server.requests().isEmpty());
    }
};

// QTEST_MAIN creates a QApplication, which the dialogs and windows in these tests need.
QTEST_MAIN(TestSajatFtp)
#include "tst_sajatftp.moc"
