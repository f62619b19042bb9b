/*
 * Builds a siblings' office on disk inside a Wine prefix from an OfficePlan. It first grows the
 * plan until it holds the wanted number of files, then sizes the files. Next it creates the drive
 * folders, relative dosdevices links and planned folders. Finally it writes each file: fixed
 * content as given, the rest as seeded random bytes. The returned manifest is the plan's own, plus
 * the prefix and the counts of files and bytes written. Any failing step throws IoError built from
 * errno.
 */
#include "tools/officegen/OfficeGenerator.h"

#include "common/IoError.h"
#include "tools/officegen/OfficePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vx {

namespace {

// errno is read when the exception is built, so fail must be called directly after the call that
// failed.
[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw IoError(winErrorFromErrno(errno), path, what);
}

// made holds the folders already created, so the parents shared by many files reach the disk only
// once.
void makeFolder(const QString& path, QSet<QString>& made)
{
    if (made.contains(path))
        return;
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create folder"), path);
    made.insert(path);
}

// Relative, as Wine makes them, so the prefix can be moved as a whole.
void makeDriveLink(const QString& prefix, const char* letter, const char* target)
{
    const QString link = prefix + QStringLiteral("/dosdevices/") + QLatin1String(letter);
    // An existing link is kept, whatever it points to.
    if (QFileInfo(link).isSymLink())
        return;
#ifdef Q_OS_UNIX
    if (::symlink(target, QFile::encodeName(link).constData()) != 0)
        fail(QStringLiteral("cannot create link"), link);
#else
    if (!QFile::link(QLatin1String(target), link))
        fail(QStringLiteral("cannot create link"), link);
#endif
}

// Streams seeded random bytes; no file is ever held in memory whole.
void writeRandom(QFile& file, quint64 seed, qint64 size)
{
    SeededRandom r(seed);
    constexpr qint64 chunk = 1 << 16;
    // One 64 KiB buffer per thread is reused by every call.
    static thread_local QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = std::min(left, chunk);
        char* out = buffer.data();
        for (qint64 i = 0; i < n; i += 8) {
            const quint64 v = r.next();
            // Each 64-bit value fills up to eight bytes, and the last one is cut to what remains
            // of the chunk: a 13-byte chunk takes 8 bytes and then 5.
            std::memcpy(out + i, &v, std::min<qint64>(8, n - i));
        }
        if (file.write(out, n) != n)
            fail(QStringLiteral("cannot write"), file.fileName());
        left -= n;
    }
}

} // namespace

OfficeOptions OfficeOptions::big(quint32 seed)
{
    OfficeOptions o;
    o.seed = seed;
    o.companiesPerSibling = 8;
    o.firstYear = 2014;
    o.targetFiles = 30000;
    // 2.3 billion bytes, against 2 GiB = 2,147,483,648.
    o.targetBytes = qint64(2300) * 1000 * 1000; // comfortably over 2 GiB
    return o;
}

// Linear search; null when no sibling has the row, in which case workFolder and installFolder
// return an empty string.
const OfficeSibling* OfficeManifest::sibling(Row row) const
{
    for (const OfficeSibling& s : siblings)
        if (s.row == row)
            return &s;
    return nullptr;
}

QString OfficeManifest::workFolder(Row row) const
{
    const OfficeSibling* s = sibling(row);
    return s ? s->workFolder : QString();
}

QString OfficeManifest::installFolder(Row row) const
{
    const OfficeSibling* s = sibling(row);
    return s ? s->installFolder : QString();
}

// Counts distinct names across all lists, so a company listed under several siblings counts once.
int OfficeManifest::companyCount() const
{
    QSet<QString> names;
    for (const QList<OfficeCompany>& list : companies)
        for (const OfficeCompany& c : list)
            names.insert(c.name);
    return int(names.size());
}

OfficeManifest generateOffice(const QString& prefixHostFolder, const OfficeOptions& options)
{
    int companies = std::max(1, options.companiesPerSibling);
    auto plan = std::make_unique<OfficePlan>(options, companies);
    if (options.targetFiles > 0) {
        // Grow the office company by company until it holds enough files.
        while (qint64(plan->files().size()) < options.targetFiles) {
            const double perCompany = double(plan->files().size()) / companies;
            // Estimates the company count from the current files per company. For example, a
            // target of 30000 with 8 companies holding 2000 files is 250 per company, so 120
            // companies. Taking at least companies + 1 guarantees progress; the loop repeats while
            // the new plan still falls short.
            const int wanted = int(std::ceil(options.targetFiles / std::max(1.0, perCompany)));
            companies = std::max(companies + 1, wanted);
            plan = std::make_unique<OfficePlan>(options, companies);
        }
    }
    // Sizes are assigned only once the final plan is fixed.
    plan->sizeFiles();

    const QString prefix = QDir(prefixHostFolder).absolutePath();
    QSet<QString> made;
    makeFolder(prefix + QStringLiteral("/dosdevices"), made);
    makeFolder(prefix + QStringLiteral("/drive_c"), made);
    makeFolder(prefix + QStringLiteral("/drive_d"), made);
    makeDriveLink(prefix, "c:", "../drive_c");
    makeDriveLink(prefix, "d:", "../drive_d");
    for (const QString& rel : plan->folders())
        makeFolder(prefix + QLatin1Char('/') + rel, made);

    OfficeManifest manifest = plan->manifest();
    manifest.prefix = prefix;
    for (const PlannedFile& f : plan->files()) {
        const QString path = prefix + QLatin1Char('/') + f.relPath;
        // The file's own folder is created too, in case the plan's folder list leaves it out.
        makeFolder(QFileInfo(path).path(), made);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("cannot create"), path);
        if (f.fixed) {
            if (file.write(f.content) != f.content.size())
                fail(QStringLiteral("cannot write"), path);
        } else {
            const QByteArray rel = f.relPath.toUtf8();
            // The seed mixes a hash of the relative path with options.seed, so a file's bytes
            // depend only on its path and the seed, not on the order of writing.
            writeRandom(file,
                        hashBytes(rel.constData(), rel.size(), options.seed * 0x100000001B3ULL),
                        f.size);
        }
        file.close();
        ++manifest.fileCount;
        manifest.byteCount += f.size;
    }
    return manifest;
}

} // namespace vx
