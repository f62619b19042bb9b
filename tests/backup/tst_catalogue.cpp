/*
 * Tests how one sibling program's company list is read into a slot of a SlotTable, and checks the
 * static slot catalogue behind it. Each test builds a fresh temporary prefix with c: and d: drive
 * folders and maps it through DriveMap into a FileSystem. It then calls ReadCompanyList through
 * read(), which finds the sibling's work-folder file, takes its first line as the work folder and
 * counts whole fixed-size records in the list file there. Problems meant for the user reach
 * RecordingMessenger, and silent skips leave it empty. The record text helpers and the per-row
 * totals of SlotTable are checked directly.
 */
#include "backup/engine/Catalogue.h"
#include "common/CodePage.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/Messenger.h"
#include "common/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace vx;

namespace {

// Collects every message the reader shows, so a test can require none or compare them exactly.
// confirm always answers yes, so no path under test waits on a question.
class RecordingMessenger : public Messenger
{
public:
    QStringList messages;
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString&) override { return true; }
};

// c: and d: of a Wine-style prefix.
struct Drives
{
    // Deleted with all its contents when the Drives object is destroyed, which removes everything
    // a test wrote.
    QTemporaryDir dir;
    Drives()
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("drive_c"));
        root.mkpath(QStringLiteral("drive_d"));
        root.mkpath(QStringLiteral("dosdevices"));
        // Relative link targets keep the drive links valid wherever the temporary folder is
        // created.
        QFile::link(QStringLiteral("../drive_c"), dir.path() + QStringLiteral("/dosdevices/c:"));
        QFile::link(QStringLiteral("../drive_d"), dir.path() + QStringLiteral("/dosdevices/d:"));
    }
    // Host path of "C:\..." or "D:\..." spelled as given.
    QString host(const QString& pathText) const
    {
        // Drops the drive letter and colon but keeps the case of the rest. For example,
        // "C:\\LEDRAWIN\\MUNKADIR.TXT" becomes <dir>/drive_c/LEDRAWIN/MUNKADIR.TXT. Tests use this
        // to put files on disk in a different case from the one the program builds.
        QString rest = pathText.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return dir.path() + QStringLiteral("/drive_") + pathText.left(1).toLower() + rest;
    }
    void write(const QString& pathText, const QByteArray& bytes) const
    {
        const QString h = host(pathText);
        // Missing parent folders are created first. A file that cannot be opened is simply not
        // written, so the test fails on its later checks instead.
        QDir().mkpath(QFileInfo(h).path());
        QFile f(h);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    void mkdir(const QString& pathText) const { QDir().mkpath(host(pathText)); }
};

// Defaults for read(): the sibling install folder of slot 4, its work-folder file name and its
// list file name.
const QString kLedraWin = QStringLiteral("C:\\LEDRAWIN");
const QString kMunkadir = QStringLiteral("MUNKADIR.TXT");
const QString kCegek = QStringLiteral("CEGEK.DTA");

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readsWorkFolderAndCountsWholeRecords();
    void recordSizeOfTheSlot_data();
    void recordSizeOfTheSlot();
    void skippedSilently_data();
    void skippedSilently();
    void skipKeepsEarlierReading();
    void readOnlyListReported();
    void unopenableWorkFileReported();
    void workFolderAsWritten();
    void shortTextClampedToField();
    void slotCatalogue();
    void rowsAddUpTheirSlots();

private:
    // Every reading lands in m_slots, which keeps its state across calls within one test; only
    // init() clears it.
    void read(int slot = 4, const QString& sibling = kLedraWin, const QString& list = kCegek)
    {
        ReadCompanyList(*m_fs, m_messenger, sibling, kMunkadir, list, slot, m_slots);
    }

    std::unique_ptr<Drives> m_drives;
    std::unique_ptr<FileSystem> m_fs;
    RecordingMessenger m_messenger;
    SlotTable m_slots;
};

