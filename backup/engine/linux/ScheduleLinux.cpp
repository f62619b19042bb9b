/*
 * Installs, removes and reports a daily backup as a systemd user service and timer pair in the
 * user's own unit folder. install checks the request's strings, writes both units, enables the
 * timer and, when a user manager answers, restarts it so the new time applies at once. remove
 * disables the timer, deletes the wants link and both units by hand, then reloads the manager.
 * query reads both units back and asks systemctl whether the timer is enabled. Every function
 * reports through an Outcome whose ok flag, lines and errors the caller shows.
 */
#include "backup/engine/Schedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vx::backup::schedule {

namespace {

// The user's own units: $XDG_CONFIG_HOME/systemd/user (~/.config by default).
QString unitFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored just like an empty one: a value of "cfg" falls back to
    // $HOME/.config.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/systemd/user");
}

QString unitPath(const char* suffix)
{
    // unitPath(".timer") gives <unit folder>/<kUnitName>.timer; the service and the timer share
    // the one base name.
    return unitFolder() + QLatin1Char('/') + QLatin1String(kUnitName) + QLatin1String(suffix);
}

QString timerName()
{
    return QLatin1String(kUnitName) + QStringLiteral(".timer");
}

Ran systemctl(const QStringList& arguments)
{
    return runTool(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
}

// A user manager answers a reload; without one (no login session, a
// container) systemctl still enables units by their links.
bool managerRuns()
{
    // The reload also makes a running manager read units just written, which is why install calls
    // this after writeUnit and before enable. Any nonzero code, including systemctl failing to
    // start, counts as no manager.
    return systemctl({QStringLiteral("daemon-reload")}).code == 0;
}

bool writeUnit(const QString& path, const QString& text, Outcome& out)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier unit as it was.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0 && f.commit())
        return true;
    out.ok = false;
    out.errors << QStringLiteral("Az időzítő fájlja nem írható: %1 (%2)").arg(path, f.errorString());
    return false;
}

bool hasControl(const QString& text)
{
    // Every code below 0x20 counts, tab and newline included; a newline inside a path would begin
    // a new line of the unit file.
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

// As a user would type it into a shell.
QString commandText(QStringList words)
{
    // Only words holding a space or a backslash are wrapped in single quotes: "/opt/my app"
    // becomes '/opt/my app'. The text is only shown in lines, never run.
    for (QString& w : words)
        if (w.contains(QLatin1Char(' ')) || w.contains(QLatin1Char('\\')))
            w = QLatin1Char('\'') + w + QLatin1Char('\'');
    return words.join(QLatin1Char(' '));
}

} // namespace

Outcome install(const Request& r)
{
    Outcome out;
    // These checks run before anything is written, so a rejected request leaves no files behind.
    if (hasControl(r.workFolder) || hasControl(r.program) || hasControl(r.winePrefix)) {
        out.ok = false;
        out.errors << QStringLiteral("A program vagy a mappája nevében vezérlőkarakter áll, "
                                     "ez nem írható időzítőbe.");
        return out;
    }
    if (r.program.contains(QLatin1Char('"'))) {
        out.ok = false;
        out.errors << QStringLiteral("A program útvonalában idézőjel áll, ezt a systemd nem "
                                     "fogadja el: %1")
                          .arg(r.program);
        return out;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(unitFolder())) {
        out.ok = false;
        out.errors << QStringLiteral("A mappa nem hozható létre: %1").arg(unitFolder());
        return out;
    }
    // Short-circuits: if the service cannot be written the timer is never attempted. writeUnit has
    // already set ok and the error.
    if (!writeUnit(unitPath(".service"), systemdService(r), out)
        || !writeUnit(unitPath(".timer"), systemdTimer(r), out))
        return out;

    // The summary lines are added before enabling, so an enable failure still returns them
    // together with the error.
    out.lines << QStringLiteral("Ütemezett mentés: minden nap %1-kor")
                     .arg(r.time.toString(QStringLiteral("HH:mm")))
              << QStringLiteral("Parancs: %1").arg(commandText(QStringList{r.program} + r.arguments))
              << QStringLiteral("Munkamappa: %1").arg(r.workFolder)
              << QStringLiteral("Időzítő: %1").arg(unitPath(".timer"));

    // Must run before enable so that the manager knows the newly written units.
    const bool running = managerRuns();
    const Ran enabled = systemctl({QStringLiteral("enable"), timerName()});
    if (enabled.code != 0) {
        out.ok = false;
        out.errors << QStringLiteral("Az időzítő nem kapcsolható be (systemctl --user enable "
                                     "%1): %2")
                          .arg(timerName(),
                               enabled.code < 0 ? QStringLiteral("a systemctl nem indítható el")
                                                : enabled.output);
        return out;
    }
    // out.ok stays true when no manager runs; the notes below go into errors as advice only.
    if (running) {
        // A restart makes a running timer take its new time at once.
        const Ran started = systemctl({QStringLiteral("restart"), timerName()});
        if (started.code != 0) {
            out.ok = false;
            out.errors << QStringLiteral("Az időzítő nem indítható el (systemctl --user restart "
                                         "%1): %2")
                              .arg(timerName(), started.output);
        }
        return out;
    }
    // The USER fallback prints the literal "$USER", so the hint can still be typed into a shell.
    out.errors << QStringLiteral("Most nem fut felhasználói systemd, ezért az időzítő a "
                                 "következő bejelentkezéskor indul el.")
               << QStringLiteral("Hogy bejelentkezés nélkül is fusson, egyszer adja ki: "
                                 "loginctl enable-linger %1")
                      .arg(qEnvironmentVariable("USER", QStringLiteral("$USER")))
               << QStringLiteral("Bejelentkezve azonnal elindítható: systemctl --user start %1")
                      .arg(timerName());
    return out;
}

