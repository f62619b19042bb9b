/*
 * Builds generated offices from FixtureOffice options and checks each against the manifest it
 * reports and against what lies on disk. Helpers hash a whole tree, derive the per-year marker
 * path for a slot and sum folder sizes, and SilentMessenger catches anything the read path would
 * show the user. The tests cover repeatability by seed, reading every company list back through
 * ReadCompanyList and RecordReader, marker files for marked and unmarked years, year-numbered
 * lists and names spelled differently on disk, and whether a scaled office reaches its file and
 * byte targets.
 */
#include "backup/engine/Catalogue.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "tests/support/FixtureOffice.h"
#include "common/Messenger.h"
#include "common/RecordFile.h"
#include "common/TextFile.h"
#include "common/WinFile.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace vx;

namespace {

// Keeps every shown message so a test can require that there were none, and answers every
// confirmation with false.
class SilentMessenger : public Messenger
{
public:
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString&) override { return false; }
    QStringList messages;
};

// Options shared by most tests: only the seed varies, over a fixed 2022 to 2025 range with
// legacyYears at 1, so two offices with one seed are built from identical inputs.
OfficeOptions smallOptions(quint32 seed)
{
    OfficeOptions o;
    o.seed = seed;
    o.firstYear = 2022;
    o.lastYear = 2025;
    o.legacyYears = 1;
    return o;
}

// Names, link targets and contents of every entry below the prefix.
QByteArray treeHash(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath();
    }
    // Paths are collected first and sorted so the hash does not depend on the order in which the
    // directory iterator yields entries.
    entries.sort();
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& path : entries) {
        const QFileInfo fi(path);
        // Each entry adds its path minus the root, so identical trees in different temporary
        // folders hash alike: with root /tmp/a, the entry /tmp/a/drive_c/x adds /drive_c/x.
        // Folders add only their name.
        h.addData(path.mid(root.size()).toUtf8());
        if (fi.isSymLink()) {
            // Link targets come back absolute, so the same root length is cut from them, and a
            // link adds its target instead of the contents it leads to.
            h.addData(fi.symLinkTarget().mid(root.size()).toUtf8());
        } else if (fi.isFile()) {
            QFile f(path);
            // A file that cannot be opened adds only its path.
            if (f.open(QIODevice::ReadOnly))
                h.addData(&f);
        }
    }
    return h.result();
}

// Gives the Windows path of the marker file that a company folder holds for a year, chosen by the
// slot's row. For a LedraWin slot, a folder and 2023 give folder\CONF2023.DTA. PayrixWin slots
// other than 7 put the marker in a year subfolder, as folder\2023\JOGC2023.DTA, and any row not
// listed uses VERZ.
QString markerOf(int slot, const QString& folder, int year)
{
    const QString y = QString::number(year);
    switch (slotInfo(slot)->row) {
    case Row::LedraWin:
    case Row::TallixWin:
        return folder + QStringLiteral("\\CONF") + y + QStringLiteral(".DTA");
    case Row::RovanaWin:
        return folder + QStringLiteral("\\AUTO") + y + QStringLiteral(".DTA");
    case Row::PayrixWin:
        if (slot == 7)
            return folder + QStringLiteral("\\VERZ") + y + QStringLiteral(".DTA");
        return folder + QLatin1Char('\\') + y + QStringLiteral("\\JOGC") + y +
               QStringLiteral(".DTA");
    default:
        return folder + QStringLiteral("\\VERZ") + y + QStringLiteral(".DTA");
    }
}

} // namespace

class TestOfficeGen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameSeedGivesSameOffice();
    void listsReadBackThroughCatalogue();
    void markersFollowManifest();
    void numberedListsAndOtherCaseNames();
    void scaledOfficeMeetsTargets();
};

void TestOfficeGen::sameSeedGivesSameOffice()
{
    // Two offices from seed 7 must match byte for byte, and the one from seed 8 must differ
    // somewhere in names, links or contents.
    const FixtureOffice a(smallOptions(7));
    const FixtureOffice b(smallOptions(7));
    const FixtureOffice c(smallOptions(8));
    QVERIFY(a.isValid() && b.isValid() && c.isValid());
    const QByteArray ha = treeHash(a.prefix());
    QCOMPARE(treeHash(b.prefix()), ha);
    QVERIFY(treeHash(c.prefix()) != ha);
    QCOMPARE(a.manifest().fileCount, b.manifest().fileCount);

    // Drives as Wine links them: relative, so the prefix can be moved.
    QCOMPARE(QFileInfo(a.prefix() + QStringLiteral("/dosdevices/c:")).symLinkTarget(),
             a.prefix() + QStringLiteral("/drive_c"));
    // The drive map must turn a host path below drive_d back into D:\ADAT. The other tests build
    // FileSystem from this same map.
    QCOMPARE(a.driveMap().toPathText(a.prefix() + QStringLiteral("/drive_d/ADAT")),
             QStringLiteral("D:\\ADAT"));
}

