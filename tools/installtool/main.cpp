// vxinstalltool folder PREFIX [PATHTEXT]
//   The program folder of an installation (default: the assistant's install
//   folder) as the programs find it: the path text on the first line, the host
//   folder through the prefix's drive map on the second. Existing names are
//   found without regard to case; the folder need not exist yet.
//
// vxinstalltool icon [--key] PICTURE THEMEFOLDER NAME
//   A desktop entry's icon made from a program's picture: the picture made
//   square and scaled to the icon theme's sizes, written as
//   THEMEFOLDER/<n>x<n>/apps/NAME.png; each written path on a line. --key
//   makes the background transparent: the colour of the bottom-left pixel, as
//   the programs' dialogs take it, where it reaches the edge.
//
// Exit status: 0 done, 1 failed, 2 usage error; messages on standard error.

#include "common/FileSystem.h"
#include "common/WinPath.h"
#include "common/Siblings.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;

// The sizes of hicolor's application icons that desktops ask for most.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// Pictures smaller than this are still given the menu's usual sizes.
constexpr int kLeastLargest = 48;

int tell(const QString& text, int status)
{
    QTextStream(stderr) << text << '\n';
    return status;
}

int usage()
{
    return tell(QStringLiteral("Használat:\n"
                               "  vxinstalltool folder ELŐTAG [ÚTVONAL]\n"
                               "  vxinstalltool icon [--key] KÉP TÉMAKÖNYVTÁR NÉV"),
                kUsage);
}

int folder(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return usage();
    const QString prefix = args.at(0);
    const QString text =
        args.size() > 1 ? args.at(1) : vx::productInfo(vx::Product::Assistant).installFolder;
    vx::FileSystem fs(vx::DriveMap::fromWinePrefix(prefix));
    const vx::WinPath parsed =
        vx::pathtext::isAbsoluteDrivePath(text) ? fs.parse(text) : vx::WinPath();
    if (parsed.isNull() || parsed.isRoot()) {
        return tell(QStringLiteral("A programkönyvtárat meghajtóval, a meghajtó gyökere alatt "
                                   "kell megadni (például C:\\Ruvizezadezozuva): ") +
                        text,
                    kUsage);
    }
    const QString host = fs.hostPath(parsed.text());
    if (host.isEmpty()) {
        return tell(
            QStringLiteral("A(z) %1: meghajtó nincs hozzárendelve a Wine-előtagban (%2).")
                .arg(parsed.drive(), QDir(prefix).absoluteFilePath(QStringLiteral("dosdevices"))),
            kFailed);
    }
    QTextStream out(stdout);
    out << fs.pathTextOf(host) << '\n' << host << '\n';
    return 0;
}

// The background: the pixels of the bottom-left pixel's colour that reach
// the picture's edge, so that the same colour inside a drawing stays (the
// white page on the assistant's logo, which sits on white).
void clearBackground(QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const QRgb background = image.pixel(0, h - 1);
    if (qAlpha(background) == 0)
        return;
    QList<QPoint> todo;
    auto visit = [&](int x, int y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (line[x] == background) {
            line[x] = qRgba(0, 0, 0, 0);
            todo.append(QPoint(x, y));
        }
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        if (p.x() > 0)
            visit(p.x() - 1, p.y());
        if (p.x() + 1 < w)
            visit(p.x() + 1, p.y());
        if (p.y() > 0)
            visit(p.x(), p.y() - 1);
        if (p.y() + 1 < h)
            visit(p.x(), p.y() + 1);
    }
}

QImage squareIcon(const QImage& picture, bool key)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (key)
        clearBackground(image);
    const int side = std::max(image.width(), image.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const int left = (side - image.width()) / 2;
    const int top = (side - image.height()) / 2;
    for (int y = 0; y < image.height(); ++y) {
        std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(),
                    reinterpret_cast<QRgb*>(square.scanLine(top + y)) + left);
    }
    // Premultiplied, so that scaling does not bleed the transparent colour
    // into the edges.
    return square.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int icon(QStringList args)
{
    const bool key = args.removeAll(QStringLiteral("--key")) > 0;
    if (args.size() != 3)
        return usage();
    const QString& picturePath = args.at(0);
    const QString themeFolder = args.at(1);
    const QString& name = args.at(2);
    if (!vx::pathtext::isPlainName(name))
        return tell(QStringLiteral("Hibás ikonnév: ") + name, kUsage);
    const QImage picture(picturePath);
    if (picture.isNull())
        return tell(QStringLiteral("A kép nem olvasható: ") + picturePath, kFailed);
    const QImage square = squareIcon(picture, key);
    const int largest = std::max(square.width(), kLeastLargest);
    QTextStream out(stdout);
    for (const int size : kIconSizes) {
        if (size > largest)
            break;
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        QSaveFile file(path);
        const QImage scaled =
            square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) || !scaled.save(&file, "PNG") ||
            !file.commit()) {
            return tell(QStringLiteral("Az ikon nem írható: %1 (%2)").arg(path, file.errorString()),
                        kFailed);
        }
        out << path << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QStringLiteral("folder"))
        return folder(args);
    if (command == QStringLiteral("icon"))
        return icon(args);
    return usage();
}
