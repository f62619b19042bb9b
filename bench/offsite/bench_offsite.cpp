#include "backup/engine/Offsite.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Pushes a backup's target folder into a restic repository as "--offsite"
// does after a backup, without the backup before it:
//   bench_offsite TARGET REPOSITORY PASSWORD-FILE [--dated]
// TARGET is a path text over $WINEPREFIX's drives. Prints the closing line;
// the exit status is 0 when the push succeeded.
namespace {

class Quiet : public vx::backup::OffsiteUi
{
public:
    void line(const QString&) override {}
    void progress(const vx::backup::OffsiteProgress&) override {}
    void idle() override {}
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "bench_offsite TARGET REPOSITORY PASSWORD-FILE [--dated]\n");
        return 2;
    }
    vx::FileSystem fs(vx::DriveMap::fromEnvironment());
    vx::Config config;
    config.offsiteRepository = args.at(2);
    config.offsitePasswordFile = QDir(args.at(3)).absolutePath();
    config.offsiteOffice = QStringLiteral("bench");
    Quiet ui;
    vx::backup::Offsite offsite(fs, config, fs.pathTextOf(QDir::currentPath()), ui);
    const vx::backup::OffsiteResult r = offsite.push(args.at(1), args.contains(QStringLiteral("--dated")));
    std::printf("%s\n", r.text.toUtf8().constData());
    return r.ok ? 0 : 1;
}