void TestOfficeGen::listsReadBackThroughCatalogue()
{
    OfficeOptions o = smallOptions(3);
    o.firstYear = 2011; // every PayrixWIN list
    const FixtureOffice office(o);
    FileSystem fs(office.driveMap());
    SilentMessenger messenger;
    SlotTable slots;
    bool sawDosLetter = false;

    // For every catalogued slot the list is first found and counted through ReadCompanyList, then
    // reopened raw and read record by record in manifest order, so both the reader and the written
    // bytes are checked.
    for (const SlotInfo& info : slotCatalogue()) {
        const QString tag = QString::number(info.slot);
        ReadCompanyList(fs, messenger, info.siblingFolder(), info.workFile(),
                        QString::fromUtf16(info.listFile),
                        info.slot, slots);
        QVERIFY2(slots[info.slot].found, qPrintable(tag));
        const QList<OfficeCompany> expected = office.manifest().companies.value(info.slot);
        QCOMPARE(slots[info.slot].companies, int(expected.size()));
        QCOMPARE(slots[info.slot].listPath, office.manifest().listPaths.value(info.slot));

        WinFile f;
        QVERIFY(f.open(fs, slots[info.slot].listPath, WinFile::Read));
        // A partial trailing record would mean the list was not written in this slot's record
        // size.
        QCOMPARE(f.size() % info.recordSize, 0);
        RecordReader reader(f, info.recordSize);
        for (const OfficeCompany& c : expected) {
            QVERIFY(reader.next());
            const QByteArray raw =
                record::shortTextBytes(reader.record(), info.nameOffset, info.nameCapacity);
            // Names in DOS-coded slots are turned into Windows bytes before CP1250 decoding; the
            // other slots are CP1250 already.
            const QString name = fromCp1250(info.nameDos ? dosToWindowsBytes(raw) : raw);
            QCOMPARE(name, c.name);
            // Set only when a DOS-coded name's bytes differ from its CP1250 form. This proves that
            // at least one name really went through the DOS conversion instead of matching byte
            // for byte.
            if (info.nameDos && raw != toCp1250(c.name))
                sawDosLetter = true;
            QCOMPARE(record::shortText(reader.record(), info.folderOffset, info.folderCapacity),
                     c.folder);
            // Each folder named in a record must exist under the working folder that
            // ReadCompanyList found for the slot.
            QVERIFY2(fs.folderExists(slots[info.slot].workFolder + c.folder), qPrintable(c.folder));
            // Only the 248- and 249-byte records are checked for a hyphen in the 13 bytes at
            // offset 143.
            if (info.recordSize == 248 || info.recordSize == 249)
                QVERIFY(record::shortText(reader.record(), 143, 13).contains(QLatin1Char('-')));
        }
        // The list must end exactly after the manifest's companies, with no extra records.
        QVERIFY(!reader.next());
    }
    // No slot may have made ReadCompanyList report anything to the user.
    QVERIFY(messenger.messages.isEmpty());
    QVERIFY(sawDosLetter);

    // RovanaWIN's list is where the start-up count looks for it.
    QVERIFY(fs.fileExists(QStringLiteral("C:\\RovanaWIN\\UJCEGEK.DTA")));
    QString line;
    // The first line of this text file names the working folder, and that folder must exist on the
    // host under drive_d, where D: is mapped.
    QVERIFY(textfile::readFirstLine(fs, QStringLiteral("C:\\PayrixWIN\\MUNKADIR.TXT"), &line));
    QCOMPARE(line, QStringLiteral("D:\\ADAT\\Bérprogram"));
    QVERIFY(QFileInfo::exists(office.prefix() + QStringLiteral("/drive_d/ADAT/Bérprogram")));
}

