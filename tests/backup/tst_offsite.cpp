#include "backup/engine/BackupEngine.h"
#include "backup/engine/Offsite.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/LastRun.h"
#include "common/RecordFile.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <filesystem>

#ifdef Q_OS_LINUX
#include <csignal>
#include <unistd.h>
#endif

using namespace vx;
using namespace vx::backup;
using restic::Problem;

namespace {

const QString kOffice = QStringLiteral("Teszt Iroda");

class Ui : public OffsiteUi
{
public:
    QStringList lines;
    int progressCalls = 0;
    std::function<void(const OffsiteProgress&)> onProgress;
    void line(const QString& text) override { lines << text; }
    void progress(const OffsiteProgress& p) override
    {
        ++progressCalls;
        if (onProgress)
            onProgress(p);
    }
    void idle() override {}
};

QByteArray randomBytes(qsizetype n, quint32 seed = 1)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    gen.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// Every file under a host folder with its contents, by relative path.
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return out;
}

#ifdef Q_OS_LINUX
// The restic processes this test has started, through its QProcess children.
QList<pid_t> resticChildren()
{
    QList<pid_t> out;
    const QString me = QString::number(getpid());
    for (const QString& pid : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/"_qs + pid + u"/stat"_qs);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString s = QString::fromLatin1(stat.readAll());
        const qsizetype close = s.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = s.mid(close + 2).split(QLatin1Char(' '));
        if (s.contains(u"(restic)"_qs) && rest.value(1) == me)
            out << pid.toInt();
    }
    return out;
}
#endif

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

// The off-site copy against the real restic: a repository on a drive of a
// temporary prefix for most cases, one served over REST on loopback by rclone.
// One repository for the class: every restic command derives its key anew.
class TestOffsite : public QObject
{
    Q_OBJECT

    test::TempPrefix m_prefix;
    FileSystem m_fs{m_prefix.driveMap()};
    QString m_programFolder;
    QMap<QString, QByteArray> m_ours; // the target's files a push takes

    Config config(const QString& repository = u"D:\\TAVOLI"_qs) const
    {
        Config c;
        c.offsiteRepository = repository;
        c.offsitePasswordFile = u"restic.jelszo"_qs;
        c.offsiteOffice = kOffice;
        return c;
    }

