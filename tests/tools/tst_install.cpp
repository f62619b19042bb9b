/*
 * Runs `scripts/install` as a child process with a temporary HOME and checks what it leaves: the
 * copied programs, the two menu entries with their icons, kept office files, a reinstall over a
 * running program, a swap through the installed renaming program, and an uninstallation that
 * removes what its list names. The helpers parse desktop entries and split Exec values, so the
 * tests start programs from the same Exec and Path keys a desktop menu uses.
 */
#include "tests/support/FixtureOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

// These are the files expected in the office folder after installing. Each is compared byte for
// byte with its copy in `VX_BIN_DIR`, and the uninstall list must hold more lines than there are
// names here.
const QStringList kInstalled = {u"Orvexassist.exe"_qs, u"Vaultix.exe"_qs, u"VaultixUi.so"_qs,
                                u"Zelkora.exe"_qs,     u"logo.bmp"_qs,    u"im1.bmp"_qs,
                                u"im2.bmp"_qs,         u"im3.bmp"_qs,     u"frishelp.txt"_qs};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file reads as a fixed non-empty marker rather than as empty, so comparing an
    // absent file with expected empty content still fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure, `QVERIFY` records it and returns from this helper only; the calling test goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are listed too, so a leftover dot folder such as `.wine` or `.local` makes an
    // emptiness check fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The keys of an entry's "[Desktop Entry]" group with the string escapes undone.
QMap<QString, QString> entryKeys(const QString& path)
{
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without `=` (group headers, blank lines) and comment lines are skipped. Groups are
        // not tracked, so a later key of the same name replaces an earlier one.
        if (eq < 0 || line.startsWith(QLatin1Char('#')))
            continue;
        QString value;
        for (qsizetype i = eq + 1; i < line.size(); ++i) {
            QChar c = line.at(i);
            // A backslash takes the next character: `\s`, `\n`, `\t` and `\r` become their
            // characters, and any other escaped character is kept as is. For example, `a\\sb`
            // gives `a\sb`. A lone trailing backslash stays as written.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                const QChar e = line.at(++i);
                c = e == QLatin1Char('s')   ? QChar(u' ')
                    : e == QLatin1Char('n') ? QChar(u'\n')
                    : e == QLatin1Char('t') ? QChar(u'\t')
                    : e == QLatin1Char('r') ? QChar(u'\r')
                                            : e;
            }
            value += c;
        }
        // The key is the text before the first `=`, so localized keys such as `Name[hu]` keep
        // their brackets.
        keys.insert(line.left(eq), value);
    }
    return keys;
}

// An Exec value (string escapes already undone) split into arguments as a
// desktop splits it.
QStringList execArguments(const QString& exec)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Only inside quotes does a backslash take the next character literally; outside quotes it
        // is an ordinary character.
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == QLatin1Char('"')) {
            // A quote toggles quoting and marks an argument as begun, so `""` yields one empty
            // argument.
            quoted = !quoted;
            started = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            // `started` is false after a separating space, so a run of spaces adds no empty
            // arguments.
            if (started)
                args << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        args << current;
    // Undoes the doubled percent sign after splitting, so `50%%` becomes `50%`; other `%` codes
    // stay as written.
    for (QString& a : args)
        a.replace(u"%%"_qs, u"%"_qs);
    return args;
}

} // namespace

// scripts/install as a user runs it, into a temporary prefix and home, on the
// programs of this build.
class TestInstall : public QObject
{
    Q_OBJECT

    const QString m_bin = qEnvironmentVariable("VX_BIN_DIR");
    const QString m_source = qEnvironmentVariable("VX_SOURCE_DIR");

