#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::backup::restic {

// Why a restic command failed, in the terms the staff can act on. restic 0.14
// ends every fatal error with exit status 1 (3 when some source files could
// not be read), so the reason is read from its standard error.
enum class Problem {
    None,
    ProgramMissing,   // restic could not be started
    Interrupted,      // it was killed or crashed
    Unreachable,      // the server cannot be reached
    AccessDenied,     // the server refused this computer's login
    HostKey,          // the SFTP server's key is unknown or changed
    WrongPassword,    // the password file does not open the repository
    NoRepository,     // no repository at the address (yet)
    AlreadyExists,    // "init" refused: there is one
    Locked,           // another run holds the repository's lock
    PasswordFile,     // the password file cannot be read
    EmptyPassword,
    SourceUnreadable, // the snapshot was made, but without some files
    Other,
};

// The problem restic's standard error and exit status tell of. One table of
// texts, the first matching row wins: a server that cannot be reached is also
// a repository whose config file cannot be opened.
Problem classify(const QString& errorText, int exitCode);

// Who holds the lock, from restic's "locked by PID 123 on host by user":
// "PID 123, gép: host"; empty when the text does not say.
QString lockHolder(const QString& errorText);

// The last line of restic's standard error that says what went wrong, for a
// failure no row of the table names.
QString lastErrorLine(const QString& errorText);

// One command, started without a shell.
struct Command
{
    QString program; // host path
    QStringList arguments;
    QString workFolder; // host path; empty: ours
    QProcessEnvironment environment;
};

struct Finished
{
    bool started = false;
    bool crashed = false; // killed by a signal, or crashed
    int exitCode = -1;
    QString errorText; // standard error (its end, when it is long)
    QByteArray output; // standard output, when it was kept

    bool ok() const { return started && !crashed && exitCode == 0; }
    Problem problem() const;
};

// Runs a command to its end. Each line of its standard output goes to onLine
// as it comes (and is also kept in Finished::output when keepOutput); idle is
// called every tenth of a second or so, so that a window stays painted. The
// child reads nothing: its standard input is empty, so restic never waits for
// a password typed in.
Finished run(const Command& command, const std::function<void(const QByteArray&)>& onLine,
             const std::function<void()>& idle, bool keepOutput = false);

} // namespace vx::backup::restic