    // restic itself, on the test's repository, for what Vaultix never does.
    QProcess* restic(const QStringList& args, const QString& workFolder = {})
    {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"RESTIC_REPOSITORY"_qs, m_prefix.host(u"D:\\TAVOLI"_qs));
        env.insert(u"RESTIC_PASSWORD_FILE"_qs, m_prefix.programHost() + u"/restic.jelszo"_qs);
        p->setProcessEnvironment(env);
        if (!workFolder.isEmpty())
            p->setWorkingDirectory(workFolder);
        p->start(u"restic"_qs, args);
        return p;
    }

    QStringList snapshotTimes(const QString& host)
    {
        QProcess* p = restic({u"snapshots"_qs, u"--json"_qs, u"--host"_qs, host});
        p->waitForFinished(60000);
        QStringList out;
        for (const QJsonValue& v : QJsonDocument::fromJson(p->readAllStandardOutput()).array())
            out << QDateTime::fromString(v.toObject().value(u"time"_qs).toString(), Qt::ISODateWithMs)
                       .toLocalTime()
                       .toString(u"yyyy.MM.dd HH:mm"_qs);
        out.sort();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"restic"_qs).isEmpty())
            QSKIP("restic is not installed (scripts/deps installs it)");
        qputenv("RESTIC_CACHE_DIR", QFile::encodeName(m_prefix.root() + u"/cache"_qs));
        qunsetenv("RESTIC_PASSWORD");
        qunsetenv("RESTIC_PASSWORD_COMMAND");
        qunsetenv("RESTIC_REPOSITORY");
        m_programFolder = m_fs.pathTextOf(m_prefix.programHost());
        QFile pw(m_prefix.programHost() + u"/restic.jelszo"_qs);
        QVERIFY(pw.open(QIODevice::WriteOnly));
        pw.write("hosszú és titkos jelszó\n");
        pw.close();
        QVERIFY(QDir().mkpath(m_prefix.host(u"D:\\TAVOLI"_qs)));

        // A backup's target: two siblings' folders and the checksum list,
        // beside files of the office that are not the backup's.
        const QList<QPair<QString, QByteArray>> files = {
            {u"LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs, randomBytes(2000000, 1)},
            {u"LEDRAWIN\\CEG1\\CONF2025.DTA"_qs, "konfig"},
            {u"LEDRAWIN\\Árvíz Kft\\VERZ2024.DTA"_qs, randomBytes(5000, 2)},
            {u"PayrixWIN\\CEG2\\BER2025.DTA"_qs, randomBytes(30000, 3)},
            {u"vxmanifest.xxh"_qs, "# Vaultix\n"},
        };
        for (const auto& [name, bytes] : files) {
            m_prefix.write(u"D:\\MENTES\\"_qs + name, bytes);
            m_ours.insert(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')), bytes);
        }
        m_prefix.write(u"D:\\MENTES\\idegen.txt"_qs, "nem a mentésé");
        m_prefix.write(u"D:\\MENTES\\20250101\\LEDRAWIN\\x.DTA"_qs, "régi mentés");
    }

    // A repository is created once; asked again, it is left as it is.
    void createOnce()
    {
        Ui ui;
        Offsite offsite(m_fs, config(), m_programFolder, ui);
        const OffsiteResult created = offsite.init();
        QVERIFY2(created.ok, qPrintable(created.text));
        QVERIFY(created.text.startsWith(u"Létrehoztam a távoli tárolót: D:\\TAVOLI"_qs));
        const QString configFile = m_prefix.host(u"D:\\TAVOLI\\config"_qs);
        const QByteArray before = [&] { QFile f(configFile); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(!before.isEmpty());

        const OffsiteResult again = offsite.init();
        QVERIFY(again.ok);
        QCOMPARE(again.problem, Problem::AlreadyExists);
        QVERIFY(again.text.contains(u"nem hoztam létre újra"_qs));
        QFile f(configFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        // restic's own refusal reads as the same reason.
        QProcess* p = restic({u"init"_qs});
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 1);
        QCOMPARE(restic::classify(QString::fromUtf8(p->readAllStandardError()), p->exitCode()),
                 Problem::AlreadyExists);
    }

    void pushTwiceAndRestore()
    {
        Ui ui;
        Offsite offsite(m_fs, config(), m_programFolder, ui);
        const OffsiteResult first = offsite.push(u"D:\\MENTES\\"_qs, false);
        QVERIFY2(first.ok, qPrintable(first.text));
        QCOMPARE(first.filesNew, qint64(m_ours.size()));
        QVERIFY(first.dataAdded > 2035000);
        QVERIFY(first.text.startsWith(u"Távoli másolat kész: pillanatkép "_qs + first.snapshot));
        QVERIFY(ui.progressCalls > 0);

        // Unchanged: restic reads nothing again and adds nothing.
        const OffsiteResult second = offsite.push(u"D:\\MENTES\\"_qs, false);
        QVERIFY2(second.ok, qPrintable(second.text));
        QCOMPARE(second.filesNew + second.filesChanged, qint64(0));
        QCOMPARE(second.filesUnmodified, qint64(m_ours.size()));
        QVERIFY2(second.dataAdded < first.dataAdded / 100, qPrintable(second.text));

        // The next day's dated folder, its files links to the day before's
        // (new change times), as a snapshot makes them.
        const QString day1 = m_prefix.host(u"D:\\MENTES"_qs);
        const QString day2 = m_prefix.host(u"D:\\NAPI\\20250306"_qs);
        for (auto it = m_ours.cbegin(); it != m_ours.cend(); ++it) {
            QDir().mkpath(QFileInfo(day2 + u"/"_qs + it.key()).path());
            std::error_code ec;
            std::filesystem::create_hard_link((day1 + u"/"_qs + it.key()).toStdU16String(),
                                              (day2 + u"/"_qs + it.key()).toStdU16String(), ec);
            QVERIFY2(!ec, ec.message().c_str());
        }
        const OffsiteResult dated = offsite.push(u"D:\\NAPI\\20250306\\"_qs, true);
        QVERIFY2(dated.ok, qPrintable(dated.text));
        QCOMPARE(dated.filesNew + dated.filesChanged, qint64(0));
        QVERIFY2(dated.dataAdded < first.dataAdded / 100, qPrintable(dated.text));

        // Named for this office and the siblings it holds.
        OffsiteResult failure;
        const auto list = offsite.snapshots(false, &failure);
        QVERIFY(list);
        QCOMPARE(list->size(), 3);
        QCOMPARE(list->last().host, kOffice);
        QCOMPARE(list->last().office(), kOffice);
        QStringList siblings = list->last().siblings();
        siblings.sort();
        QCOMPARE(siblings, QStringList({u"LEDRAWIN"_qs, u"PAYRIXWIN"_qs}));
        QVERIFY(list->last().tags.contains(u"vaultix"_qs));

        // The newest comes back as the target held it, and only what the
        // backup wrote there.
        const OffsiteResult back = offsite.restore({}, u"D:\\VISSZA"_qs);
        QVERIFY2(back.ok, qPrintable(back.text));
        QCOMPARE(back.snapshot, dated.snapshot);
        QCOMPARE(tree(m_prefix.host(u"D:\\VISSZA"_qs)), m_ours);
        QCOMPARE(back.files, qint64(m_ours.size()));

        // Never over anything.
        const OffsiteResult refused = offsite.restore({}, u"D:\\VISSZA"_qs);
        QVERIFY(!refused.ok);
        QVERIFY(refused.text.contains(u"nem üres"_qs));
        QCOMPARE(tree(m_prefix.host(u"D:\\VISSZA"_qs)), m_ours);

        // An older one by the start of its id; a start no id has.
        const OffsiteResult older = offsite.restore(first.snapshot.left(6), u"D:\\VISSZA2\\uj"_qs);
        QVERIFY2(older.ok, qPrintable(older.text));
        QCOMPARE(older.snapshot, first.snapshot);
        QCOMPARE(tree(m_prefix.host(u"D:\\VISSZA2\\uj"_qs)), m_ours);
        const OffsiteResult none = offsite.restore(u"00000000"_qs, u"D:\\VISSZA3"_qs);
        QVERIFY(!none.ok);
        QVERIFY(none.text.startsWith(u"Nincs ilyen Vaultix-pillanatkép"_qs));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("password"); // written into the password file; empty: none
        QTest::addColumn<QString>("program");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<QString>("says");
        QTest::newRow("hibás jelszó") << u"D:\\TAVOLI"_qs << u"rossz"_qs << u"restic"_qs
                                      << Problem::WrongPassword << u"Hibás a távoli tároló jelszava"_qs;
        QTest::newRow("elérhetetlen kiszolgáló")
            << u"rest:http://127.0.0.1:%1/"_qs.arg(freePort()) << u"x"_qs << u"restic"_qs
            << Problem::Unreachable << u"nem érhető el"_qs;
        QTest::newRow("nincs restic") << u"D:\\TAVOLI"_qs << u"x"_qs << u"/nincs/ilyen/restic"_qs
                                      << Problem::ProgramMissing << u"A restic program nem indítható"_qs;
        QTest::newRow("nincs jelszófájl") << u"D:\\TAVOLI"_qs << QString() << u"restic"_qs
                                          << Problem::PasswordFile << u"jelszófájlja nem olvasható"_qs;
        QTest::newRow("nincs még tároló") << u"D:\\URES"_qs << u"x"_qs << u"restic"_qs
                                          << Problem::NoRepository << u"--offsite-init"_qs;
    }
    void failures()
    {
        QFETCH(QString, repository);
        QFETCH(QString, password);
        QFETCH(QString, program);
        QFETCH(Problem, problem);
        QFETCH(QString, says);
        Config c = config(repository);
        c.offsiteProgram = program;
        c.offsitePasswordFile = u"masik.jelszo"_qs;
        QFile::remove(m_prefix.programHost() + u"/masik.jelszo"_qs);
        if (!password.isEmpty()) {
            QFile f(m_prefix.programHost() + u"/masik.jelszo"_qs);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(password.toUtf8());
        }
        Ui ui;
        Offsite offsite(m_fs, c, m_programFolder, ui);
        const OffsiteResult r = offsite.push(u"D:\\MENTES\\"_qs, false);
        QVERIFY(!r.ok);
        QCOMPARE(r.problem, problem);
        QVERIFY2(r.text.contains(says), qPrintable(r.text));
    }

    // "--backup --offsite" and the "--offsite-..." runs through the program,
    // with its settings file and its record of the run.
    void commandLine()
    {
        QByteArray company(248, '\0');
        record::putShortText(company, 4, 36, windowsToDosBytes(toCp1250(u"Őrség Kft"_qs)));
        record::putShortText(company, 41, 64, "CEG1");
        m_prefix.write(u"C:\\LEDRAWIN\\MUNKADIR.TXT"_qs, "D:\\ADAT\r\n");
        m_prefix.write(u"D:\\ADAT\\CEGEK.DTA"_qs, company);
        m_prefix.write(u"D:\\ADAT\\CEG1\\CONF2025.DTA"_qs, QByteArray(10, 'c'));
        m_prefix.write(u"D:\\ADAT\\CEG1\\ACNF2025.DTA"_qs, QByteArray(90, 'a'));
        const QString prog = m_prefix.programHost();
        const QString exe = prog + u"/Vaultix.exe"_qs;
        QFile::remove(exe);
        QVERIFY(QFile::copy(qEnvironmentVariable("VX_BIN_DIR") + u"/Vaultix.exe"_qs, exe));
        auto settings = [&](const QByteArray& password) {
            QFile f(prog + u"/beallitasok.ini"_qs);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Tavoli]\r\nTarolo=D:\\TAVOLI\r\nJelszoFajl=" + password
                    + "\r\nIroda=Teszt Iroda\r\n");
        };
        struct Run
        {
            int code = -1;
            QString out;
            QString err;
        };
        auto run = [&](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"WINEPREFIX"_qs, m_prefix.root());
            env.remove(u"DISPLAY"_qs);
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(prog);
            p.start(exe, args);
            Run r;
            if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
                r.code = p.exitCode();
            r.out = QString::fromUtf8(p.readAllStandardOutput());
            r.err = QString::fromUtf8(p.readAllStandardError());
            return r;
        };
        auto record = [&] {
            QFile f(prog + u"/vxutolso.txt"_qs);
            return f.open(QIODevice::ReadOnly) ? LastRun::parse(f.readAll()) : std::nullopt;
        };
        const QStringList backup = {u"--backup"_qs, u"--target"_qs, u"D:\\CLI"_qs, u"--from-year"_qs,
                                    u"2025"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs, u"--offsite"_qs};

        settings("restic.jelszo");
        const Run pushed = run(backup);
        QVERIFY2(pushed.code == 0, qPrintable(pushed.err));
        QVERIFY(pushed.out.contains(u"A mentés befejeződött\nTávoli másolat: D:\\TAVOLI\n"
                                    "Távoli másolat kész: pillanatkép "_qs));
        const auto good = record();
        QVERIFY(good && good->ok);
        QCOMPARE(good->offsite, LastRun::Offsite::Ok);
        QCOMPARE(good->offsiteSnapshot.size(), 8);
        QCOMPARE(good->lastOffsite, good->when);

        // A push that fails leaves the backup standing but fails the run.
        QFile rossz(prog + u"/rossz.jelszo"_qs);
        QVERIFY(rossz.open(QIODevice::WriteOnly));
        rossz.write("rossz\n");
        rossz.close();
        settings("rossz.jelszo");
        QFile::remove(m_prefix.host(u"D:\\CLI\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs));
        const Run failed = run(backup);
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.contains(u"Hibás a távoli tároló jelszava"_qs), qPrintable(failed.err));
        QCOMPARE(m_prefix.read(u"D:\\CLI\\LEDRAWIN\\CEG1\\ACNF2025.DTA"_qs), QByteArray(90, 'a'));
        const auto bad = record();
        QVERIFY(bad && !bad->ok);
        QVERIFY(bad->error.startsWith(u"Távoli másolat: Hibás a távoli tároló jelszava"_qs));
        QCOMPARE(bad->lastBackup, bad->when);
        QVERIFY(bad->lastBackupError.isEmpty());
        QCOMPARE(bad->offsite, LastRun::Offsite::Failed);
        QCOMPARE(bad->lastOffsite, good->lastOffsite);
        QVERIFY(bad->lastOffsiteError.startsWith(u"Hibás a távoli tároló jelszava"_qs));

        settings("restic.jelszo");
        const Run notEmpty = run({u"--offsite-restore"_qs, u"--to"_qs, u"D:\\CLI"_qs});
        QCOMPARE(notEmpty.code, 1);
        QVERIFY2(notEmpty.err.contains(u"nem üres"_qs), qPrintable(notEmpty.err));
        const Run listed = run({u"--offsite-list"_qs});
        QCOMPARE(listed.code, 0);
        QVERIFY(listed.out.contains(good->offsiteSnapshot + u"  "_qs));

        const QList<QStringList> usage = {
            {u"--analyze"_qs, u"--offsite"_qs},
            {u"--offsite-restore"_qs},
            {u"--offsite-restore"_qs, u"-v"_qs, u"--to"_qs, u"D:\\X"_qs},
            {u"--offsite-restore"_qs, u"--to"_qs, u"VISSZA"_qs},
            {u"--offsite-check"_qs, u"--target"_qs, u"D:\\X"_qs},
            {u"--backup"_qs, u"--to"_qs, u"D:\\X"_qs},
        };
        for (const QStringList& args : usage)
            QVERIFY2(run(args).code == 2, qPrintable(args.join(u' ')));
    }

    // The push follows the backup while the target is still held: no other
    // run can change the folder meanwhile.
    void pushHoldsTheTarget()
    {
        struct HoldingUi : test::RecordingUi
        {
            FileSystem* fs = nullptr;
            int tries = 0;
            int busy = 0;
            void setFoCsik(int p, int m) override
            {
                RecordingUi::setFoCsik(p, m);
                if (m != 1000 || tries++ > 0)
                    return; // the push's bar, once
                hostio::FolderLock other;
                bool held = false;
                if (!fs->lockFolder(u"D:\\MOTOR\\"_qs, other, &held) && held)
                    ++busy;
            }
        };
        m_prefix.write(u"C:\\LEDRAWIN\\MUNKADIR.TXT"_qs, "D:\\ADAT\r\n");
        QByteArray company(248, '\0');
        record::putShortText(company, 4, 36, "Motor Kft");
        record::putShortText(company, 41, 64, "MOTOR");
        m_prefix.write(u"D:\\ADAT\\CEGEK.DTA"_qs, company);
        m_prefix.write(u"D:\\ADAT\\MOTOR\\CONF2025.DTA"_qs, QByteArray(10, 'c'));
        HoldingUi ui;
        ui.fs = &m_fs;
        BackupEngine engine(m_fs, ui, config());
        engine.values.ProgramFolder = m_programFolder;
        test::change(engine, [&](backup::RunSettings& s) {
            s.startYear = 2025;
            s.target = u"D:\\MOTOR\\"_qs;
            s.ticked[int(Row::LedraWin)] = true;
            s.offsite = true;
        });
        QCOMPARE(engine.MentesGombClick(), BackupEngine::BackupResult::Done);
        QVERIFY(engine.offsiteOutcome() && engine.offsiteOutcome()->ok);
        QCOMPARE(ui.busy, 1);
        QVERIFY(ui.log.contains(engine.offsiteOutcome()->text));
        hostio::FolderLock after;
        bool held = false;
        QVERIFY(m_fs.lockFolder(u"D:\\MOTOR\\"_qs, after, &held));
    }

    // A push killed halfway leaves the repository whole and a lock behind;
    // the next runs remove the dead run's lock and complete.
    void killedPush()
    {
#ifndef Q_OS_LINUX
        QSKIP("restic is killed through /proc and a POSIX signal");
#else
        for (int i = 0; i < 6; ++i)
            m_prefix.write(u"D:\\NAGY\\LEDRAWIN\\CEG1\\F%1.DTA"_qs.arg(i), randomBytes(16 << 20, 10 + quint32(i)));
        qputenv("RESTIC_PROGRESS_FPS", "20");
        Ui ui;
        bool killed = false;
        ui.onProgress = [&](const OffsiteProgress& p) {
            if (killed || p.bytesDone == 0 || p.fraction > 0.9)
                return;
            for (pid_t pid : resticChildren())
                killed = ::kill(pid, SIGKILL) == 0 || killed;
        };
        Offsite offsite(m_fs, config(), m_programFolder, ui);
        const OffsiteResult r = offsite.push(u"D:\\NAGY\\"_qs, false);
        qunsetenv("RESTIC_PROGRESS_FPS");
        QVERIFY2(killed, "restic ended before it could be killed");
        QVERIFY(!r.ok);
        QCOMPARE(r.problem, Problem::Interrupted);
        QVERIFY(!QDir(m_prefix.host(u"D:\\TAVOLI\\locks"_qs)).isEmpty(QDir::Files));

        // check takes the repository for itself: the dead run's lock goes.
        ui.onProgress = {};
        ui.lines.clear();
        const OffsiteResult checked = offsite.check();
        QVERIFY2(checked.ok, qPrintable(checked.text));
        QVERIFY(ui.lines.join(u"\n"_qs).contains(u"zárolva"_qs));
        const OffsiteResult again = offsite.push(u"D:\\NAGY\\"_qs, false);
        QVERIFY2(again.ok, qPrintable(again.text));
        QCOMPARE(again.filesNew + again.filesChanged + again.filesUnmodified, qint64(6));
#endif
    }

    // A live run's lock stays; the message names who holds it.
    void liveLock()
    {
        QProcess* other = restic({u"backup"_qs, u"--stdin"_qs, u"--stdin-filename"_qs, u"masik.txt"_qs,
                                  u"--host"_qs, u"masik"_qs});
        QVERIFY(other->waitForStarted());
        // Whatever fails below, the other run ends and its lock goes with it.
        const auto finish = qScopeGuard([other] {
            other->closeWriteChannel();
            other->waitForFinished(60000);
        });
        // Its lock, once restic has renamed it into place.
        const QDir locks(m_prefix.host(u"D:\\TAVOLI\\locks"_qs));
        const auto lockNames = [&] {
            static const QRegularExpression id(u"^[0-9a-f]{64}$"_qs);
            return locks.entryList(QDir::Files).filter(id);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!lockNames().isEmpty(), 30000);
        const QStringList held = lockNames();

        Ui ui;
        Offsite offsite(m_fs, config(), m_programFolder, ui);
        const OffsiteResult r = offsite.check();
        QVERIFY(!r.ok);
        QCOMPARE(r.problem, Problem::Locked);
        QVERIFY2(r.text.contains(u"PID %1"_qs.arg(other->processId())), qPrintable(r.text));
        QCOMPARE(lockNames(), held);

        other->write("a másik futás adatai");
        other->closeWriteChannel();
        QVERIFY(other->waitForFinished(60000));
        QCOMPARE(other->exitCode(), 0);
        QVERIFY(offsite.check().ok);
    }

    // "[Megorzes]" on the repository, as restic's keep rules read it: only
    // this office's snapshots ever go.
    void retention_data()
    {
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<QStringList>("kept");
        const QStringList all = {u"2024.11.03 12:00"_qs, u"2024.12.01 12:00"_qs, u"2024.12.29 12:00"_qs,
                                 u"2025.01.05 12:00"_qs, u"2025.01.12 12:00"_qs, u"2025.01.13 12:00"_qs,
                                 u"2025.01.14 12:00"_qs, u"2025.01.15 09:00"_qs, u"2025.01.15 18:00"_qs};
        QTest::newRow("nincs szabály") << 0 << 0 << 0 << all;
        QTest::newRow("napi 2") << 2 << 0 << 0
                                << QStringList{u"2025.01.14 12:00"_qs, u"2025.01.15 18:00"_qs};
        QTest::newRow("heti 2") << 0 << 2 << 0
                                << QStringList{u"2025.01.12 12:00"_qs, u"2025.01.15 18:00"_qs};
        QTest::newRow("havi 2") << 0 << 0 << 2
                                << QStringList{u"2024.12.29 12:00"_qs, u"2025.01.15 18:00"_qs};
        QTest::newRow("napi 1, heti 2, havi 3")
            << 1 << 2 << 3
            << QStringList{u"2024.11.03 12:00"_qs, u"2024.12.29 12:00"_qs, u"2025.01.12 12:00"_qs,
                           u"2025.01.15 18:00"_qs};
    }
    void retention()
    {
        QFETCH(int, daily);
        QFETCH(int, weekly);
        QFETCH(int, monthly);
        QFETCH(QStringList, kept);
        const QString office = u"Megorzes Iroda"_qs;
        const QString source = m_prefix.host(u"D:\\MENTES"_qs);
        if (snapshotTimes(office).isEmpty()) {
            // Snapshots of other days, made by restic as a push would make
            // them; and two of the same host that are not ours.
            const QStringList times = {u"2024-11-03 12:00:00"_qs, u"2024-12-01 12:00:00"_qs,
                                       u"2024-12-29 12:00:00"_qs, u"2025-01-05 12:00:00"_qs,
                                       u"2025-01-12 12:00:00"_qs, u"2025-01-13 12:00:00"_qs,
                                       u"2025-01-14 12:00:00"_qs, u"2025-01-15 09:00:00"_qs,
                                       u"2025-01-15 18:00:00"_qs};
            for (const QString& t : times) {
                QProcess* p = restic({u"backup"_qs, u"-q"_qs, u"--host"_qs, office, u"--tag"_qs,
                                      u"vaultix,iroda="_qs + office, u"--time"_qs, t, u"LEDRAWIN"_qs},
                                     source);
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
            }
            for (const QString& tag : {u"vaultix"_qs, u"kezi"_qs}) {
                QProcess* p = restic({u"backup"_qs, u"-q"_qs, u"--host"_qs, office, u"--tag"_qs, tag,
                                      u"--time"_qs, u"2020-01-01 12:00:00"_qs, u"LEDRAWIN"_qs},
                                     source);
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
            }
        }
        const QStringList before = snapshotTimes(office);
        QCOMPARE(before.size(), 11);

        Config c = config();
        c.offsiteOffice = office;
        Ui ui;
        Offsite offsite(m_fs, c, m_programFolder, ui);
        const retention::Policy policy{daily, weekly, monthly};
        const OffsiteResult dry = offsite.applyRetention(policy, true);
        QVERIFY2(dry.ok, qPrintable(dry.text));
        QStringList going;
        static const QRegularExpression when(u"^Törlendő pillanatkép: \\S+ \\((.*)\\)$"_qs);
        for (const QString& l : std::as_const(ui.lines))
            if (const auto m = when.match(l); m.hasMatch())
                going << m.captured(1);
        QStringList expectedGoing = before.mid(2); // the two of 2020 are not ours
        for (const QString& k : kept)
            expectedGoing.removeOne(k);
        going.sort();
        if (policy.empty())
            expectedGoing.clear();
        QCOMPARE(going, expectedGoing);

        // The last row for real: what it keeps, the others' snapshots, and a
        // repository that still checks.
        if (QByteArray(QTest::currentDataTag()) == "napi 1, heti 2, havi 3") {
            QCOMPARE(snapshotTimes(office), before);
            const OffsiteResult real = offsite.applyRetention(policy, false);
            QVERIFY2(real.ok, qPrintable(real.text));
            QCOMPARE(real.removed, int(expectedGoing.size()));
            QCOMPARE(snapshotTimes(office), QStringList({u"2020.01.01 12:00"_qs, u"2020.01.01 12:00"_qs}) + kept);
            QVERIFY(offsite.check().ok);
        }
    }

    // A REST server on loopback; its password never shows.
    void restServer()
    {
        if (QStandardPaths::findExecutable(u"rclone"_qs).isEmpty())
            QSKIP("rclone is not installed (scripts/deps installs it)");
        const quint16 port = freePort();
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(u"rclone"_qs, {u"serve"_qs, u"restic"_qs, u"--addr"_qs, u"127.0.0.1:%1"_qs.arg(port),
                                    u"--user"_qs, u"iroda"_qs, u"--pass"_qs, u"Nagy;Titok,42"_qs,
                                    m_prefix.host(u"D:\\REST"_qs)});
        QVERIFY(server.waitForStarted());
        const auto listening = [port] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            return s.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);

        const QString repository = u"rest:http://iroda:Nagy;Titok,42@127.0.0.1:%1/"_qs.arg(port);
        Ui ui;
        Offsite offsite(m_fs, config(repository), m_programFolder, ui);
        QCOMPARE(offsite.repositoryText(), u"rest:http://iroda:***@127.0.0.1:%1/"_qs.arg(port));
        const OffsiteResult created = offsite.init();
        QVERIFY2(created.ok, qPrintable(created.text));
        const OffsiteResult pushed = offsite.push(u"D:\\MENTES\\"_qs, false);
        QVERIFY2(pushed.ok, qPrintable(pushed.text));
        const OffsiteResult back = offsite.restore({}, u"D:\\RESTVISSZA"_qs);
        QVERIFY2(back.ok, qPrintable(back.text));
        QCOMPARE(tree(m_prefix.host(u"D:\\RESTVISSZA"_qs)), m_ours);

        server.terminate();
        QVERIFY(server.waitForFinished(20000));
        const OffsiteResult down = offsite.push(u"D:\\MENTES\\"_qs, false);
        QCOMPARE(down.problem, Problem::Unreachable);
        for (const QString& text : ui.lines + QStringList{created.text, pushed.text, back.text, down.text})
            QVERIFY2(!text.contains(u"Titok"_qs), qPrintable(text));
        QVERIFY(down.text.contains(u"iroda:***@"_qs));
    }
};

QTEST_GUILESS_MAIN(TestOffsite)
#include "tst_offsite.moc"
