#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace vx {

class FileSystem;

// A program to start, named by path texts.
struct StartRequest
{
    QString program;    // "C:\LedraWIN\LedraWIN.exe"
    QStringList arguments;
    QString workFolder; // the started program's working folder
    // Added to (or replacing in) the environment the program inherits.
    QHash<QString, QString> environment;
};

// What became of a start. The message is Hungarian and fit for a message box;
// it is empty when the program started.
struct StartResult
{
    enum Status {
        Started,
        ProgramMissing, // the program file does not exist
        Failed,         // the program, its starter or its working folder failed
    };
    Status status = Failed;
    QString message;
    bool started() const { return status == Started; }
};

// Starts programs without waiting for them, always with an argument list and
// never through a shell, and opens addresses and documents with the desktop's
// default handler.
class ProgramStarter
{
public:
    // wineCommand: how a Windows program starts on another host (a program
    // name found on the PATH, or a path).
    ProgramStarter(const FileSystem& fs, QString wineCommand);

    // A sibling, a Windows program: on Windows it starts directly; elsewhere
    // through the Wine command, which gets the program's path text as its
    // first argument and the drive map's prefix as WINEPREFIX, so Wine finds
    // it on the same drive letters that we see.
    StartResult startWindowsProgram(const StartRequest& request) const;
    // The same, and `ended` is called (through the event loop, while
    // `context` lives) when the starter ends, with its exit code and what it
    // wrote to its error output: a Wine that cannot run the program ends at
    // once with a code other than 0 and tells why there. Where the program
    // starts directly (Windows), `ended` is never called.
    using StartEnded = std::function<void(int exitCode, const QString& errorOutput)>;
    StartResult startWindowsProgram(const StartRequest& request, QObject* context,
                                    StartEnded ended) const;
    // One of our own programs: started directly on every host.
    StartResult startOwnProgram(const StartRequest& request) const;
    // A web or mail address ("http://...", "mailto:...") as it is, or a
    // document named by a path text.
    StartResult openWithDefault(const QString& addressOrPathText) const;

    // What opens addresses and documents on hosts other than Windows.
    void setOpenCommand(const QString& command) { m_openCommand = command; }

private:
    struct Prepared
    {
        StartResult failure; // Started: nothing failed
        QString programHost;
        QString folderHost;
    };
    Prepared prepare(const StartRequest& request) const;

    const FileSystem& m_fs;
    QString m_wineCommand;
    QString m_openCommand = QStringLiteral("xdg-open");
};

} // namespace vx
