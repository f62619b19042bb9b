#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vx::test {

// A stand-in program: a shell script that writes down how it was started
// (arguments, WINEPREFIX, working folder) into a file beside itself, each
// entry ended by a NUL so that any text survives, counts its calls, writes
// what it is told to its error output, runs for as long as it is told and
// exits with the code it is told.
class CommandRecorder
{
public:
    // Creates the script at the host path, executable.
    explicit CommandRecorder(QString scriptHostPath);

    struct Call
    {
        QStringList arguments;
        QString winePrefix; // empty when not set
        QString workFolder; // canonical host path
    };

    const QString& path() const { return m_script; }
    // The code the script ends with from now on (0 until told).
    void exitWith(int code) const;
    // What it writes to its error output from now on (nothing until told).
    void writeToErrorOutput(const QByteArray& text) const;
    // How long it runs before it ends, in seconds (0 until told).
    void runFor(double seconds) const;
    // How often it has been started.
    int callCount() const;
    // The call, once the script has written it (it may run detached).
    std::optional<Call> waitForCall(int timeoutMs = 10000) const;
    bool called() const;
    // The arguments of a call that has ended; empty when there was none.
    QStringList arguments() const;

private:
    QString callFile() const { return m_script + QStringLiteral(".calls"); }
    QString codeFile() const { return m_script + QStringLiteral(".code"); }
    QString errorFile() const { return m_script + QStringLiteral(".stderr"); }
    QString sleepFile() const { return m_script + QStringLiteral(".sleep"); }
    QString countFile() const { return m_script + QStringLiteral(".count"); }
    std::optional<Call> readCall() const;
    QString m_script;
};

} // namespace vx::test
