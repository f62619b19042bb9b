/*
 * Checks the Qt main window built over the engine: its controls' places, names and accessible
 * names, what the start-up shows, the last-backup label and the modal support windows. Assistant
 * builds AssistantWindows over a temporary prefix whose own folder exists and is current, fixes
 * today and records opened URLs instead of opening them. start() shows the form and waits until
 * Timer1 runs, which the engine's sequence turns on last, so checks after it see the finished
 * start-up. Data-driven tests build a fresh Assistant for each row.
 */
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/RendInfoFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "common/FileSystem.h"
#include "common/LastRun.h"
#include "common/update/Offline.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/WhenModal.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vx;
using namespace vx::assistant;

namespace {

const QString kOwn = QStringLiteral("C:\\ORVEX");

struct Assistant
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    // Built in the constructor only after the own folder exists and is current.
    std::unique_ptr<AssistantWindows> windows;
    QStringList opened;

    explicit Assistant(const Config& config = {})
    {
        QDir().mkpath(prefix.host(kOwn));
        fs.setCurrentFolder(kOwn);
        windows = std::make_unique<AssistantWindows>(fs, config);
        form().engine().setToday(QDate(2025, 3, 5));
        // Opened addresses are collected here instead of reaching a browser.
        form().setUrlOpener([this](const QString& url) { opened << url; });
    }
    TVezerloForm& form() { return windows->vezerloForm(); }
    template <typename T>
    T* find(const QString& name) { return form().findChild<T*>(name); }
    void start()
    {
        form().show();
        // QTRY_VERIFY keeps the event loop running until the timer is active or the default
        // timeout passes.
        QTRY_VERIFY(form().Timer1->isActive());
    }
};

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // No accessibility interface gives an empty name.
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

class TestVezerloForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { update::setOfflineProbe([] { return false; }); }
    void cleanup() { update::setOfflineProbe({}); }

    void controlsHaveTheirPlacesAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        // Rects are x, y, width and height in the form's coordinates.
        QTest::newRow("payroll launch") << "PXWgomb" << QRect(16, 24, 177, 73) << "PayrixWIN";
        QTest::newRow("invoicing launch") << "TLXWgomb" << QRect(728, 24, 177, 73) << "TallixWIN";
        QTest::newRow("cash download") << "KVWletoltGomb" << QRect(552, 104, 169, 49) << "";
        QTest::newRow("other operator") << "BejelentkezesGomb" << QRect(16, 440, 177, 28)
                                        << "Másik kezelő bejelentkezése";
        QTest::newRow("operators") << "FelhasznaloGomb" << QRect(16, 472, 177, 28) << "Kezelők adatai, jelszavak";
        QTest::newRow("system info") << "RendszerinfoGomb" << QRect(16, 536, 129, 28) << "Rendszer információ";
        QTest::newRow("companies") << "CeglistaGomb" << QRect(704, 456, 97, 49) << "&Céglista";
        QTest::newRow("backup") << "MentesGomb" << QRect(704, 512, 97, 49) << "&Mentés";
        QTest::newRow("exit") << "KilepesGomb" << QRect(808, 512, 97, 49) << "&Kilépés";
    }
    void controlsHaveTheirPlacesAndNames()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        Assistant a;
        auto* b = a.find<QPushButton>(name);
        QVERIFY2(b, qPrintable(name));
        QCOMPARE(b->geometry(), place);
        // An empty caption skips the text check, for download buttons whose text is set only at
        // run time.
        if (!caption.isEmpty())
            QCOMPARE(b->text(), caption);
    }

    void uncaptionedControlsCarryHungarianNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessible");
        QTest::newRow("news") << "Memo1" << "Hírek";
        QTest::newRow("calendar") << "Naptar1" << "Teendők";
        QTest::newRow("operator") << "EuserNev" << "Bejelentkezve";
        QTest::newRow("count") << "EKovFeladat" << "Teendők száma";
        QTest::newRow("logo") << "TlxWlogo" << "Logó";
        QTest::newRow("manual") << "KonyvGomb" << "Kézikönyv";
        // Names of QCalendarWidget's own month navigation buttons, found as children of the form.
        QTest::newRow("previous month") << "qt_calendar_prevmonth" << "Előző hónap";
        QTest::newRow("next month") << "qt_calendar_nextmonth" << "Következő hónap";
    }
    void uncaptionedControlsCarryHungarianNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessible);
        Assistant a;
        auto* w = a.find<QWidget>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(accessibleName(w), accessible);
    }

    // Five buttons that all read "Rendszer naprakész" are told apart by whose they are.
    void downloadButtonsAreNamedForTheirSibling()
    {
        Assistant a;
        a.start();
        QStringList names;
        // Buttons come in sibling order, so index 0 is PayrixWIN and index 2 is LedraWIN.
        for (QPushButton* b : a.form().downloadButtons) {
            QVERIFY(b->text() == QStringLiteral("Nincs telepítve") || b->text() == QStringLiteral("Rendszer naprakész"));
            names << accessibleName(b);
        }
        QCOMPARE(names.first(), QStringLiteral("PayrixWIN frissítése: Nincs telepítve"));
        QCOMPARE(names.at(2), QStringLiteral("LedraWIN frissítése: Nincs telepítve"));
        // Still kSiblingCount names after dropping duplicates, so every name differs.
        names.removeDuplicates();
        QCOMPARE(names.size(), kSiblingCount);
    }

    void startUpShowsTodayAndOperator()
    {
        Assistant a;
        // Checked before showing, so the size is the form's initial size.
        QCOMPARE(a.form().size(), QSize(921, 580));
        QCOMPARE(a.form().windowTitle(), QStringLiteral("Orvex-Software - Tervana"));
        a.start();
        QCOMPARE(a.find<QLabel>(QStringLiteral("DatumLabel"))->text(), QStringLiteral("2025.03.05"));
        QCOMPARE(a.find<QCalendarWidget>(QStringLiteral("Naptar1"))->selectedDate(), QDate(2025, 3, 5));
        QCOMPARE(a.find<QLineEdit>(QStringLiteral("EuserNev"))->text(), QStringLiteral("ADMIN"));
        // Two seconds, in milliseconds.
        QCOMPARE(a.form().Timer1->interval(), 2000);
        QVERIFY(a.form().Memo1->toPlainText().isEmpty());
        // The label is hidden again by the end of the start-up sequence.
        QVERIFY(!a.form().Label1->isVisible());
    }

    void label1IsCentred()
    {
        Assistant a;
        a.form().Label1Beall(QStringLiteral("Régi program mentése, új másolása..."));
        QLabel* l = a.form().Label1;
        QVERIFY(l->isVisibleTo(&a.form()));
        // Centred means equal margins: x + (x + width) = 921, within one pixel. For a width of 401
        // that gives x = 260.
        QVERIFY(std::abs(2 * l->x() + l->width() - 921) <= 1);
    }

    void logoOpensTheWebSite()
    {
        Assistant a;
        QTest::mouseClick(a.form().TlxWlogo, Qt::LeftButton);
        // The default Config's site address is what the logo opens.
        QCOMPARE(a.opened, QStringList{Config{}.webSiteUrl});
    }

    void mainWindowIsPublishedAsWindow()
    {
        Assistant a;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&a.form());
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
    }

    // The backup tool's last run, as it left it in the folder the assistant
    // starts it in: the day of the last completed backup, red when it wants
    // attention.
    void lastBackupLabel_data()
    {
        // Rows with -1 write no file at all.
        QTest::addColumn<int>("run"); // -1: no file; else a LastRun::Kind
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("lastBackup");
        QTest::addColumn<QString>("lastBackupError");
        QTest::addColumn<int>("warnDays");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        const int backup = int(LastRun::Kind::Backup);
        const int analysis = int(LastRun::Kind::Analysis);
        // Three days before the fixed today of 2025.03.05, hence "3 napja".
        const QDate sunday(2025, 3, 2);
        QTest::newRow("success") << backup << true << sunday << "" << 7
                                 << "Utolsó mentés: 2025.03.02 (3 napja)" << false;
        QTest::newRow("failure") << backup << false << sunday << "Lemez megtelt" << 7
                                 << "Utolsó mentés: 2025.03.02 (3 napja)" << true;
        // An analysis run that succeeded still shows red while the last backup error is set.
        QTest::newRow("analysis after a failed backup")
            << analysis << true << sunday << "Lemez megtelt" << 7
            << "Utolsó mentés: 2025.03.02 (3 napja)" << true;
        QTest::newRow("none") << -1 << true << QDate() << "" << 7 << "Még nem volt mentés" << true;
        QTest::newRow("only failures") << backup << false << QDate() << "Lemez megtelt" << 7
                                       << "Még nem volt mentés" << true;
        // With a 7-day warning, 7 days stays normal and 8 days turns red; the row with a 10-day
        // warning keeps 8 days normal.
        QTest::newRow("seven days") << backup << true << QDate(2025, 2, 26) << "" << 7
                                    << "Utolsó mentés: 2025.02.26 (7 napja)" << false;
        QTest::newRow("too old") << backup << true << QDate(2025, 2, 25) << "" << 7
                                 << "Utolsó mentés: 2025.02.25 (8 napja)" << true;
        QTest::newRow("old, longer warning") << backup << true << QDate(2025, 2, 25) << "" << 10
                                             << "Utolsó mentés: 2025.02.25 (8 napja)" << false;
    }
    void lastBackupLabel()
    {
        QFETCH(int, run);
        QFETCH(bool, ok);
        QFETCH(QDate, lastBackup);
        QFETCH(QString, lastBackupError);
        QFETCH(int, warnDays);
        QFETCH(QString, text);
        QFETCH(bool, red);
        Config config;
        config.backupWarningDays = warnDays;
        Assistant a(config);
        if (run >= 0) {
            LastRun r;
            r.kind = LastRun::Kind(run);
            r.ok = ok;
            // An error text goes only with a failed run.
            r.error = ok ? QString() : lastBackupError;
            // The run itself took place the evening before today.
            r.when = QDateTime(QDate(2025, 3, 4), QTime(22, 0));
            if (lastBackup.isValid())
                r.lastBackup = QDateTime(lastBackup, QTime(23, 30));
            r.lastBackupError = lastBackupError;
            // The backup tool leaves this file in the own folder, which is where the label reads
            // it.
            a.fs.writeFile(kOwn + u"\\vxutolso.txt"_qs, r.toBytes());
        }
        a.start();
        auto* label = a.find<QLabel>(u"UtolsoMentesLabel"_qs);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::red), red);
        // A label keeps its text as its name.
        QVERIFY(label->accessibleName().isEmpty());
        QCOMPARE(accessibleName(label), text);
    }

    // A backup that ends while the window waits shows without a click.
    void lastBackupFollowsTheTimer()
    {
        Assistant a;
        a.start();
        auto* label = a.find<QLabel>(u"UtolsoMentesLabel"_qs);
        QCOMPARE(label->text(), u"Még nem volt mentés"_qs);
        LastRun r;
        // Same day as today, so the label reports 0 days.
        r.when = r.lastBackup = QDateTime(QDate(2025, 3, 5), QTime(8, 15));
        a.fs.writeFile(kOwn + u"\\vxutolso.txt"_qs, r.toBytes());
        // The timer's handler is called directly, so the test does not wait two seconds.
        a.form().Timer1Timer();
        QCOMPARE(label->text(), u"Utolsó mentés: 2025.03.05 (0 napja)"_qs);
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::red));
    }

    void supportButtonsOpenTheirWindowsModally_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("about") << QStringLiteral("NevjegyGomb") << QStringLiteral("ReklamForm");
        QTest::newRow("support e-mail") << QStringLiteral("EmailGomb") << QStringLiteral("MailKuldoForm");
        QTest::newRow("system information") << QStringLiteral("RendszerinfoGomb") << QStringLiteral("RendInfoForm");
    }

    // Each window comes up as the modal one, and once it closes the main
    // window refreshes as after any other modal window.
    void supportButtonsOpenTheirWindowsModally()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        Assistant a;
        const QString work = QStringLiteral("C:\\MUNKA");
        QDir().mkpath(a.prefix.host(work));
        QFile munkadir(a.prefix.host(kOwn + QStringLiteral("\\munkadir.txt")));
        QVERIFY(munkadir.open(QIODevice::WriteOnly));
        // Latin-1 with a CRLF ending, the form the engine reads the list file in.
        munkadir.write(work.toLatin1() + "\r\n");
        munkadir.close();
        a.start();
        // Stale text, so that the refresh after the dialog can be seen to replace it.
        a.form().EKovFeladat->setText(QStringLiteral("régi feladat"));

        auto* dialog = a.find<QDialog>(window);
        QVERIFY(dialog);
        bool wasModal = false;
        // The callback runs once the dialog is up modally, notes whether it is the active modal
        // widget, then rejects it so the click returns.
        test::whenModal(dialog, [&] {
            wasModal = QApplication::activeModalWidget() == dialog;
            dialog->reject();
        });
        QTest::mouseClick(a.find<QPushButton>(button), Qt::LeftButton);
        QVERIFY(wasModal);
        // The refresh after the modal window has rewritten the task count.
        QCOMPARE(a.form().EKovFeladat->text(), QStringLiteral("Nincs bejegyzés..."));
        QVERIFY(a.form().Timer1->isActive());
        // The system information names the work folder the main window read.
        QCOMPARE(a.windows->rendInfoForm().workFolder == work,
                 button == QLatin1String("RendszerinfoGomb"));
    }
};

// A full QApplication, since these tests create and show widgets.
QTEST_MAIN(TestVezerloForm)
#include "tst_vezerloform.moc"
