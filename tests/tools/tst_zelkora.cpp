/*
 * Runs Zelkora.exe from the folder that VX_BIN_DIR names, in a freshly emptied temporary folder
 * for each data row. It checks which program and module files the run leaves, the exit code and
 * messages it gives, and which program it starts afterwards. Each row adds module pairs to the
 * same four fixed arguments and says how the folder is prepared first.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The stand-in renaming program, run as the programs run it: in the program's
// folder, with the program's files named relative to it.
class TestZelkora : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Writes a file in the test folder. Passing program adds the owner execute bit, so the shell
    // script can be started.
    void write(const QString& name, const QByteArray& bytes, bool program = false)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        if (program)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // An absent or unreadable file reads as the literal <nincs>, so one comparison can tell a
    // missing file from any content.
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
    }

private Q_SLOTS:
    void swaps_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<QString>("message");
        // The pair added to the arguments: the new module's name, then the place it replaces.
        const QStringList module{QStringLiteral("VaultixUi.so.uj"), QStringLiteral("VaultixUi.so")};
        QTest::newRow("program alone, the four-argument form")
            << QStringList() << "" << 0 << true << "";
        QTest::newRow("program and module") << module << "" << 0 << true << "";
        QTest::newRow("module missing: nothing swapped")
            << module << "no new module" << 1 << false << "Nem található az új programfájl";
        QTest::newRow("module cannot take its place: the program is put back")
            << module << "module place is a folder" << 1 << false
            << "Az új program nem kerülhetett";
        // Vaultix.exe appears both as a fixed place and as the place of an extra pair. This must
        // fail with exit 1 and nothing swapped.
        QTest::newRow("one place twice")
            << QStringList{QStringLiteral("VaultixUi.so.uj"), QStringLiteral("Vaultix.exe")} << ""
            << 1 << false << "kétszer szerepel";
        // An odd number of extra names ends with exit 2, and no program is started afterwards.
        QTest::newRow("a pair cut short")
            << QStringList{QStringLiteral("VaultixUi.so.uj")} << "" << 2 << false << "Használat";
    }
    void swaps()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, prepare);
        QFETCH(int, exitCode);
        QFETCH(bool, swapped);
        QFETCH(QString, message);
        QVERIFY(m_dir.isValid());
        const QByteArray oldProgram = "#!/bin/sh\necho regi > indult.txt\n";
        const QByteArray newProgram = "#!/bin/sh\necho uj > indult.txt\n";
        write(QStringLiteral("Vaultix.exe"), oldProgram, true);
        write(QStringLiteral("Vaultix.ex"), newProgram);
        // A folder with content at the module's place keeps the new module from being moved there.
        if (prepare == QStringLiteral("module place is a folder")) {
            QDir(m_dir.path()).mkpath(QStringLiteral("VaultixUi.so/benne"));
        } else {
            write(QStringLiteral("VaultixUi.so"), "regi modul");
        }
        if (prepare != QStringLiteral("no new module"))
            write(QStringLiteral("VaultixUi.so.uj"), "uj modul");

        QProcess z;
        z.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Messages go to a file in the test folder. ZELKORA_VARJ_PID is removed so an inherited
        // value cannot change the run.
        env.insert(QStringLiteral("ZELKORA_UZENETEK"), path(QStringLiteral("uzenetek.txt")));
        env.remove(QStringLiteral("ZELKORA_VARJ_PID"));
        z.setProcessEnvironment(env);
        z.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/Zelkora.exe"),
                QStringList{QStringLiteral("Vaultix.ex"), QStringLiteral("Vaultix.exe"),
                            QStringLiteral("vissza"), QStringLiteral("Vaultix.exe")} +
                    extra);
        QVERIFY(z.waitForFinished(30000));
        QCOMPARE(z.exitCode(), exitCode);

        const QString messages = QString::fromUtf8(read(QStringLiteral("uzenetek.txt")));
        if (message.isEmpty())
            QVERIFY2(!QFile::exists(path(QStringLiteral("uzenetek.txt"))), qPrintable(messages));
        else
            QVERIFY2(messages.contains(message), qPrintable(messages));
        // After a swap the new program holds the .exe name, the old one is kept as .ex_ and .ex is
        // gone; otherwise all three stay as written.
        QCOMPARE(read(QStringLiteral("Vaultix.exe")), swapped ? newProgram : oldProgram);
        QCOMPARE(read(QStringLiteral("Vaultix.ex_")), swapped ? oldProgram : QByteArray("<nincs>"));
        QCOMPARE(read(QStringLiteral("Vaultix.ex")), swapped ? QByteArray("<nincs>") : newProgram);
        // The module is checked only when both module files were written normally, and it counts
        // as replaced only when a pair was passed.
        if (prepare.isEmpty())
            QCOMPARE(read(QStringLiteral("VaultixUi.so")),
                     swapped && !extra.isEmpty() ? "uj modul" : "regi modul");
        // Unless the exit code is 2, a program is started and its script writes indult.txt.
        // QTRY_COMPARE polls because that script may finish after Zelkora exits.
        if (exitCode != 2)
            QTRY_COMPARE(read(QStringLiteral("indult.txt")),
                         swapped ? QByteArray("uj\n") : QByteArray("regi\n"));
        // The folder is emptied and recreated, so the next data row starts clean under the same
        // QTemporaryDir.
        QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestZelkora)
#include "tst_zelkora.moc"
