#include "backup/engine/Offsite.h"
#include "backup/engine/Restic.h"
#include "common/Config.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using namespace vx::backup;
using restic::Problem;

// What restic 0.14 says, read without running it: the reasons, the masked
// address, the settings.
class TestRestic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Standard error as restic 0.14 writes it (taken from the real program).
    void problems_data()
    {
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Problem>("problem");
        QTest::newRow("rendben") << QString() << 0 << Problem::None;
        QTest::newRow("hibás jelszó") << u"Fatal: wrong password or no key found\n"_qs << 1
                                      << Problem::WrongPassword;
        QTest::newRow("nincs tároló helyben")
            << u"Fatal: unable to open config file: stat /tmp/x/config: no such file or directory\n"
               "Is there a repository at the following location?\n/tmp/x\n"_qs
            << 1 << Problem::NoRepository;
        QTest::newRow("nincs tároló a REST-kiszolgálón")
            << u"Fatal: unable to open config file: <config/> does not exist\n"
               "Is there a repository at the following location?\nrest:http://127.0.0.1:18123/\n"_qs
            << 1 << Problem::NoRepository;
        // The same "unable to open config file", but the server is the cause.
        QTest::newRow("kiszolgáló nem fogad")
            << u"Fatal: unable to open config file: client.Head: Head \"http://u:***@127.0.0.1:9/config\": "
               "dial tcp 127.0.0.1:9: connect: connection refused\nIs there a repository at the "
               "following location?\nrest:http://u:***@127.0.0.1:9/\n"_qs
            << 1 << Problem::Unreachable;
        QTest::newRow("ismeretlen gépnév")
            << u"Fatal: unable to open config file: client.Head: Head \"http://nosuchhost.invalid:8000/config\": "
               "dial tcp: lookup nosuchhost.invalid on 10.0.0.53:53: no such host\n"_qs
            << 1 << Problem::Unreachable;
        QTest::newRow("ssh nem kapcsolódik")
            << u"subprocess ssh: ssh: connect to host 127.0.0.1 port 22: Connection refused\n"
               "Fatal: unable to open repository at sftp:nobody@127.0.0.1:/x: unable to start the "
               "sftp session, error: EOF\n"_qs
            << 1 << Problem::Unreachable;
        QTest::newRow("ssh kulcs ismeretlen")
            << u"subprocess ssh: Host key verification failed.\nFatal: unable to open repository at "
               "sftp:iroda@host:/x: unable to start the sftp session, error: EOF\n"_qs
            << 1 << Problem::HostKey;
        QTest::newRow("REST belépés elutasítva")
            << u"Fatal: unable to open config file: unexpected HTTP response (401): 401 Unauthorized\n"
               "Is there a repository at the following location?\n"_qs
            << 1 << Problem::AccessDenied;
        QTest::newRow("zárolva")
            << u"unable to create lock in backend: repository is already locked by PID 16337 on vm by "
               "root (UID 0, GID 0)\nlock was created at 2026-12-13 19:49:03 (2.58s ago)\nstorage ID "
               "5b40adee\nthe `unlock` command can be used to remove stale locks\n"_qs
            << 1 << Problem::Locked;
        QTest::newRow("kizárólag zárolva")
            << u"unable to create lock in backend: repository is already locked exclusively by PID 7 "
               "on irodagep by iroda (UID 1000, GID 1000)\n"_qs
            << 1 << Problem::Locked;
        QTest::newRow("már létezik") << u"Fatal: create repository at /tmp/r failed: config file already exists\n"_qs
                                     << 1 << Problem::AlreadyExists;
        QTest::newRow("nincs jelszófájl") << u"Resolving password failed: Fatal: /nonexist does not exist\n"_qs
                                          << 1 << Problem::PasswordFile;
        QTest::newRow("üres jelszó") << u"Fatal: an empty password is not a password\n"_qs << 1
                                     << Problem::EmptyPassword;
        QTest::newRow("olvashatatlan forrás")
            << u"{\"message_type\":\"error\",\"error\":{},\"during\":\"archival\",\"item\":\"/LEDRAWIN/x\"}\n"_qs
            << 3 << Problem::SourceUnreadable;
        QTest::newRow("egyéb") << u"Fatal: something else went wrong\n"_qs << 1 << Problem::Other;
    }
    void problems()
    {
        QFETCH(QString, errorText);
        QFETCH(int, exitCode);
        QFETCH(Problem, problem);
        QCOMPARE(restic::classify(errorText, exitCode), problem);
    }

    void lockHolderAndLastLine()
    {
        QCOMPARE(restic::lockHolder(u"repository is already locked by PID 16337 on vm by root"_qs),
                 u"PID 16337, gép: vm"_qs);
        QCOMPARE(restic::lockHolder(u"is already locked exclusively by PID 7 on irodagep by x"_qs),
                 u"PID 7, gép: irodagep"_qs);
        QCOMPARE(restic::lockHolder(u"wrong password"_qs), QString());
        QCOMPARE(restic::lastErrorLine(u"using cache\nFatal: it broke\n\n"_qs), u"Fatal: it broke"_qs);
    }

    // Only the password part of an address is hidden.
    void masked_data()
    {
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("shown");
        QTest::newRow("REST jelszóval") << u"rest:https://iroda:titok@backup.example:8000/iroda/"_qs
                                        << u"rest:https://iroda:***@backup.example:8000/iroda/"_qs;
        QTest::newRow("@ a jelszóban") << u"rest:http://iroda:a@b,c;d@127.0.0.1:8000/"_qs
                                       << u"rest:http://iroda:***@127.0.0.1:8000/"_qs;
        QTest::newRow("felhasználó jelszó nélkül") << u"rest:http://iroda@host/"_qs << u"rest:http://iroda@host/"_qs;
        QTest::newRow("@ az útvonalban") << u"rest:http://host/a:b@c"_qs << u"rest:http://host/a:b@c"_qs;
        QTest::newRow("S3") << u"s3:https://s3.example/bucket"_qs << u"s3:https://s3.example/bucket"_qs;
        QTest::newRow("SFTP") << u"sftp:iroda@host:/srv/restic"_qs << u"sftp:iroda@host:/srv/restic"_qs;
        QTest::newRow("meghajtó") << u"E:\\TAVOLI"_qs << u"E:\\TAVOLI"_qs;
    }
    void masked()
    {
        QFETCH(QString, repository);
        QFETCH(QString, shown);
        QCOMPARE(Offsite::masked(repository), shown);
    }

    // "[Tavoli]" keeps what is written: backslashes, commas, semicolons; a
    // semicolon after a blank starts a comment, as elsewhere in the file.
    void settingsAreLiteral()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"beallitasok.ini"_qs);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF[Megorzes]\r\nNapi=7\r\n"
                "[tavoli]   ; the off-site copy\r\n"
                "; Tarolo=E:\\REGI\r\n"
                "Tarolo = rest:http://iroda:a,b;c@127.0.0.1:8000/\r\n"
                "JelszoFajl=C:\\Ruvizezadezozuva\\restic.jelszo\r\n"
                "Program=C:\\Program Files\\restic\\restic.exe   ; a program\r\n"
                "Iroda=Kovács, Társa és Fia\r\n"
                "[Mentes]\r\nTarolo=mas\r\n");
        f.close();
        const Config c = Config::load(ini);
        QCOMPARE(c.offsiteRepository, u"rest:http://iroda:a,b;c@127.0.0.1:8000/"_qs);
        QCOMPARE(c.offsitePasswordFile, u"C:\\Ruvizezadezozuva\\restic.jelszo"_qs);
        QCOMPARE(c.offsiteProgram, u"C:\\Program Files\\restic\\restic.exe"_qs);
        QCOMPARE(c.offsiteOffice, u"Kovács, Társa és Fia"_qs);
        QCOMPARE(c.keepDaily, u"7"_qs);
        QCOMPARE(Config::load(dir.filePath(u"nincs.ini"_qs)).offsiteProgram, u"restic"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRestic)
#include "tst_restic.moc"
