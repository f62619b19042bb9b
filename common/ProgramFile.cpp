/*
 * Finds the folder of the running program from the system's own record of its file. When that is
 * unavailable, it falls back to argv0 taken against the current folder.
 */
#include "common/ProgramFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vx {

QString programFileFolder(const char* argv0)
{
#ifdef Q_OS_WIN
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    // n equal to the buffer size means the path was cut short.
    if (n > 0 && n < std::size(buffer))
        return QFileInfo(QString::fromWCharArray(buffer, int(n))).absolutePath();
#else
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
#endif
    return QFileInfo(QDir::current(), QString::fromLocal8Bit(argv0)).absolutePath();
}

} // namespace vx