// Every test function gets a fresh prefix, file system, message list and slot table, so no reading
// carries over from one test to the next.
void TestCatalogue::init()
{
    m_drives = std::make_unique<Drives>();
    m_fs = std::make_unique<FileSystem>(DriveMap::fromWinePrefix(m_drives->dir.path()));
    m_messenger.messages.clear();
    m_slots.clearAll();
}

void TestCatalogue::cleanup()
{
    // The file system is dropped first because it was built over the prefix's path; the temporary
    // folder goes after it.
    m_fs.reset();
    m_drives.reset();
}

void TestCatalogue::readsWorkFolderAndCountsWholeRecords()
{
    // Only the first line of the work-folder file counts; the second line shows that the rest is
    // ignored.
    m_drives->write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\nmasodik sor\r\n");
    // 500 zero bytes give 500 / 248 = 2 whole records, with 4 bytes over.
    m_drives->write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), QByteArray(500, '\0'));
    read();
    const ListSlot& s = m_slots[4];
    QVERIFY(s.found);
    QCOMPARE(s.companies, 2); // 248-byte records; the 4 bytes left over do not count
    QCOMPARE(s.listPath, u"D:\\ADAT\\CEGEK.DTA"_qs);
    // The work folder is stored as the first line with a backslash appended.
    QCOMPARE(s.workFolder, u"D:\\ADAT\\"_qs);
    QVERIFY(m_messenger.messages.isEmpty());

    // An empty list is found, with no companies.
    m_drives->write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), QByteArray());
    read();
    QVERIFY(m_slots[4].found);
    QCOMPARE(m_slots[4].companies, 0);
}

void TestCatalogue::recordSizeOfTheSlot_data()
{
    // Each row gives a slot, its sibling folder and list name, a list size in bytes, and the
    // whole-record count expected from that size.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("sibling");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("companies");
    QTest::newRow("LEDRA2001 248") << 1 << u"C:\\LEDRA2001"_qs << u"CEGEK.DTA"_qs << 3 * 248 << 3;
    // 3 * 249 - 1 = 746 bytes, and 746 / 249 = 2, because the third record is one byte short.
    QTest::newRow("SOLVA2001 249") << 2 << u"C:\\SOLVA2001"_qs << u"CEGEK.DTA"_qs << 3 * 249 - 1 << 2;
    QTest::newRow("TallixWIN XE6 976") << 3 << u"C:\\TALLIXWIN"_qs << u"XE6_CEGEK.DTA"_qs << 976 << 1;
    // 2 * 652 + 651 = 1955 bytes, again one byte short of three records.
    QTest::newRow("TallixWIN 652") << 5 << u"C:\\TALLIXWIN"_qs << u"CEGLIST.DTA"_qs << 2 * 652 + 651 << 2;
    QTest::newRow("RovanaWIN 380") << 6 << u"C:\\RovanaWIN"_qs << u"UJCEGEK.DTA"_qs << 4 * 380 << 4;
    QTest::newRow("PayrixWIN 2011 235") << 8 << u"C:\\PayrixWIN"_qs << u"PXW_CEGEK.DTA"_qs << 5 * 235 << 5;
    // 339 + 338 = 677 bytes hold one whole record.
    QTest::newRow("SolvaWIN 339") << 9 << u"C:\\SOLVAWIN"_qs << u"CEGEK.DTA"_qs << 339 + 338 << 1;
    // 234 bytes is less than one 235-byte record. The list is still found, but with 0 companies.
    QTest::newRow("PayrixWIN 2025 235") << 25 << u"C:\\PayrixWIN"_qs << u"PXW25_CEGEK.DTA"_qs << 234 << 0;
}

