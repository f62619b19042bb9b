/*
 * Starts programs named by path texts. prepare maps the program and its working folder to host
 * paths through FileSystem and checks that they exist. startOwnProgram then starts the program
 * directly, while startWindowsProgram goes through the Wine command on hosts other than Windows.
 * openWithDefault passes an address or a document to the shell or to the open command. With a
 * context and a callback, the Wine start keeps a QProcess, sends its error output to a temporary
 * file and reports both when Wine ends.
 */
#include "common/ProgramStarter.h"

#include "common/FileSystem.h"

#include <QProcess>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace vx {

namespace {

StartResult failed(StartResult::Status status, const QString& message)
{
    return {status, message};
}

StartResult detached(const QString& program, const QStringList& arguments, const QString& folderHost,
                     const QHash<QString, QString>& environment, const QString& failureText)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!folderHost.isEmpty())
        p.setWorkingDirectory(folderHost);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The request's variables go over the inherited environment; a key already present takes the
    // request's value.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // startDetached does not wait for the program; it returns false only when the program could
    // not be started.
    if (p.startDetached())
        return {StartResult::Started, {}};
    return failed(StartResult::Failed, failureText);
}

// "http:", "mailto:": a scheme of two letters or more, so that "C:\..." is a path.
bool isAddress(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

ProgramStarter::ProgramStarter(const FileSystem& fs, QString wineCommand)
    : m_fs(fs), m_wineCommand(std::move(wineCommand))
{
}

ProgramStarter::Prepared ProgramStarter::prepare(const StartRequest& request) const
{
    Prepared out;
    // Started here means nothing has failed yet; each check below may overwrite it.
    out.failure.status = StartResult::Started;
    // locate fills programHost as it checks the program.
    const FileFacts program = m_fs.locate(request.program, &out.programHost);
    if (!program.exists || program.isFolder) {
        out.failure = failed(StartResult::ProgramMissing,
                             QStringLiteral("Nem található a program: ") + request.program);
        return out;
    }
    if (!request.workFolder.isEmpty()) {
        out.folderHost = m_fs.hostPath(request.workFolder);
        // A missing working folder leaves programHost filled, but the caller sees the failure and
        // starts nothing.
        if (out.folderHost.isEmpty() || !m_fs.folderExists(request.workFolder))
            out.failure = failed(StartResult::Failed,
                                 QStringLiteral("A program munkakönyvtára nem érhető el: ") + request.workFolder);
    }
    return out;
}

StartResult ProgramStarter::startWindowsProgram(const StartRequest& request) const
{
    return startWindowsProgram(request, nullptr, {});
}

StartResult ProgramStarter::startWindowsProgram(const StartRequest& request, QObject* context,
                                                StartEnded ended) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(context);
    Q_UNUSED(ended);
    // On Windows the context and callback are dropped, so ended is never called.
    return startOwnProgram(request);
#else
    const Prepared p = prepare(request);
    if (!p.failure.started())
        return p.failure;
    QHash<QString, QString> env = request.environment;
    const QString& prefix = m_fs.driveMap().winePrefix();
    // With an empty prefix, WINEPREFIX is not set here and Wine uses whatever the environment
    // gives it.
    if (!prefix.isEmpty())
        env.insert(QStringLiteral("WINEPREFIX"), prefix);
    // The path text, not the host path: Wine resolves it on the prefix's
    // drives exactly as our drive map does.
    const QStringList arguments = QStringList{m_fs.absolute(request.program)} + request.arguments;
    const QString failure =
        QStringLiteral("Nem indítható el a program: %1\nA Wine parancs (\"%2\") nem futtatható; "
                       "a beallitasok.ini [Program] WineParancs értéke adja meg.")
            .arg(request.program, m_wineCommand);
    // Without a listener the start is detached and nothing is reported later.
    if (!context || !ended)
        return detached(m_wineCommand, arguments, p.folderHost, env, failure);

    // Wine runs as long as the program does. Its error output goes to a file,
    // not a pipe: a pipe left unread would stop it, and one closed with this
    // process would end it. The process object is let go only when Wine ends,
    // and never deleted while it runs, since deleting it would end the
    // program; a program still running when the assistant ends goes on.
    auto* errors = new QTemporaryFile;
    // When no temporary file can be opened, Wine still starts, but detached and with no report.
    if (!errors->open()) {
        delete errors;
        return detached(m_wineCommand, arguments, p.folderHost, env, failure);
    }
    auto* process = new QProcess;
    process->setProgram(m_wineCommand);
    process->setArguments(arguments);
    process->setWorkingDirectory(p.folderHost);
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        penv.insert(it.key(), it.value());
    process->setProcessEnvironment(penv);
    // Input and normal output go to the null device, so Wine never waits on either.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->fileName(), QIODevice::Append);
    // Told only while the caller's context lives; the objects go either way.
    const QPointer<QObject> listener(context);
    // The connection's context is the process itself, so the lambda goes away with the process.
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, listener, ended](int code, QProcess::ExitStatus status) {
                         // Wine wrote to the file by its name, so the file is read from its start.
                         errors->seek(0);
                         const QString text = QString::fromLocal8Bit(errors->readAll());
                         process->deleteLater();
                         delete errors;
                         // A crash has no real exit code and is reported as -1.
                         if (listener)
                             ended(status == QProcess::NormalExit ? code : -1, text);
                     });
    process->start();
    // If the start fails, finished is never emitted, so both objects are deleted here.
    if (!process->waitForStarted()) {
        delete process;
        delete errors;
        return failed(StartResult::Failed, failure);
    }
    return {StartResult::Started, {}};
#endif
}

StartResult ProgramStarter::startOwnProgram(const StartRequest& request) const
{
    const Prepared p = prepare(request);
    if (!p.failure.started())
        return p.failure;
    return detached(p.programHost, request.arguments, p.folderHost, request.environment,
                    QStringLiteral("Nem indítható el a program: ") + request.program);
}

StartResult ProgramStarter::openWithDefault(const QString& addressOrPathText) const
{
    QString target = addressOrPathText;
    if (!isAddress(target)) {
        target = m_fs.hostPath(addressOrPathText);
        // A path text with no host path, or one naming nothing, counts as a missing document
        // rather than a failed start.
        if (target.isEmpty() || !m_fs.exists(addressOrPathText))
            return failed(StartResult::ProgramMissing,
                          QStringLiteral("Nem található a dokumentum: ") + addressOrPathText);
    }
    const QString failure = QStringLiteral("Nem sikerült megnyitni: ") + addressOrPathText;
#ifdef Q_OS_WIN
    const auto code = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success.
    if (code > 32)
        return {StartResult::Started, {}};
    return failed(StartResult::Failed, failure);
#else
    // The open command gets the address or host path as its only argument, with no working folder
    // and no added variables.
    return detached(m_openCommand, {target}, {}, {}, failure);
#endif
}

} // namespace vx
