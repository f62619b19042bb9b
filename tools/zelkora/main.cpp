// Zelkora <new file> <old file> vissza <program to start> [<new file> <old file>]...
//
// Started by a program that has just downloaded a newer version of itself and
// is about to end. Waits until that program has ended, puts the new file in
// the place of the old one, keeps the old one beside it with "_" as the last
// character of its name (Vaultix.exe -> Vaultix.ex_, as the siblings' own swap
// keeps theirs, so a bad update can be undone by hand), and starts the program.
//
// Further pairs name the files that the program loads (its windows module):
// they are swapped in the same way and together with the first pair, all of
// them or, when one fails, none, so the program never starts with parts of two
// versions.
//
// Waiting: the starter puts its process id into ZELKORA_VARJ_PID; without it
// there is nothing to wait for. A starter that has not ended within two
// minutes leaves everything as it was.
//
// Every failure leaves either the old or the new program in place under the
// old name and is told in a message box (or, when ZELKORA_UZENETEK names a
// file, appended to that file, for unattended runs).

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace {

const QString kCaption = QStringLiteral("Zelkora");
constexpr int kWaitSeconds = 120;

void tell(const QString& text)
{
    const QString logFile = qEnvironmentVariable("ZELKORA_UZENETEK");
    if (!logFile.isEmpty()) {
        QFile f(logFile);
        if (f.open(QIODevice::Append))
            f.write(text.toUtf8() + '\n');
        return;
    }
    QMessageBox::warning(nullptr, kCaption, text);
}

bool processRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return false;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended process not yet collected by its parent is not running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
            return false;
    }
    return true;
#endif
}

bool waitForStarter()
{
    bool ok = false;
    const qint64 pid = qEnvironmentVariable("ZELKORA_VARJ_PID").toLongLong(&ok);
    if (!ok || pid <= 0)
        return true;
    QDeadlineTimer deadline(kWaitSeconds * 1000);
    while (processRunning(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

bool startProgram(const QString& program)
{
    const QFileInfo fi(program);
    if (!fi.exists() || !QProcess::startDetached(fi.absoluteFilePath(), {}, QDir::currentPath())) {
        tell(QStringLiteral("A(z) %1 program nem indítható el.").arg(program));
        return false;
    }
    return true;
}

struct Swap
{
    QString newFile;
    QString oldFile;
    QString kept() const { return oldFile.left(oldFile.size() - 1) + QLatin1Char('_'); }
    bool hadOld = false;
};

bool ready(Swap& s)
{
    if (!QFileInfo(s.newFile).isFile()) {
        tell(QStringLiteral("Nem található az új programfájl: %1. A csere elmaradt.").arg(s.newFile));
        return false;
    }
    if (s.kept().compare(s.newFile, Qt::CaseInsensitive) == 0) {
        tell(QStringLiteral("Az új programfájl neve (%1) ütközik a régi megőrzött nevével. A csere elmaradt.").arg(s.newFile));
        return false;
    }
    s.hadOld = QFileInfo(s.oldFile).isFile();
    return true;
}

// The new file takes the old one's name; the old one is kept beside it.
bool swapOne(const Swap& s)
{
    // The download carries no program bits of its own; it gets the old file's.
    const QFileDevice::Permissions perms = s.hadOld
        ? QFile::permissions(s.oldFile)
        : QFile::permissions(s.newFile) | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (!QFile::setPermissions(s.newFile, perms)) {
        tell(QStringLiteral("Az új programfájl (%1) nem állítható be. A csere elmaradt.").arg(s.newFile));
        return false;
    }
    const QString kept = s.kept();
    if (QFileInfo::exists(kept) && !QFile::remove(kept)) {
        tell(QStringLiteral("A korábbi megőrzött program (%1) nem törölhető. A csere elmaradt.").arg(kept));
        return false;
    }
    if (s.hadOld && !QFile::rename(s.oldFile, kept)) {
        tell(QStringLiteral("A régi program (%1) nem nevezhető át. A csere elmaradt.").arg(s.oldFile));
        return false;
    }
    if (!QFile::rename(s.newFile, s.oldFile)) {
        if (s.hadOld && !QFile::rename(kept, s.oldFile)) {
            tell(QStringLiteral("Az új program nem kerülhetett a(z) %1 helyére, és a régi %2 néven maradt. "
                                "Nevezze vissza kézzel!").arg(s.oldFile, kept));
            return false;
        }
        tell(QStringLiteral("Az új program nem kerülhetett a(z) %1 helyére. A régi program maradt.").arg(s.oldFile));
        return false;
    }
    return true;
}

// Puts a swapped pair back: the new file under its own name again, the old
// one in its place.
bool undoOne(const Swap& s)
{
    if (!QFile::rename(s.oldFile, s.newFile))
        return false;
    return !s.hadOld || QFile::rename(s.kept(), s.oldFile);
}

bool swapAll(QList<Swap>& swaps)
{
    QSet<QString> places;
    for (Swap& s : swaps) {
        if (!ready(s))
            return false;
        const QString place = QFileInfo(s.oldFile).absoluteFilePath().toCaseFolded();
        if (places.contains(place)) {
            tell(QStringLiteral("A(z) %1 kétszer szerepel a cserében. A csere elmaradt.").arg(s.oldFile));
            return false;
        }
        places.insert(place);
    }
    for (qsizetype i = 0; i < swaps.size(); ++i) {
        if (swapOne(swaps.at(i)))
            continue;
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (!undoOne(swaps.at(j)))
                tell(QStringLiteral("A(z) %1 nem állítható vissza; a régi fájl %2 néven maradt. Nevezze vissza kézzel!")
                         .arg(swaps.at(j).oldFile, swaps.at(j).kept()));
        }
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || args.size() % 2 != 0 || args.at(2) != QStringLiteral("vissza")) {
        tell(QStringLiteral("Használat: Zelkora új-fájl régi-fájl vissza indítandó-program [új-fájl régi-fájl]..."));
        return 2;
    }
    QList<Swap> swaps{{args.at(0), args.at(1)}};
    for (qsizetype i = 4; i < args.size(); i += 2)
        swaps.append({args.at(i), args.at(i + 1)});
    if (!waitForStarter()) {
        tell(QStringLiteral("A frissítendő program nem állt le. A csere elmaradt; indítsa újra a programot!"));
        return 1;
    }
    const bool swapped = swapAll(swaps);
    // The folder holds a whole program either way: start it.
    const bool started = startProgram(args.at(3));
    return swapped && started ? 0 : 1;
}
