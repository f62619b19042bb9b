/*
 * Checks how a mail message becomes a call of the desktop mail command. The tests cover which
 * arguments appear and in what order, how paths and empty fields are handled, what exit code comes
 * back and how attachment paths are judged. StandIn points the handover at a command recorder
 * inside a temporary drive layout. Each test then reads back the exact argument list the command
 * received.
 */
#include "assistant/engine/MailHandover.h"
#include "common/FileSystem.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace Qt::StringLiterals;
using namespace vx::assistant;

namespace {

struct StandIn
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    test::CommandRecorder launcher{prefix.root() + QStringLiteral("/xdg-email")};
    MailHandover handover{fs};

    // command is set after construction, so every handover in these tests calls the recorder.
    StandIn() { handover.command = launcher.path(); }
    QStringList arguments() const { return launcher.arguments(); }
};

MailMessage supportMessage()
{
    MailMessage m;
    m.subject = QStringLiteral("Orvex Asszisztens üzenet");
    m.body = supportMailBody(QStringLiteral("Kiss Kata"));
    m.toAddress = QStringLiteral("support@orvex.hu");
    m.toName = QStringLiteral("Ügyfélszolgálat");
    m.fromAddress = QStringLiteral("kata@iroda.hu");
    m.fromName = QStringLiteral("Kiss Kata");
    return m;
}

} // namespace

class TestMailHandover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message()
    {
        StandIn s;
        s.prefix.write(QStringLiteral("C:\\ADAT\\naplo.txt"), "x");
        MailMessage m = supportMessage();
        // The attachment is trimmed and matched to the file regardless of case. The argument is
        // the host path of the existing file.
        m.attachment = QStringLiteral("  C:\\adat\\NAPLO.TXT ");
        QCOMPARE(s.handover.LevelKuldes(m), 0);
        // A sender line built from the sender name and address is put before the body. --to
        // carries the address only, without the recipient name.
        QCOMPARE(s.arguments(),
                 QStringList({u"--utf8"_s, u"--subject"_s, u"Orvex Asszisztens üzenet"_s, u"--body"_s,
                              u"Feladó: Kiss Kata <kata@iroda.hu>\nNév: Kiss Kata\nTelefonszám: \n\nKérés:"_s,
                              u"--attach"_s, s.prefix.host(QStringLiteral("C:\\ADAT\\naplo.txt")), u"--to"_s,
                              u"support@orvex.hu"_s}));
    }

    // Empty fields leave their part out: no subject, no attachment, no
    // sender line, no recipient.
    void emptyFields()
    {
        StandIn s;
        MailMessage m;
        // supportMailBody with no name still yields the name and phone lines. Only the sender line
        // is left out.
        m.body = supportMailBody(QString());
        m.attachment = QStringLiteral("   ");
        QCOMPARE(s.handover.LevelKuldes(m), 0);
        QCOMPARE(s.arguments(), QStringList({u"--utf8"_s, u"--body"_s, u"Név: \nTelefonszám: \n\nKérés:"_s}));
    }

    // Texts reach the mail program as they are, never as commands.
    void hostileTexts()
    {
        StandIn s;
        // If any text were run by a shell, these commands would create the files checked at the
        // end.
        const QString evil = QStringLiteral("a\"b'c; touch %1/pwned $(touch %1/pwned2) `id` & | > x")
                                 .arg(s.prefix.root());
        s.prefix.write(QStringLiteral("C:\\a'b;$(x)\".txt"), "x");
        MailMessage m = supportMessage();
        m.subject = evil;
        m.fromName = evil;
        // An address that looks like an option is still passed as the value after --to.
        m.toAddress = QStringLiteral("--to=x@y.hu;rm -rf ~");
        m.attachment = QStringLiteral("C:\\a'b;$(x)\".txt");
        QCOMPARE(s.handover.LevelKuldes(m), 0);
        const QStringList args = s.arguments();
        // Indices follow the argument order of the first test: subject at 2, body at 4, attachment
        // at 6, recipient at 8.
        QCOMPARE(args.value(2), evil);
        QVERIFY(args.value(4).startsWith(QStringLiteral("Feladó: ") + evil + QStringLiteral(" <")));
        QCOMPARE(args.value(6), s.prefix.host(m.attachment));
        QCOMPARE(args.value(8), m.toAddress);
        QVERIFY(!QFile::exists(s.prefix.root() + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(s.prefix.root() + QStringLiteral("/pwned2")));
    }

    void exitCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("success") << 0;
        QTest::newRow("syntax error") << 1;
        QTest::newRow("no mail program") << 3;
        QTest::newRow("action failed") << 4;
    }
    void exitCodes()
    {
        QFETCH(int, code);
        StandIn s;
        // The mail command's exit code is returned unchanged.
        s.launcher.exitWith(code);
        QCOMPARE(s.handover.LevelKuldes(supportMessage()), code);
    }

    void missingCommand()
    {
        StandIn s;
        s.handover.command = s.prefix.root() + QStringLiteral("/nincs-ilyen");
        // A command that cannot be started gives -1, apart from every exit code.
        QCOMPARE(s.handover.LevelKuldes(supportMessage()), -1);
    }

    void attachmentChecks()
    {
        StandIn s;
        s.prefix.write(QStringLiteral("C:\\ADAT\\jo.txt"), "x");
        const QString locked = s.prefix.write(QStringLiteral("C:\\ADAT\\zart.txt"), "x");
        // With all permissions removed, the file exists but cannot be read.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        // An empty path means no attachment, so there is no problem.
        QVERIFY(attachmentProblem(s.fs, QString()).isEmpty());
        QVERIFY(attachmentProblem(s.fs, QStringLiteral("C:\\ADAT\\JO.TXT")).isEmpty());
        QCOMPARE(attachmentProblem(s.fs, QStringLiteral("C:\\ADAT\\nincs.txt")),
                 QStringLiteral("A melléklet nem található:\nC:\\ADAT\\nincs.txt"));
        // A folder and a drive outside the layout are refused too.
        QVERIFY(!attachmentProblem(s.fs, QStringLiteral("C:\\ADAT")).isEmpty());
        QVERIFY(!attachmentProblem(s.fs, QStringLiteral("Q:\\x.txt")).isEmpty());
        // A superuser reads the file regardless of permissions, so the last check cannot be made.
        if (QFileInfo(locked).isReadable())
            QSKIP("the file stays readable for this user (root)");
        QCOMPARE(attachmentProblem(s.fs, QStringLiteral("C:\\ADAT\\zart.txt")),
                 QStringLiteral("A melléklet nem olvasható:\nC:\\ADAT\\zart.txt"));
    }
};

QTEST_GUILESS_MAIN(TestMailHandover)
#include "tst_mailhandover.moc"
