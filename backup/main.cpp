#include "BackupWindows.h"
#include "CommandLine.h"
#include "Config.h"
#include "DriveMap.h"
#include "FileSystem.h"
#include "FoformUnit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

namespace {

QStringList rawArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

vx::Config loadConfig()
{
    return vx::Config::load(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                            + vx::Config::fileName());
}

} // namespace

int main(int argc, char** argv)
{
    if (vx::backup::isCommandLineRun(rawArguments(argc, argv))) {
        QCoreApplication app(argc, argv);
        return vx::backup::runCommandLine(app.arguments(), vx::DriveMap::fromEnvironment(),
                                          loadConfig());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vaultix"));
    vx::FileSystem fs(vx::DriveMap::fromEnvironment());
    vx::backup::BackupWindows windows(fs, loadConfig(), app.arguments());
    windows.foform().show();
    return app.exec();
}
