// libFuzzer target: the import of the siblings' company lists into the
// assistant's register, with the settings files it completes entries from.
// Input: one byte picks the sibling, one the number of list entries (0 to 7),
// then the entries, then one settings record, which is put in every company
// folder the entries name (short input is filled up with zero bytes).
// Nothing may crash; the sibling's files stay as they were; the register holds
// exactly the companies the import says it added, each flagged as kept in
// that sibling; and a second import of the same list adds nothing and finds
// every entry.

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyImport.h"
#include "assistant/engine/Registry.h"
#include "common/DFuggvenyek.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

namespace {

using namespace vx;
using namespace vx::assistant;

constexpr int kYear = 2025;
const QString kWork = QStringLiteral("C:\\SIB");

struct Source
{
    ImportSource source;
    int entrySize;
    int settingsSize;
    const char* listName;
};
const Source kSources[] = {
    {ImportSource::Payrix, 235, 1088, "PXW25_CEGEK.DTA"},
    {ImportSource::Solva, 339, 1096, "CEGEK.DTA"},
    {ImportSource::Ledra, 248, 1096, "CEGEK.DTA"},
    {ImportSource::Tallix, 652, 0, "CEGLIST.DTA"},
};

class Silent : public ImportUi
{
public:
    void showMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    void importProgress(int, int) override {}
};

void require(bool ok)
{
    if (!ok)
        std::abort();
}

QByteArray take(const uint8_t*& at, const uint8_t* end, int count)
{
    QByteArray out(count, '\0');
    const qsizetype n = std::min<qsizetype>(count, end - at);
    std::memcpy(out.data(), at, size_t(n));
    at += n;
    return out;
}

void writeFile(FileSystem& fs, const QString& path, const QByteArray& bytes)
{
    WinFile f;
    if (f.open(fs, path, WinFile::Create)) {
        f.write(bytes);
        f.close();
    }
}

// Every file below a host folder with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        out.insert(f.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_companyimport";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Names with NUL characters make Qt warn on every run.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)quiet;
    static QTemporaryDir scratch;
    if (size < 2)
        return 0;

    const uint8_t* at = data + 2;
    const uint8_t* const end = data + size;
    const Source& src = kSources[data[0] % std::size(kSources)];
    const int entries = data[1] % 8;
    const QByteArray list = take(at, end, entries * src.entrySize);
    const QByteArray settings = take(at, end, src.settingsSize);

    const QString drive = scratch.path() + QStringLiteral("/c");
    QDir(drive).removeRecursively();
    QDir().mkpath(drive + QStringLiteral("/ADAT"));
    QDir().mkpath(drive + QStringLiteral("/SIB"));
    DriveMap map;
    map.map(QLatin1Char('C'), drive);
    FileSystem fs(map);
    for (const char* sibling : {"PayrixWIN", "SolvaWIN", "LedraWIN", "TallixWIN"}) {
        fs.createFolder(QStringLiteral("C:\\") + QLatin1String(sibling));
        writeFile(fs, QStringLiteral("C:\\%1\\munkadir.txt").arg(QLatin1String(sibling)),
                  kWork.toLatin1() + "\r\n");
    }
    if (entries > 0)
        writeFile(fs, kWork + QLatin1Char('\\') + QLatin1String(src.listName), list);
    // The settings record where the import looks for it, for every company
    // folder an entry names that lies inside the work folder.
    for (int i = 0; i < entries && src.settingsSize > 0; ++i) {
        const CegRekord rec =
            CompanyImport::fromListEntry(src.source, list.mid(i * src.entrySize, src.entrySize));
        const QString folder = TrimSpaces(rec.text("konyvtar"));
        if (folder.isEmpty() || folder.contains(QLatin1Char('\\')) || folder.contains(QLatin1Char('/'))
            || folder.contains(QLatin1Char(':')) || folder == QLatin1String(".")
            || folder == QLatin1String(".."))
            continue;
        const QString company = kWork + QLatin1Char('\\') + folder;
        const QString year = company + QLatin1Char('\\') + QString::number(kYear);
        if (!fs.createFolder(company) && !fs.folderExists(company))
            continue;
        fs.createFolder(year);
        writeFile(fs, year + QStringLiteral("\\ABEVCONF.DTA"), settings);
        writeFile(fs, company + QStringLiteral("\\ABVC%1.DTA").arg(kYear), settings);
    }
    const QMap<QString, QByteArray> siblingFiles = filesBelow(drive + QStringLiteral("/SIB"));

    Silent ui;
    Registry registry(fs, QStringLiteral("C:\\ADAT"), QStringLiteral("C:\\ORVEX"), OpenRetry{1, 0});
    CompanyImport::Result first, second;
    try {
        require(CompanyImport(registry, ui, kYear, OpenRetry{1, 0}).run(src.source, &first));
        require(first.read == entries);
        const QList<CegRekord> companies = registry.cegAll();
        require(companies.size() == first.added);
        for (const CegRekord& c : companies)
            require(c.flag("programok", int(src.source)));

        require(CompanyImport(registry, ui, kYear, OpenRetry{1, 0}).run(src.source, &second));
        require(second.added == 0 && second.marked == entries);
        require(registry.cegAll().size() == first.added);
    } catch (const IoError&) {
        // Shown in the general error box; what was written stays.
    }

    // Only read, but for the empty list made where there was none.
    QMap<QString, QByteArray> after = filesBelow(drive + QStringLiteral("/SIB"));
    if (entries == 0)
        require(after.take(drive + QStringLiteral("/SIB/") + QLatin1String(src.listName)).isEmpty());
    require(after == siblingFiles);
    return 0;
}
