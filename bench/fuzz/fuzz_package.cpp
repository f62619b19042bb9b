// libFuzzer target: the data package unpacker.
// Every input is unpacked into a scratch folder; nothing may crash, nothing
// may be written outside the target folder, and the token decoder must give
// the same bytes whatever the block boundaries are.

#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Messenger.h"
#include "common/Package.h"
#include "common/PackedDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class Silent : public vx::Messenger
{
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

// The input is fed to the decoder in pieces of blockSize bytes. Each callback repeats byte v c
// times. Appending stops once the output has reached 1 << 22 bytes (4,194,304).
QByteArray decode(const uint8_t* data, size_t size, size_t blockSize)
{
    QByteArray out;
    vx::PackedDecoder d;
    for (size_t at = 0; at < size; at += blockSize) {
        // The last piece takes what is left: size 10 with block 4 feeds 4, 4, then 2 bytes.
        const size_t n = std::min(blockSize, size - at);
        d.feed(data + at, qsizetype(n), [&out](unsigned char v, unsigned c) {
            if (out.size() < (1 << 22))
                out.append(qsizetype(c), char(v));
        });
    }
    return out;
}

// This walks the folders depth first with an explicit stack. Folders go back on the stack and only
// files are returned, hidden ones included.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QList<QString> stack{folder};
    while (!stack.isEmpty()) {
        const QDir d(stack.takeLast());
        for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                stack << fi.filePath();
            else
                out << fi.filePath();
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_package";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Names with NUL characters make Qt warn on every run.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)quiet;
    static QTemporaryDir scratch;

    // The input is decoded once as a single block and once in blocks of 1 to 7 bytes chosen by
    // size % 7. An empty input uses block 1, since a step of 0 would never advance `at`.
    if (decode(data, size, size ? size : 1) != decode(data, size, 1 + (size % 7)))
        std::abort();

    const QString drive = scratch.path() + QStringLiteral("/c");
    // A fresh drive for each input keeps files from earlier inputs out of the check below.
    QDir(drive).removeRecursively();
    QDir().mkpath(drive + QStringLiteral("/SIB"));
    {
        QFile f(drive + QStringLiteral("/SIB/datacsom.dta"));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    vx::DriveMap map;
    map.map(QLatin1Char('C'), drive);
    vx::FileSystem fs(map);
    Silent silent;
    try {
        // An IoError counts as the package being refused, not as a failure of the target.
        vx::SzetPakol(fs, silent, QStringLiteral("C:\\SIB\\datacsom.dta"), QStringLiteral("C:\\SIB\\"));
    } catch (const vx::IoError&) {
    }
    // This scans the whole scratch folder, not just the drive, so a file written beside c also
    // aborts. The package itself lies under SIB and passes.
    for (const QString& f : filesBelow(scratch.path())) {
        if (!f.startsWith(drive + QStringLiteral("/SIB/")))
            std::abort();
    }
    return 0;
}
