#include "CommandLine.h"

#include "Config.h"
#include "DriveMap.h"

namespace vx::backup {

bool isCommandLineRun(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--analyze"))
           || arguments.contains(QStringLiteral("--backup"));
}

int runCommandLine(const QStringList&, const DriveMap&, const Config&)
{
    return 2;
}

} // namespace vx::backup
