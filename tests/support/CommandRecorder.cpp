/*
 * Writes the recording script once at construction, then talks to it only through files named
 * after it. Tests set the exit-code, error-text and sleep files before a run and read the count
 * and call files afterwards. readCall splits the NUL-separated call file into a Call, and
 * waitForCall polls until that file exists.
 */
#include "tests/support/CommandRecorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vx::test {

namespace {

// Each ' becomes '\'', which closes the quote, adds an escaped quote and reopens it; for example
// a'b becomes 'a'\''b'.
QString shellQuoted(QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

CommandRecorder::CommandRecorder(QString scriptHostPath) : m_script(std::move(scriptHostPath))
{
    // Creates the script's folder first so that the file can be opened for writing.
    QDir().mkpath(QFileInfo(m_script).path());
    // Written under a temporary name and moved, so a reader never sees half.
    const QString text = QStringLiteral("#!/bin/sh\n"
                                        "out=%1\n"
                                        "echo x >> %3\n"
                                        "{\n"
                                        "  printf 'PWD=%s\\0' \"$(pwd -P)\"\n"
                                        "  printf 'WINEPREFIX=%s\\0' \"${WINEPREFIX-}\"\n"
                                        "  for a in \"$@\"; do printf 'ARG=%s\\0' \"$a\"; done\n"
                                        "} > \"$out.tmp\"\n"
                                        "mv \"$out.tmp\" \"$out\"\n"
                                        "cat %4 >&2 2>/dev/null\n"
                                        "sleep $(cat %5 2>/dev/null || echo 0)\n"
                                        "exit $(cat %2 2>/dev/null || echo 0)\n")
                             .arg(shellQuoted(callFile()), shellQuoted(codeFile()), shellQuoted(countFile()),
                                  shellQuoted(errorFile()), shellQuoted(sleepFile()));
    QFile f(m_script);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    f.close();
    // The owner's execute bit lets the script be started directly as a program.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The script reads this file at the end of each run; if the file is missing, it exits with 0.
void CommandRecorder::exitWith(int code) const
{
    QFile f(codeFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(code));
}

void CommandRecorder::writeToErrorOutput(const QByteArray& text) const
{
    QFile f(errorFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

// Written as a decimal number, which the script passes to sleep.
void CommandRecorder::runFor(double seconds) const
{
    QFile f(sleepFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(seconds));
}

int CommandRecorder::callCount() const
{
    QFile f(countFile());
    // The script appends one line per start, so the newline count is the number of starts; with no
    // file the count is 0.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

bool CommandRecorder::called() const
{
    // The call file appears only through the script's final mv, so once it exists its content is
    // complete.
    return QFileInfo::exists(callFile());
}

std::optional<CommandRecorder::Call> CommandRecorder::readCall() const
{
    QFile f(callFile());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Call call;
    // Each entry ends in a NUL, so splitting on NUL leaves one empty string after the last entry.
    const QStringList entries = QString::fromUtf8(f.readAll()).split(QChar(0));
    // The last entry is what follows the final NUL: nothing.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        // mid strips the prefix lengths, 4 for "ARG=" and 11 for "WINEPREFIX="; any entry with
        // another prefix is ignored.
        if (entry.startsWith(QStringLiteral("ARG=")))
            call.arguments << entry.mid(4);
        else if (entry.startsWith(QStringLiteral("WINEPREFIX=")))
            call.winePrefix = entry.mid(11);
        else if (entry.startsWith(QStringLiteral("PWD=")))
            call.workFolder = entry.mid(4);
    }
    return call;
}

std::optional<CommandRecorder::Call> CommandRecorder::waitForCall(int timeoutMs) const
{
    // Polls every 20 ms and returns nullopt once the deadline passes; a call file left by an
    // earlier start satisfies it at once.
    QDeadlineTimer deadline(timeoutMs);
    while (!called()) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    return readCall();
}

QStringList CommandRecorder::arguments() const
{
    // With no call file, the result is an empty list.
    const std::optional<Call> call = readCall();
    return call ? call->arguments : QStringList();
}

} // namespace vx::test
