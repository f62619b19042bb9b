/*
 * Tests the layer that maps Windows-style path text such as C:\ADAT onto host folders of a
 * Wine-style prefix, resolving names without regard to case while preferring an exact spelling.
 * init builds a fresh prefix in a temporary folder and a FileSystem over its drive map before each
 * test, and cleanup removes them again. Tests make files straight on the host, ask for them
 * through path text, and change folders behind the layer's back to check that cached listings are
 * refreshed. Further slots cover committed temporary writes, leftover temp clean-up, folder locks,
 * text files and ForceFolders.
 */
#include "common/DFuggvenyek.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vx;

namespace {

// A Wine-style prefix: c: as a relative link into the prefix, d: as an
// absolute link to a folder beside it, plus the device entries Wine keeps
// next to the drives. "outside" belongs to no drive.
struct Prefix
{
    // Removed with its contents when the Prefix is destroyed; c, d and outside are canonical host
    // paths inside it.
    QTemporaryDir dir;
    QString c, d, outside;

    // The root is made canonical first so host paths compare equal to the layer's answers even
    // when the temporary folder lies behind a symbolic link. c: is linked relatively and d:
    // absolutely to cover both forms; c:: and com1 are device entries, and e: points at a folder
    // never made, and driveMapFromPrefix expects all three left out of the map.
    Prefix()
    {
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        QDir(root).mkpath(QStringLiteral("prefix/drive_c"));
        QDir(root).mkpath(QStringLiteral("prefix/dosdevices"));
        QDir(root).mkpath(QStringLiteral("disk_d"));
        QDir(root).mkpath(QStringLiteral("outside"));
        c = root + QStringLiteral("/prefix/drive_c");
        d = root + QStringLiteral("/disk_d");
        outside = root + QStringLiteral("/outside");
        const QString dev = root + QStringLiteral("/prefix/dosdevices/");
        QFile::link(QStringLiteral("../drive_c"), dev + QStringLiteral("c:"));
        QFile::link(d, dev + QStringLiteral("d:"));
        QFile::link(QStringLiteral("/dev/null"), dev + QStringLiteral("c::"));
        QFile::link(QStringLiteral("/dev/ttyS0"), dev + QStringLiteral("com1"));
        QFile::link(root + QStringLiteral("/gone"), dev + QStringLiteral("e:"));
    }
    // Recomputed from the canonical root on each call, so it agrees with c and d.
    QString prefix() const { return QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/prefix"); }
    DriveMap map() const { return DriveMap::fromWinePrefix(prefix()); }
};

// Writes straight to the host, past the layer, as another program would, making parent folders
// first. A failing QVERIFY returns from this helper only, so the calling test goes on.
void makeFile(const QString& host, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(host).path());
    QFile f(host);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file gives an empty array, so a wrong host path shows up as a content mismatch.
QByteArray readHost(const QString& host)
{
    QFile f(host);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef Q_OS_UNIX
// Gives a folder back an earlier modification time, as a change in the same
// tick of the file system's clock leaves it.
void setFolderTime(const QString& host, const struct timespec& t)
{
    // Access and modification times are both set to t; flag 0 follows symbolic links.
    const struct timespec times[2] = {t, t};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(host).constData(), times, 0), 0);
}

// Returns st_mtim, the modification time with nanoseconds, so setFolderTime can restore it
// exactly.
struct timespec folderTime(const QString& host)
{
    struct stat st;
    ::stat(QFile::encodeName(host).constData(), &st);
    return st.st_mtim;
}
#endif

} // namespace

class TestFileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void driveMapFromPrefix();
    void reverseMap_data();
    void reverseMap();
    void lookUp_data();
    void lookUp();
    void exactSpellingPreferred();
    void listingSpellings();
    void createdThroughLayerFoundAfterListing();
    void externalChangeInSameTickFound();
    void renameAndRemoveKeepCacheRight();
    void folderReplacedOutsideFoundAgain();
    void currentFolderIsPathText();
    void fileFacts();
    void readOnlyFailsReadWriteEvenForRoot();
    void textFiles();
    void forceFolders();
    void forceFoldersDoubledBackslashAndCase();
    void tempWritesOfOneFileDoNotShare();
    void failedTempWriteLeavesOldFile();
    void leftoverTempsRemovedButNotLiveOnes();
    void folderLockOneHolderAtATime();

private:
    // Both are remade by init for every slot, so no cache or host file carries over between tests.
    std::unique_ptr<Prefix> m_prefix;
    std::unique_ptr<FileSystem> m_fs;
};

void TestFileSystem::init()
{
    m_prefix = std::make_unique<Prefix>();
    m_fs = std::make_unique<FileSystem>(m_prefix->map());
}

// Reset in reverse order of creation: the FileSystem built from the prefix's map goes before the
// temporary folder is deleted.
void TestFileSystem::cleanup()
{
    m_fs.reset();
    m_prefix.reset();
}

