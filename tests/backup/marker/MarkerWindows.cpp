// Stands in for the backup tool's windows module in the self-update test: the
// program loads it as it loads its windows, and it only leaves a mark (its
// age) in the working folder, so the test sees which module really runs.

#include <QtGlobal>

#include <cstdio>

extern "C" Q_DECL_EXPORT int vaultixGuiMain(int* argc, char** argv, const char* configFile)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    Q_UNUSED(configFile);
    std::FILE* f = std::fopen("ablakok.txt", "w");
    if (!f)
        return 1;
    std::fputs(VX_MARKER_AGE, f);
    std::fclose(f);
    return 0;
}