Outcome remove()
{
    Outcome out;
    const QString service = unitPath(".service");
    const QString timer = unitPath(".timer");
    if (!QFileInfo::exists(timer) && !QFileInfo::exists(service)) {
        out.lines << QStringLiteral("Nincs beállítva ütemezett mentés.");
        return out;
    }
    // "--now" also stops the timer, so it is added only when a manager is there to stop it.
    const bool running = managerRuns();
    QStringList disable{QStringLiteral("disable")};
    if (running)
        disable << QStringLiteral("--now");
    // The result is ignored: the removal by hand below covers whatever systemctl left.
    systemctl(disable << timerName());
    // What systemctl could not undo goes by hand: the link, then the units.
    const QString link = unitFolder() + QStringLiteral("/timers.target.wants/") + timerName();
    // Only a symlink is removed; a regular file of that name is left alone.
    if (QFileInfo(link).isSymLink())
        QFile::remove(link);
    // Both paths are tried even after one fails, and each failure adds its own error.
    for (const QString& path : {timer, service}) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            out.ok = false;
            out.errors << QStringLiteral("Az időzítő fájlja nem törölhető: %1").arg(path);
        }
    }
    if (running)
        systemctl({QStringLiteral("daemon-reload")});
    if (out.ok)
        out.lines << QStringLiteral("Az ütemezett mentés törölve.");
    return out;
}

Outcome query()
{
    Outcome out;
    QFile timer(unitPath(".timer"));
    // A missing or unreadable timer counts as no schedule, and ok stays true.
    if (!timer.open(QIODevice::ReadOnly)) {
        out.lines << QStringLiteral("Nincs beállítva ütemezett mentés.");
        return out;
    }
    const std::optional<QTime> time = timerTime(QString::fromUtf8(timer.readAll()));
    out.lines << (time ? QStringLiteral("Ütemezett mentés: minden nap %1-kor")
                             .arg(time->toString(QStringLiteral("HH:mm")))
                       : QStringLiteral("Ütemezett mentés: az időpont nem olvasható ki."));
    QFile service(unitPath(".service"));
    if (service.open(QIODevice::ReadOnly)) {
        // A service whose command cannot be read back adds no line and no error.
        if (const auto command = serviceCommand(QString::fromUtf8(service.readAll())))
            out.lines << QStringLiteral("Parancs: %1").arg(commandText(*command));
    } else {
        out.ok = false;
        out.errors << QStringLiteral("Hiányzik az időzítő szolgáltatása: %1").arg(service.fileName());
    }
    // Any nonzero code, including systemctl failing to start, is shown as disabled.
    const Ran state = systemctl({QStringLiteral("is-enabled"), timerName()});
    out.lines << QStringLiteral("Időzítő: %1 (%2)")
                     .arg(timer.fileName(), state.code == 0 ? QStringLiteral("bekapcsolva")
                                                            : QStringLiteral("kikapcsolva"));
    return out;
}

} // namespace vx::backup::schedule
