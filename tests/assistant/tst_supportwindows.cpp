/*
 * Drives the about, mail sending and system information windows through their widgets. MsgBox runs
 * in test mode so message texts are recorded instead of shown, and init clears the record before
 * each test. Office sets up a temporary prefix with the program folder and a Config whose support
 * e-mail, distributor and web site the windows display. External actions go through replaceable
 * hooks: the URL opener, the file chooser, the mail launcher command and the system information
 * sources.
 */
#include "assistant/ui/MailKuldoFormUnit.h"
#include "assistant/ui/ReklamFormUnit.h"
#include "assistant/ui/RendInfoFormUnit.h"
#include "common/FileSystem.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/TempPrefix.h"
#include "widgets/ExtListBox.h"
#include "widgets/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using namespace Qt::StringLiterals;

namespace {

const QString kProg = u"C:\\ORVEX"_s;

struct Office
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    Config config;

    Office()
    {
        QDir().mkpath(prefix.host(kProg));
        // These values appear verbatim in the windows and are compared against the widgets' texts.
        config.supportEmail = u"segitseg@orvex.hu"_s;
        config.distributor = u"Példa Forgalmazó Kft."_s;
        config.webSiteUrl = u"http://www.pelda.hu"_s;
    }
    QString ownFile() const { return prefix.host(kProg + u"\\sajattxt.txt"_s); }
    void exeWritten(const QDate& day) const
    {
        QFile f(prefix.write(kProg + u"\\Orvexassist.exe"_s, "exe"));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(day, QTime(9, 0)), QFileDevice::FileModificationTime);
    }
};

} // namespace

class TestSupportWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MsgBox::setTestMode(true); }
    void init() { MsgBox::clearRecorded(); }

    void aboutWindow()
    {
        Office o;
        TReklamForm form(o.fs, o.config);
        form.programFolder = kProg;
        QStringList opened;
        // The opener only collects URLs, so clicking the web button opens nothing and the URL can
        // be checked.
        form.setUrlOpener([&](const QString& url) { opened << url; });
        form.show();
        QCOMPARE(form.ProgVerLabel->text(), u"25.01.0000"_s);
        QCOMPARE(form.Label1->text(), o.config.distributor);
        QCOMPARE(form.TelefonLabel->text(), u"Telefon: "_s + o.config.supportPhones);
        QCOMPARE(form.Email2Label->text(), o.config.supportEmail);
        QVERIFY(form.Label7->text().startsWith(u"Elérhetőségünk: "_s));
        // Label1 is centred; the e-mail caption and address are centred together with an 8 px gap
        // between them. right() + 1 is the first pixel after a widget, since QRect::right() is x +
        // width - 1.
        QCOMPARE(form.Label1->x(), (form.width() - form.Label1->width()) / 2);
        QCOMPARE(form.Mail_cimke1->x(),
                 (form.width() - (form.Mail_cimke1->width() + 8 + form.EmailLabel->width())) / 2);
        QCOMPARE(form.EmailLabel->x(), form.Mail_cimke1->geometry().right() + 1 + 8);
        QCOMPARE(form.Label3->x(), form.Label7->x());
        QCOMPARE(form.ProgVerLabel->x(), form.Label3->geometry().right() + 1 + 12);

        QTest::mouseClick(form.WEBgomb, Qt::LeftButton);
        QCOMPARE(opened, QStringList{o.config.webSiteUrl});
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());

        // The exe is written after the first showing, and the version changes on the next one, so
        // the text is read again each time the window is shown.
        o.exeWritten(QDate(2025, 1, 4));
        form.show();
        QCOMPARE(form.ProgVerLabel->text(), u"25.01.0104"_s);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

    // Without "sajattxt.txt" the own fields start empty and the file is made;
    // what is typed is there again next time, also after "&Mégse".
    void mailOwnSenderKept()
    {
        // With no "sajattxt.txt" showing the window creates it as two empty lines and puts focus
        // on the own address field.
        Office o;
        TMailKuldoForm form(o.fs, o.config);
        form.programFolder = kProg;
        form.show();
        QCOMPARE(form.Eemailcim->text(), o.config.supportEmail);
        QCOMPARE(form.Etargy->text(), u"Orvex Asszisztens üzenet"_s);
        QCOMPARE(form.Ecimzett->text(), u"Ügyfélszolgálat"_s);
        QVERIFY(form.ESajatMailCim->text().isEmpty());
        QVERIFY(form.ESajatNev->text().isEmpty());
        QCOMPARE(form.focusWidget(), form.ESajatMailCim);
        QFile file(o.ownFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\r\n\r\n"));
        file.close();

        QTest::keyClicks(form.ESajatMailCim, u"kata@iroda.hu"_s);
        QTest::keyClicks(form.ESajatNev, u"Kiss Kata"_s);
        form.Emelleklet->setText(u"C:\\valami.txt"_s);
        // Cancelling still keeps the typed sender for the next showing but clears the attachment
        // and leaves ok false.
        QTest::mouseClick(form.MegseGomb, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.ok);

        form.show();
        QCOMPARE(form.ESajatMailCim->text(), u"kata@iroda.hu"_s);
        QCOMPARE(form.ESajatNev->text(), u"Kiss Kata"_s);
        QVERIFY(form.Emelleklet->text().isEmpty());
        form.close();
        QVERIFY(MsgBox::recordedTexts().isEmpty());
    }

    // A blank attachment sends none; the mail program's error code is shown
    // and the window closes with ok set.
    void mailSendBlankAttachment()
    {
        Office o;
        TMailKuldoForm form(o.fs, o.config);
        form.programFolder = kProg;
        // The recorder sits at the xdg-email path, records its calls and exits with code 3.
        const test::CommandRecorder launcher(o.prefix.root() + u"/xdg-email"_s);
        launcher.exitWith(3); // xdg-email: no mail program
        form.handover.command = launcher.path();
        form.show();
        // An attachment of spaces only counts as none, so no "--attach" argument is passed.
        form.Emelleklet->setText(u"   "_s);
        QTest::mouseClick(form.KuldesGomb, Qt::LeftButton);
        QVERIFY(launcher.called());
        QVERIFY(!launcher.arguments().contains(u"--attach"_s));
        // The launcher's exit code 3 appears in the message, followed by the text for a missing
        // mail program.
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{u"Hiba a levél küldésekor (3).\nNem található levelezőprogram: "
                             u"állítson be egy alapértelmezett levelezőprogramot."_s});
        QVERIFY(form.ok);
        QVERIFY(!form.isVisible());
    }

    // An attachment that is not there is refused before the hand-over; the
    // window stays open for a correction.
    void mailMissingAttachment()
    {
        Office o;
        TMailKuldoForm form(o.fs, o.config);
        form.programFolder = kProg;
        const test::CommandRecorder launcher(o.prefix.root() + u"/xdg-email"_s);
        form.handover.command = launcher.path();
        form.show();
        // The inner lambda holds QCOMPARE because that macro returns void on failure, which the
        // outer lambda returning a QString could not do.
        form.setFileChooser([&](const QString& start) {
            [&] { QCOMPARE(start, o.prefix.host(kProg)); }();
            return o.prefix.host(kProg) + u"/nincs.txt"_s;
        });
        QTest::mouseClick(form.TallozasGomb, Qt::LeftButton);
        // The host path chosen is shown in its Windows form under the program folder.
        QCOMPARE(form.Emelleklet->text(), kProg + u"\\nincs.txt"_s);
        QTest::mouseClick(form.KuldesGomb, Qt::LeftButton);
        // The attachment is checked before the launcher runs, so it is never called and the window
        // stays open with ok false.
        QCOMPARE(MsgBox::recordedTexts(), QStringList{u"A melléklet nem található:\nC:\\ORVEX\\nincs.txt"_s});
        QVERIFY(!launcher.called());
        QVERIFY(form.isVisible());
        QVERIFY(!form.ok);
        form.close();
    }

    void systemInformation()
    {
        Office o;
        o.exeWritten(QDate(2024, 12, 2));
        // A temporary root whose /proc/cpuinfo lists two processors of the same model, read
        // through form.sources instead of the real system.
        QTemporaryDir root;
        QDir().mkpath(root.path() + u"/proc"_s);
        QFile cpu(root.path() + u"/proc/cpuinfo"_s);
        cpu.open(QIODevice::WriteOnly);
        cpu.write("processor\t: 0\nmodel name\t: Teszt CPU\n\nprocessor\t: 1\nmodel name\t: Teszt CPU\n");
        cpu.close();

        QWidget main;
        // The parent window's title becomes the first row of the list.
        main.setWindowTitle(u"Orvex-Software - Tervana"_s);
        TRendInfoForm form(o.fs, &main);
        form.programFolder = kProg;
        form.workFolder = u"D:\\MUNKA"_s;
        form.sources.root = root.path();
        form.sources.loginName = [] { return u"kata"_s; };
        form.sources.printers = [] { return QStringList{u"Irodai nyomtató"_s}; };
        form.show();
        QStringList rows;
        QList<int> marked;
        for (int i = 0; i < form.ExtListBox1->count(); ++i) {
            rows << form.ExtListBox1->item(i)->text();
            if (form.ExtListBox1->GetMarked(i))
                marked << i;
        }
        QCOMPARE(rows.first(), u"Orvex-Software - Tervana"_s);
        QCOMPARE(rows.value(2), u"Telepítés dátuma    : 2024.12.02"_s);
        QCOMPARE(rows.value(5), u"Saját   könyvtár : C:\\ORVEX"_s);
        QCOMPARE(rows.value(6), u"Munka   könyvtár : D:\\MUNKA"_s);
        QCOMPARE(rows.filter(u"CPU típusa  : Teszt CPU"_s).size(), 2);
        QCOMPARE(rows.last(), u"Nyomtató    : Irodai nyomtató"_s);
        // Rows 0, 4 and 8 are the marked heading rows.
        QCOMPARE(marked, QList<int>({0, 4, 8}));

        // Opened again, the list is built anew, not appended to.
        const int count = form.ExtListBox1->count();
        form.close();
        form.show();
        // The count after reopening equals the first count, so showing again rebuilds the list.
        QCOMPARE(form.ExtListBox1->count(), count);
        QTest::mouseClick(form.BezarasGomb, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestSupportWindows)
#include "tst_supportwindows.moc"
