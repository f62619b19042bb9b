#pragma once

#include <QString>
#include <QStringList>

namespace vx::test {

// A stand-in for an outside program: a shell script that keeps the arguments
// it was started with (each ended by a NUL, so any text survives) and exits
// with the code it is told.
class RecordingCommand
{
public:
    RecordingCommand(const QString& folder, const QString& name);
    QString path() const { return m_path; }
    void exitWith(int code) const;
    // Empty when it has not run.
    QStringList arguments() const;
    bool ran() const;

private:
    QString m_path;
};

} // namespace vx::test
