/*
 * Starts the assistant: the configuration file is found beside the program file through argv[0],
 * the Qt application gets its name and Hungarian translation, and every window is built over a
 * file system mapped from the environment's drives before the main window is shown and the event
 * loop runs.
 */
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "common/Config.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/ProgramFile.h"
#include "widgets/Translation.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QString configFile = vx::programFileFolder(argv[0]) + QLatin1Char('/') + vx::Config::fileName();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvexassist"));
    vx::installHungarianTranslation();
    vx::FileSystem fs(vx::DriveMap::fromEnvironment());
    // windows lives on main's stack, so every form stays alive until app.exec() returns.
    vx::assistant::AssistantWindows windows(fs, vx::Config::load(configFile));
    windows.vezerloForm().show();
    return app.exec();
}