    // `code` stays -1 when the script does not finish within two minutes or ends abnormally, so a
    // comparison with 0 or with an expected code fails.
    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };

    Run install(const QString& home, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_qs, home);
        // With these variables removed and HOME set to the temporary folder, the caller's own
        // values cannot reach the run.
        for (const char* name : {"WINEPREFIX", "XDG_DATA_HOME", "SUDO_USER"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(m_source + u"/scripts/install"_qs, QStringList{u"--bin"_qs, m_bin} + args);
        Run r;
        // Both output streams are read even after a timeout or crash, so `err` can explain a
        // failing code.
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
            r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // As the desktop's menu starts a program: the entry's command in its folder.
    static void startFromMenu(QProcess& p, const QString& entry, const QStringList& extra = {})
    {
        const QMap<QString, QString> keys = entryKeys(entry);
        QStringList args = execArguments(keys.value(u"Exec"_qs));
        QVERIFY(!args.isEmpty());
        p.setWorkingDirectory(keys.value(u"Path"_qs));
        // The first argument of Exec is the program and the rest are its arguments, with `extra`
        // appended. The Path key becomes the working directory, as a menu launch would set it.
        p.start(args.takeFirst(), args + extra);
        QVERIFY(p.waitForStarted());
    }

private Q_SLOTS:
    void installUpdateAndUninstall()
    {
        FixtureOffice office;
        QTemporaryDir tmp;
        QVERIFY(office.isValid() && tmp.isValid());
        const QString home = tmp.path() + u"/otthon mappa"_qs;
        QVERIFY(QDir().mkpath(home));
        // A prefix whose name the menu's command must quote.
        const QString prefix = tmp.path() + u"/Iroda \"elő\" $x 50% \\b"_qs;
        // The fixture's prefix is reached through a link with an awkward name, so files land in
        // the fixture while the menu command must carry a name with a quote, dollar sign, percent
        // sign and backslash.
        QVERIFY(QFile::link(office.prefix(), prefix));
        const QString folder = office.prefix() + u"/drive_c/Ruvizezadezozuva"_qs;
        const QString apps = home + u"/.local/share/applications"_qs;
        // The office's own files: its settings and news, another program's entry.
        const QByteArray officeSettings = "[Frissites]\nKiszolgalo=http://127.0.0.1:9\n";
        writeFile(folder + u"/beallitasok.ini"_qs, officeSettings);
        writeFile(folder + u"/hirek.txt"_qs, "Hírek\r\n");
        const QByteArray otherEntry = "[Desktop Entry]\nType=Application\nName=Más\nExec=mas\n";
        writeFile(apps + u"/mas.desktop"_qs, otherEntry);

        Run r = install(home, {u"--prefix"_qs, prefix});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const QString& name : kInstalled) {
            const QFileInfo fi(folder + QLatin1Char('/') + name);
            // Each program must be a regular, owner-writable file rather than a link into the
            // build folder.
            QVERIFY2(fi.isFile() && !fi.isSymLink() && fi.permissions().testFlag(QFile::WriteOwner),
                     qPrintable(name));
            QVERIFY2(readAll(fi.filePath()) == readAll(m_bin + QLatin1Char('/') + name),
                     qPrintable(name));
        }
        QCOMPARE(readAll(folder + u"/beallitasok.ini"_qs), officeSettings);
        QCOMPARE(readAll(folder + u"/munkadir.txt"_qs), QByteArray("C:\\Ruvizezadezozuva\r\n"));

        const struct
        {
            QString id, name, categories;
        } menu[] = {{u"hu.orvex.Orvexassist"_qs, u"Orvex Asszisztens"_qs, u"Office;Finance;"_qs},
                    {u"hu.orvex.Vaultix"_qs, u"Vaultix mentés"_qs, u"Utility;Archiving;"_qs}};
        for (const auto& m : menu) {
            const QString entry = apps + QLatin1Char('/') + m.id + u".desktop"_qs;
            QProcess validate;
            validate.start(u"desktop-file-validate"_qs, {entry});
            QVERIFY(validate.waitForFinished());
            const QByteArray complaints = validate.readAll();
            // `desktop-file-validate` must exit with 0 and print nothing at all, warnings
            // included.
            QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
            const QMap<QString, QString> keys = entryKeys(entry);
            QCOMPARE(keys.value(u"Name[hu]"_qs), m.name);
            QCOMPARE(keys.value(u"Categories"_qs), m.categories);
            QCOMPARE(keys.value(u"Path"_qs), folder);
            const QImage icon(home + u"/.local/share/icons/hicolor/48x48/apps/"_qs +
                              keys.value(u"Icon"_qs) + u".png"_qs);
            QCOMPARE(icon.size(), QSize(48, 48));
            // The picture's background is gone; the drawing, white parts too, stays.
            QCOMPARE(qAlpha(icon.pixel(0, 47)), 0);
            QCOMPARE(qAlpha(icon.pixel(24, 24)), 255);
        }
        const QString vaultixEntry = apps + u"/hu.orvex.Vaultix.desktop"_qs;

        // Started from the menu, the backup tool finds the office through the prefix.
        QProcess analysis;
        // The entry's Exec and Path are used, with analysis arguments for the sibling LEDRAWIN and
        // target `D:\MENTES` added, and the log must contain both expected lines.
        startFromMenu(
            analysis, vaultixEntry,
            {u"--analyze"_qs, u"--siblings"_qs, u"LEDRAWIN"_qs, u"--target"_qs, u"D:\\MENTES"_qs});
        QVERIFY(analysis.waitForFinished(60000));
        const QString log = QString::fromUtf8(analysis.readAllStandardOutput());
        QVERIFY2(analysis.exitCode() == 0, analysis.readAllStandardError().constData());
        QVERIFY2(log.contains(u"LEDRAWIN elemzése"_qs) && log.contains(u"év OK"_qs),
                 qPrintable(log));

        // Installed again while the backup tool runs, after the office has named
        // its work folder: the programs are renewed, the settings stay.
        QProcess running;
        startFromMenu(running, vaultixEntry);
        // Both files change after the first install. `munkadir.txt` must survive the reinstall,
        // while `frishelp.txt` must come back equal to the build's copy.
        writeFile(folder + u"/munkadir.txt"_qs, "D:\\ORVEX\r\n");
        writeFile(folder + u"/frishelp.txt"_qs, "régi súgó\r\n");
        // The pause lets the program come up, and the state check confirms that the reinstall
        // meets it running.
        QTest::qWait(300);
        QCOMPARE(running.state(), QProcess::Running);
        r = install(home, {u"--prefix"_qs, prefix});
        // The program is killed only after install has returned, so the files were renewed while
        // it ran.
        running.kill();
        running.waitForFinished();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(readAll(folder + u"/munkadir.txt"_qs), QByteArray("D:\\ORVEX\r\n"));
        QCOMPARE(readAll(folder + u"/beallitasok.ini"_qs), officeSettings);
        QCOMPARE(readAll(folder + u"/frishelp.txt"_qs), readAll(m_bin + u"/frishelp.txt"_qs));
        QVERIFY(readAll(folder + u"/Vaultix.exe"_qs) == readAll(m_bin + u"/Vaultix.exe"_qs));

        // A self-update swaps the installed program through the installed
        // renaming program; the next start from the menu runs the new one.
        const QByteArray newProgram = "#!/bin/sh\necho uj > indult.txt\n";
        // The new program is a shell script that writes `uj` into its working directory, so
        // `indult.txt` shows that it ran and where.
        writeFile(folder + u"/Vaultix.ex"_qs, newProgram);
        QProcess renamer;
        renamer.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ZELKORA_UZENETEK"_qs, tmp.path() + u"/zelkora.txt"_qs);
        // `ZELKORA_UZENETEK` names the file whose text is shown if the renamer fails.
        // `ZELKORA_VARJ_PID` is removed so that no value from the caller's environment reaches the
        // renamer.
        env.remove(u"ZELKORA_VARJ_PID"_qs);
        renamer.setProcessEnvironment(env);
        renamer.start(folder + u"/Zelkora.exe"_qs,
                      {u"Vaultix.ex"_qs, u"Vaultix.exe"_qs, u"vissza"_qs, u"Vaultix.exe"_qs});
        QVERIFY(renamer.waitForFinished(30000));
        QVERIFY2(renamer.exitCode() == 0, readAll(tmp.path() + u"/zelkora.txt"_qs).constData());
        QCOMPARE(readAll(folder + u"/Vaultix.exe"_qs), newProgram);
        const QString started = folder + u"/indult.txt"_qs;
        // The test never starts the new program itself here, so `indult.txt` appearing means the
        // swap also started it.
        QTRY_VERIFY(QFile::exists(started));
        // Removed so that the file written by the next start proves the menu entry ran the new
        // program.
        QVERIFY(QFile::remove(started));
        QProcess next;
        startFromMenu(next, vaultixEntry);
        QVERIFY(next.waitForFinished());
        QCOMPARE(readAll(started), QByteArray("uj\n"));

        // Uninstalled: nothing it put in place is left but the settings the
        // office changed; the office's files and what the update kept stay.
        const QStringList listed =
            QString::fromUtf8(readAll(folder + u"/.telepites.lst"_qs)).split(QLatin1Char('\n'));
        QVERIFY(listed.size() > kInstalled.size());
        r = install(home, {u"--prefix"_qs, prefix, u"--uninstall"_qs});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const QString& line : listed) {
            const QStringList f = line.split(QLatin1Char('\t'));
            // Lines of kind `folder` or `settings` are exempt, since the office folder and changed
            // settings are expected to remain.
            if (f.size() == 3 && f.at(0) != u"folder"_qs && f.at(0) != u"settings"_qs)
                QVERIFY2(!QFileInfo::exists(f.at(2)), qPrintable(f.at(2)));
        }
        QVERIFY(!QFileInfo::exists(folder + u"/.telepites.lst"_qs));
        QVERIFY(!QFileInfo::exists(home + u"/.local/share/icons"_qs));
        QCOMPARE(readAll(folder + u"/munkadir.txt"_qs), QByteArray("D:\\ORVEX\r\n"));
        // The uninstaller's output must name `munkadir.txt`, the changed file it leaves in place.
        QVERIFY(r.out.contains(u"munkadir.txt"_qs));
        QCOMPARE(readAll(folder + u"/beallitasok.ini"_qs), officeSettings);
        QCOMPARE(readAll(folder + u"/hirek.txt"_qs), QByteArray("Hírek\r\n"));
        QVERIFY(QFileInfo::exists(folder + u"/Vaultix.ex_"_qs));
        QStringList menuLeft = entriesOf(apps);
        menuLeft.removeAll(u"mimeinfo.cache"_qs); // the desktop's own index of the folder
        QCOMPARE(menuLeft, QStringList{u"mas.desktop"_qs});
        QCOMPARE(readAll(apps + u"/mas.desktop"_qs), otherEntry);
    }

    // With no prefix yet (the default ~/.wine), the installation makes drive C:
    // as Wine lays it out and the uninstallation takes everything away again.
    void freshPrefixLeavesNothingBehind()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString home = tmp.path() + u"/otthon mappa"_qs;
        QVERIFY(QDir().mkpath(home));
        Run r = install(home, {});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Without `--prefix`, the prefix is `.wine` under the temporary HOME, and its
        // `dosdevices/c:` must resolve to its `drive_c`.
        const QString prefix = home + u"/.wine"_qs;
        QCOMPARE(QFileInfo(prefix + u"/dosdevices/c:"_qs).symLinkTarget(),
                 QFileInfo(prefix + u"/drive_c"_qs).canonicalFilePath());
        const QString folder = prefix + u"/drive_c/Ruvizezadezozuva"_qs;
        // A fresh folder gets the default settings file from the source tree, byte for byte.
        QCOMPARE(readAll(folder + u"/beallitasok.ini"_qs),
                 readAll(m_source + u"/install/beallitasok.ini"_qs));
        const QMap<QString, QString> keys =
            entryKeys(home + u"/.local/share/applications/hu.orvex.Orvexassist.desktop"_qs);
        // The menu command must split into `env`, the `WINEPREFIX` assignment and the program's
        // full path.
        QCOMPARE(
            execArguments(keys.value(u"Exec"_qs)),
            QStringList({u"env"_qs, u"WINEPREFIX="_qs + prefix, folder + u"/Orvexassist.exe"_qs}));

        r = install(home, {u"--uninstall"_qs});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The home must be empty afterwards, hidden entries included, so `.wine` and `.local` are
        // gone too.
        QCOMPARE(entriesOf(home), QStringList());
    }

    void refusesAFolderItCannotUse_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("code");
        // A relative folder or a drive root must fail with code 2, and a drive the prefix does not
        // map must fail with code 1. Each failing run must also write to stderr.
        QTest::newRow("relative") << u"Ruvizezadezozuva"_qs << 2;
        QTest::newRow("the drive's root") << u"C:\\"_qs << 2;
        QTest::newRow("a drive the prefix does not map") << u"Q:\\Ruvizezadezozuva"_qs << 1;
    }
    void refusesAFolderItCannotUse()
    {
        QFETCH(QString, folder);
        QFETCH(int, code);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const Run r = install(home.path(), {u"--folder"_qs, folder});
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.isEmpty());
        // The prefix made for it is taken away again.
        QCOMPARE(entriesOf(home.path()), QStringList());
    }
};

// Only a QCoreApplication is created, and no window is shown by these tests.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
