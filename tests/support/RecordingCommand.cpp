/*
 * Writes a small shell script that stores its arguments next to itself in `<path>.args` and exits
 * with the number found in `<path>.code`. The test reads both files back, so `exitWith` must be
 * called before the script runs.
 */
#include "tests/support/RecordingCommand.h"

#include <QFile>

namespace vx::test {

RecordingCommand::RecordingCommand(const QString& folder, const QString& name)
    : m_path(folder + QLatin1Char('/') + name)
{
    QFile f(m_path);
    f.open(QIODevice::WriteOnly);
    // The `printf` format ends each argument with a NUL. When there is no `.code` file, `cat`
    // fails, `echo 0` stands in, and the exit code is 0.
    f.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args\"\nexit $(cat \"$0.code\" 2>/dev/null || echo 0)\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

void RecordingCommand::exitWith(int code) const
{
    QFile f(m_path + QStringLiteral(".code"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::number(code));
}

QStringList RecordingCommand::arguments() const
{
    QFile f(m_path + QStringLiteral(".args"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Every argument ends in a NUL, so the split leaves one empty element after the last argument;
    // that element is dropped next.
    QStringList out = QString::fromUtf8(f.readAll()).split(QChar(0));
    out.removeLast();
    return out;
}

bool RecordingCommand::ran() const
{
    return QFile::exists(m_path + QStringLiteral(".args"));
}

} // namespace vx::test
