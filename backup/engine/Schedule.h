#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace vx::backup::schedule {

// A daily unattended backup, for the user who sets it up.
struct Request
{
    QTime time;            // every day at this time
    QString program;       // host path of Vaultix.exe
    QStringList arguments; // the run's options ("--backup", "--target", ...)
    QString workFolder;    // host path: the program folder of the run
    QString winePrefix;    // host path handed on as WINEPREFIX; empty on Windows
};

// What came of a request: lines for the user (Hungarian) and whether it did
// what was asked.
struct Outcome
{
    bool ok = true;
    QStringList lines;  // what was done or what is set
    QStringList errors; // why it failed, or what the user still has to do
};

// "HH:MM" or "H:MM"; nothing for anything else.
std::optional<QTime> parseTime(const QString& text);

// ---- systemd user units (Linux) ----
inline constexpr char kUnitName[] = "vaultix-mentes";
QString systemdService(const Request& request);
QString systemdTimer(const Request& request);
// One word of a unit's command line, quoted for systemd: its own specifiers
// ("%") and variables ("$") are not expanded in it.
QString systemdWord(const QString& word);
// The daily time a timer written by systemdTimer runs at; nothing when the
// text holds none.
std::optional<QTime> timerTime(const QString& timerText);
// The program and its arguments as a service written by systemdService
// starts them; nothing when the text holds no such command.
std::optional<QStringList> serviceCommand(const QString& serviceText);

// ---- Task Scheduler (Windows) ----
inline constexpr char16_t kTaskName[] = u"Vaultix napi mentés";
// The task's definition for "schtasks /Create /XML".
QString taskXml(const Request& request);
// The arguments as one Windows command line, each quoted so that the C
// runtime splits them back as they were.
QString windowsCommandLine(const QStringList& arguments);

// What a scheduler's command-line tool did: its exit code (-1: it did not
// start, or did not end within a minute) and its output, both channels,
// trimmed.
struct Ran
{
    int code = -1;
    QString output;
};
// Runs the tool with an argument list, so that no shell sees the words, and
// waits for it.
Ran runTool(const QString& program, const QStringList& arguments);

// The host's own scheduler: systemd's user manager on Linux, the Task
// Scheduler on Windows. Programs are started with argument lists, never
// through a shell.
Outcome install(const Request& request);
Outcome remove();
Outcome query();

} // namespace vx::backup::schedule