void TestCatalogue::recordSizeOfTheSlot()
{
    QFETCH(int, slot);
    QFETCH(QString, sibling);
    QFETCH(QString, list);
    QFETCH(int, bytes);
    QFETCH(int, companies);
    // A one-line work-folder file with a bare LF ending points every row at D:\W.
    m_drives->write(sibling + u"\\MUNKADIR.TXT"_qs, "D:\\W\n");
    m_drives->write(u"D:\\W\\"_qs + list, QByteArray(bytes, 'x'));
    read(slot, sibling, list);
    QVERIFY(m_slots[slot].found);
    QCOMPARE(m_slots[slot].companies, companies);
    QCOMPARE(m_slots[slot].listPath, u"D:\\W\\"_qs + list);
}

void TestCatalogue::skippedSilently_data()
{
    // Each row breaks one link of the chain. D:\ADAT always exists, so only the work-folder file
    // and the list vary.
    QTest::addColumn<bool>("workFile");
    QTest::addColumn<QByteArray>("munkadir");
    QTest::addColumn<bool>("listThere");
    QTest::newRow("no install folder or work-folder file") << false << QByteArray() << true;
    QTest::newRow("empty work-folder file") << true << QByteArray() << true;
    // An empty first line is not replaced by the next line, even though that line names a valid
    // folder.
    QTest::newRow("empty first line") << true << QByteArray("\r\nD:\\ADAT\r\n") << true;
    // Blanks are not trimmed, so the folder named does not exist and the slot is skipped.
    QTest::newRow("trailing blank") << true << QByteArray("D:\\ADAT \r\n") << true;
    QTest::newRow("leading blank") << true << QByteArray(" D:\\ADAT\r\n") << true;
    // D:\NINCS is never created.
    QTest::newRow("missing work folder") << true << QByteArray("D:\\NINCS\r\n") << true;
    QTest::newRow("work folder without list") << true << QByteArray("D:\\ADAT\r\n") << false;
}

void TestCatalogue::skippedSilently()
{
    QFETCH(bool, workFile);
    QFETCH(QByteArray, munkadir);
    QFETCH(bool, listThere);
    if (workFile)
        m_drives->write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), munkadir);
    // Created in every row, so "missing work folder" means a wrong name rather than a missing
    // D:\ADAT.
    m_drives->mkdir(QStringLiteral("D:\\ADAT"));
    if (listThere)
        m_drives->write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), QByteArray(248, 'x'));
    read();
    // Each way of not finding the list leaves the slot empty and shows nothing.
    QVERIFY(!m_slots[4].found);
    QCOMPARE(m_slots[4].companies, 0);
    QVERIFY(m_slots[4].listPath.isEmpty());
    QVERIFY(m_messenger.messages.isEmpty());
}

void TestCatalogue::skipKeepsEarlierReading()
{
    m_drives->write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\n");
    m_drives->write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), QByteArray(3 * 248, 'x'));
    read();
    QCOMPARE(m_slots[4].companies, 3);

    // The next run: found goes, the rest stays until a reading succeeds.
    m_slots.resetRun();
    // The result of the remove is checked, so the next reading really finds no list.
    QVERIFY(QFile::remove(m_drives->host(QStringLiteral("D:\\ADAT\\CEGEK.DTA"))));
    read();
    QVERIFY(!m_slots[4].found);
    // The company count, list path and work folder keep the values from the first reading.
    QCOMPARE(m_slots[4].companies, 3);
    QCOMPARE(m_slots[4].listPath, u"D:\\ADAT\\CEGEK.DTA"_qs);
    QCOMPARE(m_slots[4].workFolder, u"D:\\ADAT\\"_qs);
}

