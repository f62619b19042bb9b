#include "common/ParentConsole.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

UINT g_consoleCodePage = 0;

void restoreConsoleCodePage()
{
    SetConsoleOutputCP(g_consoleCodePage);
}

// Without a console of its own a program's standard handle is empty, unless
// the starter redirected it.
bool goesNowhere(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
}

} // namespace

void attachParentConsole()
{
    const bool out = goesNowhere(STD_OUTPUT_HANDLE);
    const bool err = goesNowhere(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (out)
        std::freopen("CONOUT$", "w", stdout);
    if (err)
        std::freopen("CONOUT$", "w", stderr);
    // The log and the messages are UTF-8; the console shows them so while the
    // program runs, and has its own code page back when it ends.
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreConsoleCodePage);
}

} // namespace vx
