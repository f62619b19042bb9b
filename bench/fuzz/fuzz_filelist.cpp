// libFuzzer target: the file-list parser and the local-name guard.
// Nothing may crash, and a local name the guard lets through must lie below
// the install folder.

#include "common/DriveMap.h"
#include "common/update/FileList.h"
#include "common/FileSystem.h"
#include "common/update/LocalPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_filelist";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Names with NUL characters make Qt warn on every run.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)quiet;
    static QTemporaryDir scratch;
    static const bool ready = QDir().mkpath(scratch.path() + QStringLiteral("/c/INST/sub"));
    static vx::FileSystem fs([] {
        vx::DriveMap map;
        map.map(QLatin1Char('C'), scratch.path() + QStringLiteral("/c"));
        return map;
    }());
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto entries = vx::update::parseFileList(bytes);
    for (const auto& e : entries) {
        vx::update::needsFetch(e.date, QStringLiteral("2025.01.10"));
        vx::update::isProgramFile(e.localName);
        const auto path = vx::update::localPathInside(fs, QStringLiteral("C:\\INST"), e.localName);
        if (!path)
            continue;
        const auto parsed = fs.parse(*path);
        if (parsed.isNull() || parsed.drive() != QLatin1Char('C') || parsed.parts().size() < 2
            || parsed.parts().first() != QStringLiteral("INST"))
            std::abort();
        const QString host = fs.hostPath(*path);
        if (!host.startsWith(scratch.path() + QStringLiteral("/c/INST/")))
            std::abort();
    }
    return 0;
}
