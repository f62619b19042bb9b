/*
 * Starts the backup program either as a command-line run, handled here by runCommandLine with the
 * drive map and the configuration, or as the windowed program, whose entry point is loaded from a
 * separate module beside the executable. Both ways read the configuration file from the program's
 * own folder.
 */
#include "backup/engine/CommandLine.h"
#include "common/Config.h"
#include "common/DriveMap.h"
#include "common/ParentConsole.h"
#include "common/ProgramFile.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    vx::attachParentConsole();
    const QString folder = vx::programFileFolder(argv[0]);
    const QString configFile = folder + QLatin1Char('/') + vx::Config::fileName();
    // The arguments are decoded straight from argv because this decision comes before any
    // application object exists; the windowed path starts without one.
    if (vx::backup::isCommandLineRun(rawArguments(argc, argv))) {
        QCoreApplication app(argc, argv);
        return vx::backup::runCommandLine(app.arguments(), vx::DriveMap::fromEnvironment(),
                                          vx::Config::load(configFile));
    }
    // The module's exact file name: given a bare name, the loader would also
    // try other files of the folder, which an update does not guard.
    QLibrary windows(folder + QStringLiteral("/" VX_WINDOWS_MODULE));
    using Entry = int (*)(int*, char**, const char*);
    const auto entry = reinterpret_cast<Entry>(windows.resolve("vaultixGuiMain"));
    if (!entry) {
        const QByteArray why = windows.errorString().toUtf8();
        std::fprintf(stderr, "A program ablakai nem tölthetők be: %s\n", why.constData());
        // Exit code 3 means the module could not be loaded or lacks the entry point.
        return 3;
    }
    // The UTF-8 buffer lives until the call returns, because a temporary lasts to the end of the
    // full expression.
    return entry(&argc, argv, configFile.toUtf8().constData());
}