// Only C and D appear in letters(); the device entries, the dangling e: link and c:: are skipped.
// Z: is answered as the host root, an empty root string, even with no z: entry.
void TestFileSystem::driveMapFromPrefix()
{
    const DriveMap map = m_prefix->map();
    QCOMPARE(map.letters(), QList<QChar>({QLatin1Char('C'), QLatin1Char('D')}));
    QCOMPARE(map.hostRoot(QLatin1Char('c')), std::optional<QString>(m_prefix->c));
    QCOMPARE(map.hostRoot(QLatin1Char('D')), std::optional<QString>(m_prefix->d));
    QVERIFY(!map.hostRoot(QLatin1Char('E')));
    // No z: entry: Z: is the host's root.
    QCOMPARE(map.hostRoot(QLatin1Char('Z')), std::optional<QString>(QString()));
    // Wine's usual z: entry names the same root; the longest root still wins.
    DriveMap withZ = map;
    // With z: mapped to / every host path lies under Z:, yet a path under the c: root still comes
    // out as C:\X, so the longest matching root decides.
    withZ.map(QLatin1Char('z'), QStringLiteral("/"));
    QString outsideText = m_prefix->outside;
    outsideText.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Outside every drive the text is Z: followed by the host path with slashes turned to
    // backslashes.
    QCOMPARE(withZ.toPathText(m_prefix->outside), u"Z:"_qs + outsideText);
    QCOMPARE(withZ.toPathText(m_prefix->c + QStringLiteral("/X")), u"C:\\X"_qs);

    makeFile(m_prefix->d + QStringLiteral("/MENTES/a.txt"), "d");
    QCOMPARE(m_fs->hostPath(QStringLiteral("D:\\MENTES\\a.txt")),
             m_prefix->d + QStringLiteral("/MENTES/a.txt"));
    // An unmapped drive gives an empty host path and does not exist, rather than raising an error.
    QVERIFY(m_fs->hostPath(QStringLiteral("E:\\x")).isEmpty());
    QVERIFY(!m_fs->exists(QStringLiteral("E:\\x")));
}

void TestFileSystem::reverseMap_data()
{
    // {c}, {d} and {o} stand for the host roots of c:, d: and outside; reverseMap fills them in,
    // with backslashes in the expected column. The "prefix of a root" row is a folder whose name
    // merely starts with drive_c, which is not inside C: and so maps through Z:.
    QTest::addColumn<QString>("relHost"); // under the temporary folder, {c} {d} {o} marks
    QTest::addColumn<QString>("expected");
    QTest::newRow("c: root") << u"{c}"_qs << u"C:\\"_qs;
    QTest::newRow("inside c:") << u"{c}/LEDRAWIN/ADAT"_qs << u"C:\\LEDRAWIN\\ADAT"_qs;
    QTest::newRow("inside d:") << u"{d}/MENTES"_qs << u"D:\\MENTES"_qs;
    QTest::newRow("prefix of a root is no match") << u"{c}x/y"_qs << u"Z:{c}x\\y"_qs;
    QTest::newRow("outside every drive") << u"{o}/prog"_qs << u"Z:{o}\\prog"_qs;
    QTest::newRow("host root") << u"/"_qs << u"Z:\\"_qs;
}

void TestFileSystem::reverseMap()
{
    QFETCH(QString, relHost);
    QFETCH(QString, expected);
    // fill substitutes the marks; with windows true the host roots are written with backslashes so
    // they fit inside Z: path text.
    auto fill = [&](QString s, bool windows) {
        auto form = [&](QString h) {
            if (windows)
                h.replace(QLatin1Char('/'), QLatin1Char('\\'));
            return h;
        };
        s.replace(u"{c}"_qs, form(m_prefix->c));
        s.replace(u"{d}"_qs, form(m_prefix->d));
        s.replace(u"{o}"_qs, form(m_prefix->outside));
        return s;
    };
    const QString host = fill(relHost, false);
    const QString text = fill(expected, true);
    QCOMPARE(m_prefix->map().toPathText(host), text);
    // And back: the path text names the same host folder.
    QDir().mkpath(host);
    QCOMPARE(QFileInfo(m_fs->hostPath(text)).canonicalFilePath(),
             QFileInfo(host).canonicalFilePath());
}

void TestFileSystem::lookUp_data()
{
    // Every row names the same file made by lookUp. Case is folded for accented letters too, but
    // an unaccented letter is another letter, so FOKONYV does not find főkönyv; doubled
    // backslashes, . and .. are normalized before the lookup.
    QTest::addColumn<QString>("pathText");
    QTest::addColumn<QString>("expectedHost"); // under c:, empty when not found
    const QString file = QStringLiteral("/főkönyv/Cég1/Adat.dta");
    QTest::newRow("exact") << u"C:\\főkönyv\\Cég1\\Adat.dta"_qs << file;
    QTest::newRow("upper case with accents") << u"C:\\FŐKÖNYV\\CÉG1\\ADAT.DTA"_qs << file;
    QTest::newRow("mixed case, lower drive") << u"c:\\FőKöNyV\\cég1\\adat.DTA"_qs << file;
    QTest::newRow("doubled backslashes") << u"C:\\\\FŐKÖNYV\\\\CÉG1\\\\ADAT.DTA"_qs << file;
    QTest::newRow("dot and dot-dot") << u"C:\\FŐKÖNYV\\.\\X\\..\\CÉG1\\ADAT.DTA"_qs << file;
    QTest::newRow("folder with trailing backslash")
        << u"C:\\FŐKÖNYV\\CÉG1\\"_qs << u"/főkönyv/Cég1"_qs;
    QTest::newRow("unaccented is another name") << u"C:\\FOKONYV\\CEG1\\ADAT.DTA"_qs << QString();
    QTest::newRow("missing leaf") << u"C:\\FŐKÖNYV\\CÉG1\\NINCS.DTA"_qs << QString();
}