void TestCatalogue::readOnlyListReported()
{
    // The files are written in lower and mixed case while the program asks for upper-case names,
    // so the file system has to match names regardless of case.
    m_drives->write(QStringLiteral("C:\\LEDRAWIN\\munkadir.txt"), "D:\\Adat\r\n");
    m_drives->write(QStringLiteral("D:\\Adat\\cegek.dta"), QByteArray(2 * 248, 'x'));
    // Only the read bits are left; nobody has write permission.
    QVERIFY(QFile::setPermissions(m_drives->host(QStringLiteral("D:\\Adat\\cegek.dta")),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    read();
    // Although the list is readable, it is not taken in this state. found stays false, companies
    // stays 0, and exactly one message with code 5 is shown.
    QVERIFY(!m_slots[4].found);
    QCOMPARE(m_slots[4].companies, 0);
    // The path as the program built it, not as the host spells it.
    QCOMPARE(m_messenger.messages, QStringList({u"I/O hiba=5 Fájl: D:\\Adat\\CEGEK.DTA"_qs}));
}

void TestCatalogue::unopenableWorkFileReported()
{
#ifndef Q_OS_UNIX
    QSKIP("a local socket in the file's place is a POSIX one");
#else
    // Something that is there but opens as no file: a socket in its place.
    m_drives->mkdir(QStringLiteral("C:\\LEDRAWIN"));
    // The socket file's host path must fit in sun_path together with a terminating zero, which the
    // zero-initialised addr supplies.
    const QByteArray path = QFile::encodeName(m_drives->host(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT")));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    // bind creates the socket file at that path, so the work-folder file exists but is not a
    // regular file.
    QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    read();
    ::close(sock);
    QVERIFY(!m_slots[4].found);
    // Exactly one message, in the same format as the list error: a host-dependent code, then the
    // program-built path of the work-folder file.
    QCOMPARE(m_messenger.messages.size(), 1);
    QVERIFY(m_messenger.messages.first().startsWith(u"I/O hiba="_qs));
    QVERIFY(m_messenger.messages.first().endsWith(u" Fájl: C:\\LEDRAWIN\\MUNKADIR.TXT"_qs));
#endif
}

void TestCatalogue::workFolderAsWritten()
{
    // Windows-1250 line, other case than on disk, ending in a backslash: used
    // as written, so the built paths hold a doubled backslash.
    m_drives->write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"),
                    toCp1250(u"D:\\FŐKÖNYV\\"_qs) + "\n");
    // On disk the folder is all lower case, accented letters included, and the list name is mixed
    // case.
    m_drives->write(QStringLiteral("D:\\főkönyv\\Cegek.dta"), QByteArray(248, 'x'));
    read();
    QVERIFY(m_slots[4].found);
    QCOMPARE(m_slots[4].companies, 1);
    // The first line "D:\\FŐKÖNYV\\" plus "\\" plus "CEGEK.DTA" gives the doubled backslash. The
    // list name is the catalogue's upper-case one.
    QCOMPARE(m_slots[4].listPath, u"D:\\FŐKÖNYV\\\\CEGEK.DTA"_qs);
    QCOMPARE(m_slots[4].workFolder, u"D:\\FŐKÖNYV\\\\"_qs);
    // The file system resolves both the doubled separator and the case differences to the file
    // written above.
    QVERIFY(m_fs->fileExists(m_slots[4].listPath));
}

void TestCatalogue::shortTextClampedToField()
{
    const SlotInfo* ledraWin = slotInfo(4);
    QVERIFY(ledraWin);
    // A zeroed record of slot 4's full size, so every catalogue offset stays inside it.
    QByteArray rec(ledraWin->recordSize, '\0');
    // A length byte larger than the name field's capacity: the name stops at
    // the field's end and does not run into the folder field.
    rec[ledraWin->nameOffset] = char(200);
    // Fills the whole name field after its length byte. The next byte is the folder field's own
    // length byte.
    for (int i = 0; i < ledraWin->nameCapacity; ++i)
        rec[ledraWin->nameOffset + 1 + i] = 'N';
    record::putShortText(rec, ledraWin->folderOffset, ledraWin->folderCapacity, "CEG01");
    // The length 200 is clamped to nameCapacity, so exactly nameCapacity 'N's come back.
    QCOMPARE(record::shortText(rec, ledraWin->nameOffset, ledraWin->nameCapacity),
             QString(ledraWin->nameCapacity, QLatin1Char('N')));
    QCOMPARE(record::shortText(rec, ledraWin->folderOffset, ledraWin->folderCapacity), u"CEG01"_qs);

    // A length byte running past the record's end stops there.
    QByteArray tail(10, 'a');
    tail[6] = char(255);
    // A length of 255 at offset 6 of a 10-byte array leaves only bytes 7, 8 and 9, which is "aaa".
    QCOMPARE(record::shortTextBytes(tail, 6, 255), QByteArray("aaa"));
    // An offset at the array's end has no length byte at all and gives an empty result.
    QVERIFY(record::shortTextBytes(tail, 10, 5).isEmpty());
    // Characters past the counted length do not matter.
    QByteArray counted("\x02" "abXYZ");
    QCOMPARE(record::shortText(counted, 0, 5), u"ab"_qs);
    // Bytes above 127 come back as the accented letters the test expects, so the text is converted
    // through a code page.
    QCOMPARE(record::shortText(QByteArray("\x03\xF5\xFB\xE9"), 0, 3), u"őűé"_qs);
}

void TestCatalogue::slotCatalogue()
{
    const auto slots = vx::slotCatalogue();
    // Slots 1 to 9 and 12 to 25 give 9 + 14 = 23 entries.
    QCOMPARE(slots.size(), 23u);
    int previous = 0;
    for (const SlotInfo& s : slots) {
        // Slot numbers strictly increase, and slotInfo must return the very catalogue entry, not a
        // copy.
        QVERIFY(s.slot > previous);
        previous = s.slot;
        QCOMPARE(slotInfo(s.slot), &s);
        // Every text field lies inside the record and before the next field.
        QVERIFY(s.nameOffset + 1 + s.nameCapacity <= s.folderOffset);
        QVERIFY(s.folderOffset + 1 + s.folderCapacity <= s.recordSize);
        QVERIFY(s.nameCapacity <= 255 && s.folderCapacity <= 255);
        // The name field is DOS-encoded exactly for slots 1 to 7.
        QCOMPARE(s.nameDos, s.slot <= 7);
    }
    // Slots 10 and 11 are gaps in the numbering; 0 and 26 lie outside it.
    QVERIFY(!slotInfo(10));
    QVERIFY(!slotInfo(11));
    QVERIFY(!slotInfo(0));
    QVERIFY(!slotInfo(26));

    const auto order = slotVisitOrder();
    // The visit order differs from slot order: 4 comes before 3, and 9 comes last, after the
    // yearly slots.
    QCOMPARE(QList<int>(order.begin(), order.end()),
             QList<int>({1, 2, 4, 3, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                         24, 25, 9}));

    struct Expected
    {
        int slot;
        const char16_t* sibling;
        const char16_t* list;
        int size;
        const char16_t* title;
        const char16_t* sub;
    };
    // Slots 3 and 5 share one sibling folder and differ only in list file and record size.
    const Expected rows[] = {
        {1, u"C:\\LEDRA2001", u"CEGEK.DTA", 248, u"LEDRA2001", u"\\LEDRA2001\\"},
        {2, u"C:\\SOLVA2001", u"CEGEK.DTA", 249, u"SOLVA2001", u"\\SOLVA2001\\"},
        {3, u"C:\\TALLIXWIN", u"XE6_CEGEK.DTA", 976, u"TallixWIN XE6",
         u"\\TallixWIN\\"},
        {4, u"C:\\LEDRAWIN", u"CEGEK.DTA", 248, u"LEDRAWIN", u"\\LEDRAWIN\\"},
        {5, u"C:\\TALLIXWIN", u"CEGLIST.DTA", 652, u"TallixWIN",
         u"\\TallixWIN\\"},
        {6, u"C:\\RovanaWIN", u"UJCEGEK.DTA", 380, u"RovanaWIN", u"\\RovanaWIN\\"},
        {7, u"C:\\PayrixWIN", u"CEGEK.DTA", 248, u"PayrixWIN",
         u"\\PayrixWIN\\"},
        {9, u"C:\\SOLVAWIN", u"CEGEK.DTA", 339, u"SOLVAWIN", u"\\SOLVAWIN\\"},
    };
    for (const Expected& r : rows) {
        const SlotInfo* s = slotInfo(r.slot);
        QVERIFY(s);
        QCOMPARE(s->siblingFolder(), QString::fromUtf16(r.sibling));
        QCOMPARE(QString::fromUtf16(s->listFile), QString::fromUtf16(r.list));
        QCOMPARE(s->recordSize, r.size);
        QCOMPARE(QString::fromUtf16(s->logTitle), QString::fromUtf16(r.title));
        QCOMPARE(QString::fromUtf16(s->targetSub), QString::fromUtf16(r.sub));
    }

    // The yearly PayrixWIN lists.
    for (int year = 2011; year <= 2025; ++year) {
        // 2011 lives in slot 8. 2012 to 2025 use slot year - 2000, that is 12 to 25.
        const int slot = year == 2011 ? 8 : year - 2000;
        const SlotInfo* s = slotInfo(slot);
        QVERIFY(s);
        QString list;
        // List names up to 2013 carry no number. 2014 to 2019 carry the last digit, so 2016 gives
        // PXW6_CEGEK.DTA. From 2020 they carry the last two digits, so 2025 gives PXW25_CEGEK.DTA.
        if (year <= 2013)
            list = QStringLiteral("PXW_CEGEK.DTA");
        else if (year <= 2019)
            list = QStringLiteral("PXW%1_CEGEK.DTA").arg(year % 10);
        else
            list = QStringLiteral("PXW%1_CEGEK.DTA").arg(year % 100);
        QCOMPARE(QString::fromUtf16(s->listFile), list);
        QCOMPARE(s->year, year);
        QCOMPARE(s->recordSize, 235);
        QCOMPARE(s->row, Row::PayrixWin);
        QCOMPARE(s->nameOffset, 8);
        QCOMPARE(s->folderOffset, 179);
        QCOMPARE(QString::fromUtf16(s->logTitle), QStringLiteral("PayrixWIN%1").arg(year));
        QCOMPARE(s->siblingFolder(), u"C:\\PayrixWIN"_qs);
    }
}

void TestCatalogue::rowsAddUpTheirSlots()
{
    // Slot 7 and every yearly slot add up into the PayrixWin row.
    const QList<int> payrix = {7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    for (const SlotInfo& s : vx::slotCatalogue()) {
        // Each slot holds its own number as its company count, so a row's sum shows which slots it
        // adds.
        m_slots[s.slot].companies = s.slot;
        m_slots[s.slot].files = 1;
        m_slots[s.slot].bytes = 0.5;
    }
    int payrixSum = 0;
    for (int s : payrix)
        payrixSum += s;
    // 7 + 8 + (12 + … + 25) = 15 + 259 = 274.
    QCOMPARE(m_slots.rowCompanies(Row::PayrixWin), payrixSum);
    QCOMPARE(m_slots.rowFiles(Row::PayrixWin), payrix.size());
    QCOMPARE(m_slots.rowBytes(Row::PayrixWin), payrix.size() * 0.5);
    // Slots 3 and 5 both belong to the TallixWin row.
    QCOMPARE(m_slots.rowCompanies(Row::TallixWin), 3 + 5);
    QCOMPARE(m_slots.rowCompanies(Row::Ledra2001), 1);
    QCOMPARE(m_slots.rowCompanies(Row::Solva2001), 2);
    QCOMPARE(m_slots.rowCompanies(Row::LedraWin), 4);
    QCOMPARE(m_slots.rowCompanies(Row::RovanaWin), 6);
    QCOMPARE(m_slots.rowCompanies(Row::SolvaWin), 9);

    // resetRun clears the per-run file totals but keeps the company counts from the last
    // successful reading.
    m_slots.resetRun();
    QCOMPARE(m_slots.rowFiles(Row::PayrixWin), 0);
    QCOMPARE(m_slots.rowCompanies(Row::PayrixWin), payrixSum);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
