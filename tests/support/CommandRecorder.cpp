#include "tests/support/CommandRecorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vx::test {

CommandRecorder::CommandRecorder(QString scriptHostPath) : m_script(std::move(scriptHostPath))
{
    QDir().mkpath(QFileInfo(m_script).path());
    QString quoted = callFile();
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    // Written under a temporary name and moved, so a reader never sees half.
    const QString text = QStringLiteral("#!/bin/sh\n"
                                        "out='%1'\n"
                                        "{\n"
                                        "  printf 'PWD=%s\\n' \"$(pwd -P)\"\n"
                                        "  printf 'WINEPREFIX=%s\\n' \"${WINEPREFIX-}\"\n"
                                        "  for a in \"$@\"; do printf 'ARG=%s\\n' \"$a\"; done\n"
                                        "} > \"$out.tmp\"\n"
                                        "mv \"$out.tmp\" \"$out\"\n")
                             .arg(quoted);
    QFile f(m_script);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool CommandRecorder::called() const
{
    return QFileInfo::exists(callFile());
}

std::optional<CommandRecorder::Call> CommandRecorder::waitForCall(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!called()) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    QFile f(callFile());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Call call;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("ARG=")))
            call.arguments << line.mid(4);
        else if (line.startsWith(QStringLiteral("WINEPREFIX=")))
            call.winePrefix = line.mid(11);
        else if (line.startsWith(QStringLiteral("PWD=")))
            call.workFolder = line.mid(4);
    }
    return call;
}

} // namespace vx::test