void TestFileSystem::lookUp()
{
    QFETCH(QString, pathText);
    QFETCH(QString, expectedHost);
    makeFile(m_prefix->c + QStringLiteral("/főkönyv/Cég1/Adat.dta"), "abc");

    // An empty expected host means the path must not exist; hostPath is then left unchecked.
    if (expectedHost.isEmpty()) {
        QVERIFY(!m_fs->exists(pathText));
        return;
    }
    QVERIFY(m_fs->exists(pathText));
    QCOMPARE(m_fs->hostPath(pathText), m_prefix->c + expectedHost);
}

// Three host files differ only in case, in the folder or in the name. Each exact spelling must
// reach its own file; MAPPA\TESZT.TXT has no exact match inside MAPPA, whose only case-blind match
// is Teszt.txt.
void TestFileSystem::exactSpellingPreferred()
{
    makeFile(m_prefix->c + QStringLiteral("/Mappa/Teszt.txt"), "mappa-teszt");
    makeFile(m_prefix->c + QStringLiteral("/Mappa/TESZT.TXT"), "mappa-TESZT");
    makeFile(m_prefix->c + QStringLiteral("/MAPPA/Teszt.txt"), "MAPPA-teszt");
    const struct
    {
        const char16_t* text;
        const char* content;
    } cases[] = {
        {u"C:\\Mappa\\Teszt.txt", "mappa-teszt"},
        {u"C:\\Mappa\\TESZT.TXT", "mappa-TESZT"},
        {u"C:\\MAPPA\\Teszt.txt", "MAPPA-teszt"},
        // MAPPA has one spelling only: found without regard to case.
        {u"C:\\MAPPA\\TESZT.TXT", "MAPPA-teszt"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        QCOMPARE(readHost(m_fs->hostPath(text)), QByteArray(c.content));
        // Asked again (now from the caches), the answer stays.
        QCOMPARE(readHost(m_fs->hostPath(text)), QByteArray(c.content));
    }
}

// A listing's answers without a disk: the exact spelling first, then the
// last listed of the spellings that differ in case alone, accented letters
// included; a dropped spelling leaves the others found.
void TestFileSystem::listingSpellings()
{
    Listing l;
    for (const QString& n : {u"Cegek.dta"_qs, u"CEGEK.DTA"_qs, u"Főkönyv"_qs, u"árvíz.txt"_qs})
        l.insert(n);
    QCOMPARE(l.find(u"Cegek.dta"_qs), u"Cegek.dta"_qs);
    QCOMPARE(l.find(u"CEGEK.DTA"_qs), u"CEGEK.DTA"_qs);
    // cegek.DTA matches two spellings without regard to case; the one listed later, CEGEK.DTA, is
    // returned.
    QCOMPARE(l.find(u"cegek.DTA"_qs), u"CEGEK.DTA"_qs);
    QCOMPARE(l.find(u"FŐKÖNYV"_qs), u"Főkönyv"_qs);
    QCOMPARE(l.find(u"ÁRVÍZ.TXT"_qs), u"árvíz.txt"_qs);
    // Accented and plain letters never fold together, and a shorter prefix of a name is no match.
    QVERIFY(l.find(u"FOKONYV"_qs).isNull());
    QVERIFY(l.find(u"CEGEK.DT"_qs).isNull());
    l.drop(u"CEGEK.DTA"_qs);
    // With CEGEK.DTA dropped, the remaining case-blind match Cegek.dta answers.
    QCOMPARE(l.find(u"cegek.DTA"_qs), u"Cegek.dta"_qs);
    // Entered after the folding: found, and the latest spelling wins.
    l.add(u"cEGEK.DTA"_qs);
    QCOMPARE(l.find(u"CEGEK.dta"_qs), u"cEGEK.DTA"_qs);
    l.drop(u"Cegek.dta"_qs);
    l.drop(u"cEGEK.DTA"_qs);
    QVERIFY(l.find(u"cegek.dta"_qs).isNull());
    // Dropped and entered again: found once more, with facts asked afresh.
    l.add(u"CEGEK.DTA"_qs);
    QCOMPARE(l.find(u"cegek.dta"_qs), u"CEGEK.DTA"_qs);
    // The re-entered name holds no facts from before it was dropped.
    QVERIFY(!l.statAt(l.indexOf(u"CEGEK.DTA")));

    // A folder of many names: every one found after the tables have grown,
    // in either case, and a dropped one no longer.
    Listing big;
    // Enough names for the tables to have grown; looking each up in upper case makes every find go
    // through case folding rather than an exact hit.
    for (int i = 0; i < 3000; ++i)
        big.insert(u"Név%1.DTA"_qs.arg(i));
    big.drop(u"Név17.DTA"_qs);
    for (int i = 0; i < 3000; ++i) {
        const QString name = u"Név%1.DTA"_qs.arg(i);
        const QString found = big.find(name.toUpper());
        QCOMPARE(found, i == 17 ? QString() : name);
    }
    // A new spelling entered after a drop is found for the same folded name.
    big.insert(u"NÉV17.dta"_qs);
    QCOMPARE(big.find(u"név17.DTA"_qs), u"NÉV17.dta"_qs);

    // A folder as it is read (appended, then indexed once) follows the same
    // rules; a name read twice (two byte spellings that decode alike) is one
    // entry, so dropping it leaves no twin behind.
    Listing read;
    // Cegek.dta is appended twice; after index it is one entry, so one drop leaves only CEGEK.DTA
    // to answer.
    for (const QString& n : {u"Cegek.dta"_qs, u"CEGEK.DTA"_qs, u"Cegek.dta"_qs, u"Főkönyv"_qs})
        read.append(n);
    read.index();
    QCOMPARE(read.find(u"Cegek.dta"_qs), u"Cegek.dta"_qs);
    QCOMPARE(read.find(u"cegek.DTA"_qs), u"CEGEK.DTA"_qs);
    QCOMPARE(read.find(u"FŐKÖNYV"_qs), u"Főkönyv"_qs);
    read.drop(u"Cegek.dta"_qs);
    QCOMPARE(read.find(u"Cegek.dta"_qs), u"CEGEK.DTA"_qs);
}

// The two misses make the layer list ADAT and cache it, so the later finds show that entries made
// through the layer go into that cached listing.
void TestFileSystem::createdThroughLayerFoundAfterListing()
{
    QVERIFY(QDir().mkpath(m_prefix->c + QStringLiteral("/ADAT")));
    // A miss that lists the folder, so what follows comes from the cache.
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\adat\\uj.dta")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\adat\\ujmappa")));

    WinFile f;
    QVERIFY(f.open(*m_fs, QStringLiteral("C:\\adat\\Uj.dta"), WinFile::Create));
    f.write(QByteArray("12345"));
    f.close();
    QVERIFY(m_fs->fileExists(QStringLiteral("C:\\ADAT\\UJ.DTA")));
    // The file keeps its creation spelling, Uj.dta, inside the folder's host spelling ADAT.
    QCOMPARE(m_fs->hostPath(QStringLiteral("c:\\adat\\uj.dta")),
             m_prefix->c + QStringLiteral("/ADAT/Uj.dta"));

    // Replacing under another spelling keeps the file's own.
    QVERIFY(f.open(*m_fs, QStringLiteral("C:\\ADAT\\UJ.DTA"), WinFile::Create));
    f.close();
    // Opening with Create under UJ.DTA must reuse Uj.dta; a second file would show as a second
    // entry here.
    QCOMPARE(QDir(m_prefix->c + QStringLiteral("/ADAT")).entryList(QDir::Files),
             QStringList({u"Uj.dta"_qs}));

    QVERIFY(m_fs->createFolder(QStringLiteral("C:\\adat\\ÚjMappa")));
    // Host names are UTF-8, whatever the locale says.
    struct stat st;
    // Checked through the raw byte name, since the locale could make QFile encode the name
    // differently.
    QCOMPARE(::stat((QFile::encodeName(m_prefix->c) + "/ADAT/\xC3\x9AjMappa").constData(), &st), 0);
    QVERIFY(m_fs->folderExists(QStringLiteral("C:\\ADAT\\ÚJMAPPA")));
    QVERIFY(m_fs->createFolder(QStringLiteral("C:\\ADAT\\ÚJMAPPA\\Belső")));
    QVERIFY(QFileInfo(m_prefix->c + QStringLiteral("/ADAT/ÚjMappa/Belső")).isDir());
    int err = 0;
    // Creating a folder that exists under another case fails with ErrAlreadyExists, and one whose
    // parent is missing with ErrPathNotFound; the code comes back through the optional out
    // pointer.
    QVERIFY(!m_fs->createFolder(QStringLiteral("C:\\adat\\újmappa"), &err));
    QCOMPARE(err, int(ErrAlreadyExists));
    QVERIFY(!m_fs->createFolder(QStringLiteral("C:\\NINCS\\X"), &err));
    QCOMPARE(err, int(ErrPathNotFound));

    // writeLines saves through a temporary file, and the listing below must show only the final
    // names.
    textfile::writeLines(*m_fs, QStringLiteral("C:\\ADAT\\Naplo.txt"), {u"sor"_qs});
    QVERIFY(m_fs->fileExists(QStringLiteral("C:\\adat\\NAPLO.TXT")));
    // No temporary file of the save is left over.
    QCOMPARE(QDir(m_prefix->c + QStringLiteral("/ADAT")).entryList(QDir::Files),
             QStringList({u"Naplo.txt"_qs, u"Uj.dta"_qs}));
}

