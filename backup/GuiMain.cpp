#include "backup/ui/BackupWindows.h"
#include "common/Config.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "backup/ui/FoformUnit.h"
#include "widgets/Translation.h"

#include <QApplication>

// The windows live in a module of their own, loaded only when a window is to
// be shown: an unattended run then starts without the graphics libraries.
extern "C" Q_DECL_EXPORT int vaultixGuiMain(int* argc, char** argv, const char* configFile)
{
    QApplication app(*argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vaultix"));
    vx::installHungarianTranslation();
    vx::FileSystem fs(vx::DriveMap::fromEnvironment());
    vx::backup::BackupWindows windows(fs, vx::Config::load(QString::fromUtf8(configFile)),
                                      app.arguments());
    windows.foform().show();
    return app.exec();
}