void TestOfficeGen::markersFollowManifest()
{
    const FixtureOffice office(smallOptions(5));
    FileSystem fs(office.driveMap());
    // Both counters must end above zero, so the run has seen present and absent markers, not just
    // one kind.
    int marked = 0;
    int unmarked = 0;
    const auto& companies = office.manifest().companies;
    for (auto it = companies.constBegin(); it != companies.constEnd(); ++it) {
        const QString work = office.manifest().workFolder(slotInfo(it.key())->row);
        bool slotHasData = false;
        for (const OfficeCompany& c : it.value()) {
            // A slot passes only if at least one of its companies has a marked year; a slot whose
            // companies all lack years fails.
            slotHasData = slotHasData || !c.years.isEmpty();
            const QString folder = work + QLatin1Char('\\') + c.folder;
            for (int y : c.years) {
                QVERIFY2(fs.fileExists(markerOf(it.key(), folder, y)),
                         qPrintable(markerOf(it.key(), folder, y)));
                ++marked;
            }
            // Years the manifest lists as unmarked must have no marker file under the same naming.
            for (int y : c.unmarkedYears) {
                QVERIFY(!fs.fileExists(markerOf(it.key(), folder, y)));
                ++unmarked;
            }
        }
        QVERIFY2(slotHasData, qPrintable(QString::number(it.key())));
    }
    QVERIFY(marked > 0);
    QVERIFY(unmarked > 0);
}

void TestOfficeGen::numberedListsAndOtherCaseNames()
{
    const FixtureOffice office(smallOptions(9));
    FileSystem fs(office.driveMap());
    // Host folder below the prefix, file name pattern and record size for each numbered list. Each
    // pattern takes any two characters after 20, so every yearly copy is counted.
    const struct
    {
        const char* work;
        const char* glob;
        int size;
    } lists[] = {{"/drive_d/ADAT/LEDRAWIN", "PENZLIST20??.DTA", 120},
                 {"/drive_d/ADAT/TALLIXWIN", "RAKT20??.DTA", 36},
                 {"/drive_d/ADAT/TALLIXWIN", "PT20??.DTA", 48},
                 {"/drive_d/ADAT/TALLIXWIN", "PLIS20??.DTA", 152},
                 {"/drive_d/ADAT/SOLVAWIN", "PLIS20??.DTA", 54},
                 {"/drive_c/RovanaWIN", "AUTO20??.DTA", 248}};
    for (const auto& l : lists) {
        int records = 0;
        QDirIterator it(office.prefix() + QLatin1String(l.work), {QLatin1String(l.glob)},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            // Every matching file must hold whole records, and the files of one pattern must
            // together hold at least one.
            QVERIFY2(fi.size() % l.size == 0, qPrintable(fi.filePath()));
            records += int(fi.size() / l.size);
        }
        QVERIFY2(records > 0, l.glob);
    }

    // Each listed Windows path must resolve to an existing host file whose last name on disk
    // differs from the one written, so FileSystem has to find names that are not spelled exactly
    // as asked.
    const QStringList& other = office.manifest().otherCaseFiles;
    QVERIFY(!other.isEmpty());
    for (const QString& text : other) {
        const QString host = fs.hostPath(text);
        QVERIFY2(QFileInfo::exists(host), qPrintable(text));
        QVERIFY(!host.endsWith(text.section(QLatin1Char('\\'), -1)));
    }
    // Files the manifest lists as empty must report zero size through FileSystem, not just exist.
    for (const QString& text : office.manifest().emptyFiles)
        QCOMPARE(fs.facts(text).size, 0);
}

// Sums the sizes of every file below a host folder, descending into subfolders; folders themselves
// add nothing.
qint64 folderBytes(const QString& folder)
{
    qint64 n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

// The benchmark office in miniature: the same scaling, a smaller target.
void TestOfficeGen::scaledOfficeMeetsTargets()
{
    // Starts from OfficeOptions::big(4) and lowers only the targets and the companies per sibling,
    // so the proportions come from the same scaling as the larger office.
    OfficeOptions o = OfficeOptions::big(4);
    o.targetFiles = 3000;
    o.targetBytes = 6'000'000;
    o.companiesPerSibling = 1;
    const FixtureOffice office(o);
    QVERIFY(office.manifest().fileCount >= 3000);
    QVERIFY(office.manifest().byteCount >= 6'000'000);
    // The manifest's byte count must equal what actually lies on both drives, so no file can be
    // counted but not written, or written but not counted.
    QCOMPARE(folderBytes(office.prefix() + QStringLiteral("/drive_c")) +
                 folderBytes(office.prefix() + QStringLiteral("/drive_d")),
             office.manifest().byteCount);
    const QString adat = office.prefix() + QStringLiteral("/drive_d/ADAT/");
    const qint64 heavy = folderBytes(adat + QStringLiteral("LEDRAWIN")) +
                         folderBytes(adat + QStringLiteral("TALLIXWIN")) +
                         folderBytes(adat + QStringLiteral("Bérprogram"));
    // At least 70 percent of the bytes must sit in these three data folders. The multiplication
    // comes before the division in qint64, so with 6,000,000 bytes the bar is 4,200,000.
    QVERIFY(heavy > office.manifest().byteCount * 7 / 10);
}

QTEST_GUILESS_MAIN(TestOfficeGen)
#include "tst_officegen.moc"