void TestFileSystem::externalChangeInSameTickFound()
{
    // Another program adds a file to a folder just listed, and the folder's
    // time does not move on (a coarse clock). The new file must still be
    // found: a listing taken while its folder was fresh is not trusted.
#ifndef Q_OS_UNIX
    QSKIP("the folder's time is set back through a POSIX call");
#else
    const QString folder = m_prefix->c + QStringLiteral("/KOZOS");
    QVERIFY(QDir().mkpath(folder));
    // However slow the machine, the listing below is taken while the folder's
    // time is fresh.
    struct timespec listed = folderTime(folder);
    // The time is moved one second ahead and that same value is restored after the new file is
    // made, so the folder's time does not change across the change.
    listed.tv_sec += 1;
    setFolderTime(folder, listed);
    // This miss lists KOZOS while its time is the fresh one just set.
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\kozos\\masik.dta")));
    makeFile(folder + QStringLiteral("/Masik.dta"));
    setFolderTime(folder, listed);
    // Passes only if the layer re-reads a listing taken while the folder's time was fresh.
    QVERIFY(m_fs->fileExists(QStringLiteral("C:\\KOZOS\\MASIK.DTA")));
#endif
}

// The two exists calls cache listings of Cegek and Al, so each rename and remove that follows must
// update those caches for the later lookups to agree.
void TestFileSystem::renameAndRemoveKeepCacheRight()
{
    makeFile(m_prefix->c + QStringLiteral("/Cegek/Regi.dta"), "regi");
    makeFile(m_prefix->c + QStringLiteral("/Cegek/Cel.dta"), "cel");
    makeFile(m_prefix->c + QStringLiteral("/Cegek/Al/benne.txt"), "benne");
    QVERIFY(m_fs->exists(QStringLiteral("C:\\CEGEK\\REGI.DTA")));
    QVERIFY(m_fs->exists(QStringLiteral("C:\\CEGEK\\AL\\BENNE.TXT")));

    // The new name keeps the spelling given, Uj.dta, while the folder stays Cegek.
    QVERIFY(m_fs->rename(QStringLiteral("C:\\CEGEK\\REGI.DTA"), QStringLiteral("C:\\cegek\\Uj.dta")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\CEGEK\\REGI.DTA")));
    QCOMPARE(readHost(m_fs->hostPath(QStringLiteral("C:\\CEGEK\\UJ.DTA"))), QByteArray("regi"));

    // Onto an existing file: replaced, which keeps its own spelling.
    QVERIFY(m_fs->rename(QStringLiteral("C:\\cegek\\uj.dta"), QStringLiteral("C:\\CEGEK\\CEL.DTA")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\CEGEK\\UJ.DTA")));
    // Renaming onto CEL.DTA replaces Cel.dta in place: the host name keeps its spelling and takes
    // the old content.
    QCOMPARE(m_fs->hostPath(QStringLiteral("C:\\CEGEK\\CEL.DTA")),
             m_prefix->c + QStringLiteral("/Cegek/Cel.dta"));
    QCOMPARE(readHost(m_prefix->c + QStringLiteral("/Cegek/Cel.dta")), QByteArray("regi"));

    // Renaming a folder must make paths below the old name vanish and paths below the new name
    // resolve.
    QVERIFY(m_fs->rename(QStringLiteral("C:\\CEGEK\\AL"), QStringLiteral("C:\\CEGEK\\Masik")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\CEGEK\\AL\\BENNE.TXT")));
    QVERIFY(m_fs->fileExists(QStringLiteral("C:\\CEGEK\\MASIK\\BENNE.TXT")));

    QVERIFY(m_fs->remove(QStringLiteral("C:\\CEGEK\\MASIK\\BENNE.TXT")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\CEGEK\\MASIK\\BENNE.TXT")));
    QVERIFY(m_fs->remove(QStringLiteral("C:\\cegek\\masik")));
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\CEGEK\\MASIK")));
    // Removing or renaming a missing entry reports ErrFileNotFound through the out pointer.
    int err = 0;
    QVERIFY(!m_fs->remove(QStringLiteral("C:\\CEGEK\\MASIK"), &err));
    QCOMPARE(err, int(ErrFileNotFound));
    QVERIFY(!m_fs->rename(QStringLiteral("C:\\CEGEK\\NINCS"), QStringLiteral("C:\\CEGEK\\X"), &err));
    QCOMPARE(err, int(ErrFileNotFound));
}

void TestFileSystem::folderReplacedOutsideFoundAgain()
{
    makeFile(m_prefix->c + QStringLiteral("/ADAT/ceg1/a.dta"));
    QVERIFY(m_fs->exists(QStringLiteral("C:\\ADAT\\CEG1\\A.DTA")));
    // Another program takes the company folder away; the program makes it
    // again under its own spelling and must find it from then on.
    QVERIFY(QDir(m_prefix->c + QStringLiteral("/ADAT/ceg1")).removeRecursively());
    // The cached listing still names ceg1, yet the file must be reported gone.
    QVERIFY(!m_fs->exists(QStringLiteral("C:\\ADAT\\CEG1\\A.DTA")));
    QVERIFY(m_fs->createFolder(QStringLiteral("C:\\ADAT\\Ceg1")));
    WinFile f;
    QVERIFY(f.open(*m_fs, QStringLiteral("C:\\ADAT\\Ceg1\\B.DTA"), WinFile::Create));
    f.close();
    QVERIFY(m_fs->fileExists(QStringLiteral("C:\\ADAT\\CEG1\\B.DTA")));
    // Found under the new host spelling Ceg1, not the removed ceg1.
    QCOMPARE(m_fs->hostPath(QStringLiteral("C:\\ADAT\\CEG1\\B.DTA")),
             m_prefix->c + QStringLiteral("/ADAT/Ceg1/B.DTA"));
}

// The current folder is held as path text inside the layer: relative paths resolve against it, a
// leading backslash against its drive root, .. climbs from it, and the process's own working
// folder never changes.
void TestFileSystem::currentFolderIsPathText()
{
    const QString processFolder = QDir::currentPath();
    makeFile(m_prefix->c + QStringLiteral("/Prog/Sub/f.txt"), "f");
    QVERIFY(m_fs->setCurrentFolder(QStringLiteral("C:\\PROG")));
    QCOMPARE(m_fs->currentFolder(), u"C:\\PROG"_qs);
    QVERIFY(m_fs->fileExists(QStringLiteral("SUB\\F.TXT")));
    QCOMPARE(m_fs->absolute(QStringLiteral("Sub\\f.txt")), u"C:\\PROG\\Sub\\f.txt"_qs);
    QCOMPARE(m_fs->absolute(QStringLiteral("\\X")), u"C:\\X"_qs);
    QCOMPARE(m_fs->absolute(QStringLiteral("..\\Y")), u"C:\\Y"_qs);
    // A missing folder and a file are both refused, and the current folder stays C:\PROG.
    QVERIFY(!m_fs->setCurrentFolder(QStringLiteral("C:\\NINCS")));
    QVERIFY(!m_fs->setCurrentFolder(QStringLiteral("C:\\PROG\\SUB\\F.TXT")));
    QCOMPARE(m_fs->currentFolder(), u"C:\\PROG"_qs);
    QCOMPARE(QDir::currentPath(), processFolder);
}

// facts reports existence, kind, read-only flag, size and last write time for one path; 1234 is
// the byte count makeFile wrote.
void TestFileSystem::fileFacts()
{
    const QString host = m_prefix->c + QStringLiteral("/Adat/f.dta");
    makeFile(host, QByteArray(1234, 'x'));
    const FileFacts f = m_fs->facts(QStringLiteral("C:\\ADAT\\F.DTA"));
    QVERIFY(f.exists);
    QVERIFY(!f.isFolder);
    QVERIFY(!f.readOnly);
    QCOMPARE(f.size, 1234);
    QCOMPARE(f.lastWrite(), QFileInfo(host).lastModified());
    QVERIFY(m_fs->folderExists(QStringLiteral("C:\\ADAT")));
    QVERIFY(!m_fs->fileExists(QStringLiteral("C:\\ADAT")));
    QVERIFY(!m_fs->folderExists(QStringLiteral("C:\\ADAT\\F.DTA")));
    QVERIFY(!m_fs->facts(QStringLiteral("C:\\ADAT\\G.DTA")).exists);
    // For a folder not yet made, freeBytes is taken from the drive it would be on.
    QVERIFY(m_fs->freeBytes(QStringLiteral("C:\\")) > 0);
    // A folder yet to be made: the drive it would be on.
    QVERIFY(m_fs->freeBytes(QStringLiteral("D:\\MENTES\\20250101")) > 0);
}

// The file is made read-only through its permission bits. ReadWrite and Create opens, writeLines
// and remove must all fail with ErrAccessDenied whichever user runs the test, and as root can open
// such a file for writing, the layer has to check the bits itself; Read still works.
void TestFileSystem::readOnlyFailsReadWriteEvenForRoot()
{
    const QString host = m_prefix->c + QStringLiteral("/Adat/CEGEK.DTA");
    makeFile(host, "lista");
    QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString text = QStringLiteral("C:\\ADAT\\cegek.dta");
    QVERIFY(m_fs->facts(text).readOnly);

    WinFile f;
    QVERIFY(!f.open(*m_fs, text, WinFile::ReadWrite));
    QCOMPARE(f.error(), int(ErrAccessDenied));
    QVERIFY(!f.open(*m_fs, text, WinFile::Create));
    QCOMPARE(f.error(), int(ErrAccessDenied));
    QVERIFY_THROWS_EXCEPTION(IoError, textfile::writeLines(*m_fs, text, {u"x"_qs}));
    int err = 0;
    QVERIFY(!m_fs->remove(text, &err));
    QCOMPARE(err, int(ErrAccessDenied));
    QCOMPARE(readHost(host), QByteArray("lista"));

    QVERIFY(f.open(*m_fs, text, WinFile::Read));
    char buf[5];
    f.readExactly(buf, 5);
    QCOMPARE(QByteArray(buf, 5), QByteArray("lista"));
    f.close();

    // A missing leaf gives ErrFileNotFound, a missing folder on the way ErrPathNotFound.
    QVERIFY(!f.open(*m_fs, QStringLiteral("C:\\ADAT\\NINCS.DTA"), WinFile::Read));
    QCOMPARE(f.error(), int(ErrFileNotFound));
    QVERIFY(!f.open(*m_fs, QStringLiteral("C:\\NINCS\\X.DTA"), WinFile::Create));
    QCOMPARE(f.error(), int(ErrPathNotFound));
}

namespace {

// Collects every file ending in .vxtmp below a host folder, subfolders included.
QStringList tempsIn(const QString& hostFolder)
{
    QStringList out;
    QDirIterator it(hostFolder, {QStringLiteral("*.vxtmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

// Two TempWrites of one target each get their own temporary file, as the count of 2 shows. Each
// commit replaces the whole target, so after b only its 6 bytes remain and no tail of a's 20 bytes
// survives.
void TestFileSystem::tempWritesOfOneFileDoNotShare()
{
    makeFile(m_prefix->d + QStringLiteral("/Cel.dta"), "old");
    // Listed first, so that the commit must enter the new file itself.
    QVERIFY(m_fs->fileExists(QStringLiteral("D:\\CEL.DTA")));
    TempWrite a(*m_fs, QStringLiteral("D:\\cel.dta"));
    TempWrite b(*m_fs, QStringLiteral("D:\\CEL.DTA"));
    QCOMPARE(tempsIn(m_prefix->d).size(), 2);
    a.write("first writer, longer");
    b.write("second");
    a.commit();
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/Cel.dta")), QByteArray("first writer, longer"));
    b.commit();
    // Each whole, the last one wins; both went into the existing spelling.
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/Cel.dta")), QByteArray("second"));
    QCOMPARE(QDir(m_prefix->d).entryList(QDir::Files), QStringList{u"Cel.dta"_qs});
    // The cached facts must give b's size, 6, not the size from the earlier listing.
    QCOMPARE(m_fs->facts(QStringLiteral("D:\\CEL.DTA")).size, 6);

    // UJ\.. is normalized away, so the file lands straight in d: and no folder UJ is needed.
    m_fs->writeFile(QStringLiteral("D:\\UJ\\..\\uj.txt"), "new");
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/uj.txt")), QByteArray("new"));
    QVERIFY(m_fs->fileExists(QStringLiteral("D:\\UJ.TXT")));
}

void TestFileSystem::failedTempWriteLeavesOldFile()
{
    makeFile(m_prefix->d + QStringLiteral("/cel.dta"), "old");
    {
        TempWrite w(*m_fs, QStringLiteral("D:\\cel.dta"));
        w.write("half");
        // Dropped without commit: a run stopped by an error.
    }
    // Destroying a TempWrite without commit removes its temporary file and leaves the target
    // untouched.
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/cel.dta")), QByteArray("old"));
    QVERIFY(tempsIn(m_prefix->d).isEmpty());

    const struct
    {
        const char* name;
        QString path;
        int code;
    } refused[] = {
        {"missing folder", u"D:\\NINCS\\cel.dta"_qs, ErrPathNotFound},
        {"unmapped drive", u"Q:\\cel.dta"_qs, ErrPathNotFound},
        {"read-only file", u"D:\\cel.dta"_qs, ErrAccessDenied},
    };
    // Made read-only after the dropped write, so the last refused row has a file to refuse.
    QFile::setPermissions(m_prefix->d + QStringLiteral("/cel.dta"), QFile::ReadOwner);
    for (const auto& c : refused) {
        try {
            m_fs->writeFile(c.path, "x");
            QFAIL(c.name);
        } catch (const IoError& e) {
            QVERIFY2(e.code() == c.code, c.name);
            // The message starts with the code and the path text as given, not the host path.
            QVERIFY2(e.message().startsWith(u"I/O hiba=%1 Fájl: "_qs.arg(c.code) + c.path), c.name);
        }
    }
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/cel.dta")), QByteArray("old"));
    QVERIFY(tempsIn(m_prefix->d).isEmpty());
}

// Temporaries below the given folder are removed, while those elsewhere and the one still held by
// a live TempWrite stay; the return value counts removed files, 2 here.
void TestFileSystem::leftoverTempsRemovedButNotLiveOnes()
{
    makeFile(m_prefix->d + QStringLiteral("/MENTES/LEDRAWIN/CEG1/ACNF2024.DTA.4242-7.vxtmp"), "left");
    makeFile(m_prefix->d + QStringLiteral("/MENTES/LEDRAWIN/CEG1/OLD.DTA.vxtmp"), "left");
    makeFile(m_prefix->d + QStringLiteral("/MENTES/LEDRAWIN/CEG1/ACNF2024.DTA"), "keep");
    makeFile(m_prefix->d + QStringLiteral("/MENTES/MASIK/X.DTA.1-1.vxtmp"), "other folder");
    // The listing is read before the clean-up, which must leave it right.
    QVERIFY(m_fs->fileExists(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\OLD.DTA.vxtmp")));
    TempWrite live(*m_fs, QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\ACNF2024.DTA"));
    live.write("being written");

    // The folder text has lower case, a doubled backslash and a trailing backslash, and must still
    // reach the same folder.
    QCOMPARE(m_fs->removeLeftoverTemps(QStringLiteral("D:\\mentes\\\\ledrawin\\")), 2);
    QStringList left = tempsIn(m_prefix->d);
    left.sort();
    QCOMPARE(left.size(), 2);
    // Sorted, the live temp under CEG1 comes before the one under MASIK.
    QVERIFY(left.at(0).contains(QStringLiteral("/CEG1/ACNF2024.DTA."))); // the live one
    QVERIFY(left.at(1).endsWith(QStringLiteral("/MASIK/X.DTA.1-1.vxtmp")));
    QVERIFY(!m_fs->fileExists(QStringLiteral("D:\\MENTES\\LEDRAWIN\\CEG1\\OLD.DTA.vxtmp")));
    live.commit();
    QCOMPARE(readHost(m_prefix->d + QStringLiteral("/MENTES/LEDRAWIN/CEG1/ACNF2024.DTA")),
             QByteArray("being written"));
    // A missing folder removes nothing and gives 0 rather than failing.
    QCOMPARE(m_fs->removeLeftoverTemps(QStringLiteral("D:\\NINCS")), 0);
}

// A lock belongs to the folder, whatever the spelling: a second lock through d:\mentes is refused
// with busy set until the first is released.
void TestFileSystem::folderLockOneHolderAtATime()
{
    QDir().mkpath(m_prefix->d + QStringLiteral("/Mentes"));
    hostio::FolderLock first, second;
    // Starts true so the first call is seen to write false.
    bool busy = true;
    QVERIFY(m_fs->lockFolder(QStringLiteral("D:\\MENTES\\"), first, &busy));
    QVERIFY(!busy);
    // Another spelling of the same folder is the same folder.
    QVERIFY(!m_fs->lockFolder(QStringLiteral("d:\\mentes"), second, &busy));
    QVERIFY(busy);
    first.unlock();
    QVERIFY(m_fs->lockFolder(QStringLiteral("d:\\mentes"), second, &busy));
    // No lock file is left in the backup.
    QVERIFY(QDir(m_prefix->d + QStringLiteral("/Mentes")).isEmpty());
    // A missing folder fails with busy false, so the caller can tell a missing folder from one
    // held by someone else.
    QVERIFY(!m_fs->lockFolder(QStringLiteral("D:\\NINCS"), first, &busy));
    QVERIFY(!busy);
}

void TestFileSystem::textFiles()
{
    const QString text = QStringLiteral("C:\\Szoveg.txt");
    // Lines are written as Windows-1250 with CR LF after each, the last included; an empty line
    // gives just CR LF.
    textfile::writeLines(*m_fs, text, {u"Főkönyv"_qs, QString(), u"ÁRVÍZTŰRŐ"_qs});
    QCOMPARE(readHost(m_prefix->c + QStringLiteral("/Szoveg.txt")),
             QByteArray("F\xF5k\xF6nyv\r\n\r\n\xC1RV\xCDZT\xDBR\xD5\r\n"));

    // Reading accepts CR LF and LF alike, keeps blanks inside a line, returns a last line without
    // an ending, and stops at the first Ctrl-Z byte, dropping it and all after.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", QByteArray("a\r\nb\r\n"), {u"a"_qs, u"b"_qs}},
        {"LF", QByteArray("a\nb\n"), {u"a"_qs, u"b"_qs}},
        {"mixed, last line open", QByteArray("a\nb\r\nc"), {u"a"_qs, u"b"_qs, u"c"_qs}},
        {"blanks kept", QByteArray(" D:\\ADAT \r\n"), {u" D:\\ADAT "_qs}},
        {"Windows-1250", QByteArray("f\xF5k\xF6nyv\r\n"), {u"főkönyv"_qs}},
        {"empty line inside", QByteArray("a\r\n\r\nb\r\n"), {u"a"_qs, QString(), u"b"_qs}},
        {"empty file", QByteArray(), {}},
        {"Ctrl-Z ends the file", QByteArray("D:\\ADAT\x1A\r\nrest\r\n"), {u"D:\\ADAT"_qs}},
        {"Ctrl-Z after the last line", QByteArray("a\r\n\x1A"), {u"a"_qs}},
    };
    for (const auto& c : cases) {
        makeFile(m_prefix->c + QStringLiteral("/be.txt"), c.bytes);
        QStringList lines;
        QVERIFY2(textfile::readLines(*m_fs, QStringLiteral("C:\\BE.TXT"), &lines), c.name);
        QVERIFY2(lines == c.lines, c.name);
    }
    // An empty file still reads, with an empty first line; only a missing file fails.
    QString first;
    makeFile(m_prefix->c + QStringLiteral("/be.txt"), QByteArray());
    QVERIFY(textfile::readFirstLine(*m_fs, QStringLiteral("C:\\be.txt"), &first));
    QVERIFY(first.isEmpty());
    int err = 0;
    QVERIFY(!textfile::readFirstLine(*m_fs, QStringLiteral("C:\\nincs.txt"), &first, &err));
    QCOMPARE(err, int(ErrFileNotFound));
}

// ForceFolders makes each missing level and then leaves the current folder at the path; when the
// whole path already exists it changes nothing, the current folder included.
void TestFileSystem::forceFolders()
{
    QVERIFY(QDir().mkpath(m_prefix->d + QStringLiteral("/A")));
    QVERIFY(m_fs->setCurrentFolder(QStringLiteral("C:\\")));

    ForceFolders(*m_fs, QStringLiteral("D:\\A\\B"));
    QVERIFY(QFileInfo(m_prefix->d + QStringLiteral("/A/B")).isDir());
    QCOMPARE(m_fs->currentFolder(), u"D:\\A\\B"_qs);

    // Already there: nothing changes, not even the current folder.
    QVERIFY(m_fs->setCurrentFolder(QStringLiteral("C:\\")));
    ForceFolders(*m_fs, QStringLiteral("D:\\A\\B"));
    QCOMPARE(m_fs->currentFolder(), u"C:\\"_qs);

    ForceFolders(*m_fs, QStringLiteral("D:\\MENTES\\20250101\\LEDRAWIN"));
    QVERIFY(m_fs->folderExists(QStringLiteral("D:\\MENTES\\20250101\\LEDRAWIN")));
    QCOMPARE(m_fs->currentFolder(), u"D:\\MENTES\\20250101\\LEDRAWIN"_qs);

    // A level that cannot be made ends the walk: nothing of the rest is made
    // in whatever folder is current.
    auto tree = [&] {
        QStringList all;
        for (const QString& root : {m_prefix->c, m_prefix->d}) {
            QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
        }
        all.sort();
        return all;
    };
    // F.TXT blocks a folder of that name and E: is unmapped, so both calls below must stop without
    // making anything, not even in the current folder D:\A.
    makeFile(m_prefix->d + QStringLiteral("/A/F.TXT"));
    QVERIFY(m_fs->setCurrentFolder(QStringLiteral("D:\\A")));
    // tree lists every entry under c: and d:, sorted, so any stray folder shows as a difference.
    const QStringList before = tree();
    ForceFolders(*m_fs, QStringLiteral("E:\\MENTES\\X"));
    ForceFolders(*m_fs, QStringLiteral("D:\\A\\F.TXT\\MENTES"));
    QCOMPARE(tree(), before);
}

// A doubled backslash and a lower-case drive are accepted; MENTES reuses the existing Mentes
// rather than making a second folder, and the new levels take the spelling given.
void TestFileSystem::forceFoldersDoubledBackslashAndCase()
{
    QVERIFY(QDir().mkpath(m_prefix->d + QStringLiteral("/Mentes")));
    ForceFolders(*m_fs, QStringLiteral("d:\\MENTES\\\\Főkönyv\\Év"));
    QCOMPARE(QDir(m_prefix->d).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({u"Mentes"_qs}));
    QVERIFY(QFileInfo(m_prefix->d + QStringLiteral("/Mentes/Főkönyv/Év")).isDir());
    QVERIFY(m_fs->folderExists(QStringLiteral("D:\\MENTES\\FŐKÖNYV\\ÉV")));
}

// Creates a QCoreApplication; QtTest runs the slots in declaration order, calling init before and
// cleanup after each.
QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
