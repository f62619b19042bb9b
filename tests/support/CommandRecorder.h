#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vx::test {

// A stand-in program: a shell script that writes down how it was started
// (arguments, WINEPREFIX, working folder) into a file beside itself.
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
    // The call, once the script has written it (it runs detached).
    std::optional<Call> waitForCall(int timeoutMs = 10000) const;
    bool called() const;

private:
    QString callFile() const { return m_script + QStringLiteral(".calls"); }
    QString m_script;
};

} // namespace vx::test
