/*
 * Runs the restic program and turns its result into a Problem the staff can act on. run starts a
 * command without a shell and streams standard output line by line to a callback, calling idle
 * between short waits. It keeps only the tail of standard error. classify scans that tail against
 * kRows in table order, lockHolder pulls the lock's owner out of it, and lastErrorLine picks a
 * line to show for a failure the table does not name.
 */
#include "backup/engine/Restic.h"

#include <QProcess>
#include <QRegularExpression>

namespace vx::backup::restic {

namespace {

// One table entry: a text fragment and the problem it signals.
struct Row
{
    const char* text; // found anywhere in standard error, without regard to case
    Problem problem;
};

// The texts of restic 0.14 and of the Go libraries and ssh beneath it.
constexpr Row kRows[] = {
    // Reaching the server comes first: these come with "unable to open config
    // file" and "Is there a repository ...?" as well.
    {"connection refused", Problem::Unreachable},
    {"no such host", Problem::Unreachable},
    {"network is unreachable", Problem::Unreachable},
    {"no route to host", Problem::Unreachable},
    {"i/o timeout", Problem::Unreachable},
    {"connection timed out", Problem::Unreachable},
    {"connection reset by peer", Problem::Unreachable},
    {"tls handshake timeout", Problem::Unreachable},
    {"could not resolve hostname", Problem::Unreachable},
    {"ssh: connect to host", Problem::Unreachable},
    {"host key verification failed", Problem::HostKey},
    {"permission denied (publickey", Problem::AccessDenied},
    {"unexpected http response (401)", Problem::AccessDenied},
    {"unexpected http response (403)", Problem::AccessDenied},
    {"access denied", Problem::AccessDenied},
    {"invalidaccesskeyid", Problem::AccessDenied},
    {"signaturedoesnotmatch", Problem::AccessDenied},
    {"unable to start the sftp session", Problem::Unreachable},
    {"wrong password or no key found", Problem::WrongPassword},
    {"resolving password failed", Problem::PasswordFile},
    {"an empty password is not a password", Problem::EmptyPassword},
    {"is already locked", Problem::Locked},
    {"config file already exists", Problem::AlreadyExists},
    {"unable to open config file", Problem::NoRepository},
    {"is there a repository at the following location?", Problem::NoRepository},
};

} // namespace

Problem classify(const QString& errorText, int exitCode)
{
    // Exit status 0 wins over any text, so warnings on a successful run never make it a failure.
    if (exitCode == 0)
        return Problem::None;
    // Rows are tried in table order and the first hit wins; exit status 3 is checked only after
    // the table, so a known error text takes precedence over SourceUnreadable.
    for (const Row& row : kRows)
        if (errorText.contains(QLatin1String(row.text), Qt::CaseInsensitive))
            return row.problem;
    // A backup that could not read some files still made its snapshot.
    if (exitCode == 3)
        return Problem::SourceUnreadable;
    return Problem::Other;
}

QString lockHolder(const QString& errorText)
{
    // Given "locked exclusively by PID 4711 on box by user", this returns "PID 4711, gép: box";
    // the host ends at the first whitespace.
    static const QRegularExpression by(
        QStringLiteral("locked (?:exclusively )?by PID (\\d+) on (\\S+)"));
    const QRegularExpressionMatch m = by.match(errorText);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("PID %1, gép: %2").arg(m.captured(1), m.captured(2));
}

QString lastErrorLine(const QString& errorText)
{
    // Empty lines are dropped. Searching from the end, the first line that starts with "Fatal:" or
    // contains "error" in any case is returned trimmed; failing that the last line, and for no
    // lines an empty string.
    const QStringList lines = errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1String("Fatal:")) || line.contains(QLatin1String("error"), Qt::CaseInsensitive))
            return line;
    }
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

Problem Finished::problem() const
{
    // Not starting and crashing are judged before the exit code, since neither leaves a real one.
    if (!started)
        return Problem::ProgramMissing;
    if (crashed)
        return Problem::Interrupted;
    return classify(errorText, exitCode);
}

Finished run(const Command& command, const std::function<void(const QByteArray&)>& onLine,
             const std::function<void()>& idle, bool keepOutput)
{
    Finished f;
    QProcess p;
    p.setProgram(command.program);
    p.setArguments(command.arguments);
    if (!command.workFolder.isEmpty())
        p.setWorkingDirectory(command.workFolder);
    p.setProcessEnvironment(command.environment);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // waitForStarted(-1) waits without a time limit; a failed start returns with started false and
    // exitCode -1.
    if (!p.waitForStarted(-1))
        return f;
    f.started = true;

    // Standard error matters only at its end; a run that reports thousands of
    // unreadable files must not fill the memory with them.
    constexpr qsizetype kErrorKept = 64 * 1024;
    QByteArray pending;
    QByteArray errors;
    // drain moves newly arrived output into pending and hands out each complete line with a
    // trailing CR removed; a partial line waits for the next call unless last is set, when it is
    // passed on as it is.
    auto drain = [&](bool last) {
        pending += p.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype nl; (nl = pending.indexOf('\n', start)) >= 0; start = nl + 1) {
            QByteArray line = pending.mid(start, nl - start);
            if (line.endsWith('\r'))
                line.chop(1);
            if (keepOutput)
                f.output += line + '\n';
            if (onLine)
                onLine(line);
        }
        pending.remove(0, start);
        if (last && !pending.isEmpty()) {
            if (keepOutput)
                f.output += pending;
            if (onLine)
                onLine(pending);
            pending.clear();
        }
        errors += p.readAllStandardError();
        // Error text is cut back to its last 64 KiB each time it passes 128 KiB, so copying
        // happens rarely while memory stays bounded.
        if (errors.size() > 2 * kErrorKept)
            errors = errors.right(kErrorKept);
    };
    // Each wait lasts at most 100 ms, so idle runs about ten times a second even while restic
    // prints nothing.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        drain(false);
        if (idle)
            idle();
    }
    // Once the loop sees the process stopped, a final wait and drain collect whatever is still
    // buffered.
    p.waitForFinished(-1);
    drain(true);
    f.crashed = p.exitStatus() == QProcess::CrashExit;
    // A crash leaves no meaningful exit code, so -1 is stored.
    f.exitCode = f.crashed ? -1 : p.exitCode();
    // The kept errors are cut to their last 64 KiB and decoded as UTF-8.
    f.errorText = QString::fromUtf8(errors.size() > kErrorKept ? errors.right(kErrorKept) : errors);
    return f;
}

} // namespace vx::backup::restic
