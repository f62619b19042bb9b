/*
 * Checks fixed-size records and the store that keeps them in a file. A RecordLayout gives a
 * record's size and its named fields at byte offsets. Record reads and writes those fields over a
 * byte array, and normalized gives the bytes a writer stores. RecordStore opens such a file
 * through the FileSystem to count, read, write, append and remove records, optionally moving a
 * removed record into another store. RecordReader walks an open WinFile one record at a time, and
 * failures surface as IoError carrying the path text.
 */
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "common/RecordLayout.h"
#include "common/RecordStore.h"
#include "common/WinFile.h"
#include "tests/support/TempPrefix.h"

#include <QFile>
#include <QTest>

using namespace vx;

namespace {

using enum FieldKind;

// Eight bytes: a number, a flag, a gap, a short text of four.
constexpr RecordField kFields[] = {
    {"num", 0, Int32},
    {"on", 4, Bool},
    {"txt", 6, Text, 1},
};
// Offsets 0, 4 and 6 leave byte 5 as a gap. The text takes a length byte at 6 and room for one
// character at 7.
constexpr RecordLayout kSmall{8, kFields};
// Partial marks a layout that covers only some of a record's bytes, so bytes outside its fields
// are kept as read.
constexpr RecordLayout kSmallPartial{8, kFields, RecordLayout::Partial};

constexpr RecordField kWideFields[] = {
    {"num", 0, Int32},
    {"name", 4, Text, 5},
};
// The name's length byte sits at 4 and its five characters at 5 to 9, leaving bytes 10 and 11
// unused in a twelve-byte record.
constexpr RecordLayout kWide{12, kWideFields};

const QString kFile = QStringLiteral("C:\\ADAT\\proba.dta");

// Builds one kSmall record per number with only the number set, so the result is eight bytes per
// number.
QByteArray records(std::initializer_list<qint32> nums)
{
    QByteArray out;
    for (qint32 n : nums) {
        Record r(kSmall);
        r.setInt32("num", n);
        out += r.bytes();
    }
    return out;
}

QList<qint32> numbers(const QList<Record>& recs)
{
    QList<qint32> out;
    for (const Record& r : recs)
        out << r.int32("num");
    return out;
}

} // namespace

class TestRecordStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsRoundTrip()
    {
        Record r(kWide);
        r.setInt32("num", -123456);
        r.setText("name", QStringLiteral("Árvíztűrő")); // cut at five characters
        QCOMPARE(r.int32("num"), -123456);
        QCOMPARE(r.text("name"), QStringLiteral("Árvíz"));
        r.setText("name", QStringLiteral("ő"));
        // A shorter text leaves no trace of the longer one.
        QCOMPARE(r.bytes(),
                 QByteArray::fromHex("c01dfeff") + QByteArray("\x01\xf5\0\0\0\0\0\0", 8));
    }

    void lengthByteBeyondField()
    {
        // Length 200 in a field of five: the text stops at the field, and a
        // writer stores the length the field can hold.
        QByteArray raw(12, 'x');
        raw[4] = char(200);
        Record r(kWide, raw);
        QCOMPARE(r.textBytes("name"), QByteArray("xxxxx"));
        // The stored length of 200 is written back as 5, the field's capacity.
        QCOMPARE(r.normalized().at(4), char(5));
    }

    void writersZeroGapsAndUnusedCharacters()
    {
        QByteArray raw(8, char(0xEE));
        raw[6] = 0; // empty text, one junk character after it
        Record r(kSmall, raw);
        r.setFlag("on", true);
        // The number bytes keep EE, the flag becomes 01, the gap at 5 is zeroed, the length at 6
        // stays 0, and the unused character at 7 is zeroed.
        QCOMPARE(r.normalized(), QByteArray::fromHex("eeeeeeee01000000"));
        // A list that belongs to another program keeps the bytes we do not read.
        Record foreign(kSmallPartial, raw);
        // With the partial layout, nothing outside its handling is rewritten, so the junk bytes
        // come back unchanged.
        QCOMPARE(foreign.normalized(), raw);
    }

    void createsMissingFile()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        prefix.write(QStringLiteral("C:\\ADAT\\ures.dta"), {});
        {
            // A store opened on a missing file with no initial records creates the file empty.
            RecordStore plain(fs, kFile, kSmall);
            QCOMPARE(plain.count(), 0);
            // Initial records are written when the file is created, so the new counter file holds
            // exactly one record.
            RecordStore counters(fs, QStringLiteral("C:\\ADAT\\szamlalo.dta"), kSmall,
                                 records({0}));
            QCOMPARE(counters.count(), 1);
            // A file left without a byte counts as missing.
            RecordStore empty(fs, QStringLiteral("C:\\ADAT\\ures.dta"), kSmall, records({7}));
            QCOMPARE(empty.read(0).int32("num"), 7);
        }
        // Checked after the scope closes, once the stores have been destroyed.
        QVERIFY(QFile::exists(prefix.host(kFile)));
        QCOMPARE(prefix.read(QStringLiteral("C:\\ADAT\\szamlalo.dta")), records({0}));
    }

    void readWriteAppend()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        prefix.write(kFile, records({1, 2}));
        RecordStore store(fs, kFile, kSmall);
        Record r = store.read(1);
        r.setInt32("num", 20);
        store.write(1, r);
        r.setInt32("num", 3);
        // append returns the index of the new record: 2, after the two existing ones.
        QCOMPARE(store.append(r), 2);
        QCOMPARE(numbers(store.readAll()), (QList<qint32>{1, 20, 3}));
        // Index 3 is past the last record, so both reading and writing there throw instead of
        // growing the file.
        QVERIFY_THROWS_EXCEPTION(IoError, store.read(3));
        QVERIFY_THROWS_EXCEPTION(IoError, store.write(3, r));
    }

    // A list read record by record: a record added while it is read is read
    // too, and a torn last record stops the run with the file named.
    void readerFollowsTheFile()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        const QString host = prefix.write(kFile, records({1, 2}));
        WinFile file;
        QVERIFY(file.open(fs, kFile, WinFile::Read));
        // The reader is given the record size and keeps reading from the file, so a record
        // appended after it started is still found.
        RecordReader reader(file, kSmall.size());
        QList<qint32> seen;
        QVERIFY(reader.next());
        seen << Record(kSmall, reader.record()).int32("num");
        QFile other(host);
        QVERIFY(other.open(QIODevice::Append));
        other.write(records({3}));
        other.close();
        while (reader.next())
            seen << Record(kSmall, reader.record()).int32("num");
        QCOMPARE(seen, (QList<qint32>{1, 2, 3}));
        QVERIFY(!reader.next());

        prefix.write(kFile, records({1}) + QByteArray("torn"));
        WinFile torn;
        QVERIFY(torn.open(fs, kFile, WinFile::Read));
        RecordReader tornReader(torn, kSmall.size());
        QVERIFY(tornReader.next());
        // The four bytes after the first record make less than a whole record, so the second step
        // throws rather than returning a short record.
        QVERIFY_THROWS_EXCEPTION(IoError, tornReader.next());
    }

    void damagedTail()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        const QByteArray damaged = records({1, 2, 3}) + QByteArray("tail");
        prefix.write(kFile, damaged);
        {
            RecordStore store(fs, kFile, kSmall);
            // 28 bytes hold three whole records; the four-byte tail is not counted.
            QCOMPARE(store.count(), 3);
            QCOMPARE(numbers(store.readAll()), (QList<qint32>{1, 2, 3}));
            try {
                // Removal compacts the file. On a damaged file this is refused, and every byte
                // stays in place.
                store.remove(0, nullptr);
                QFAIL("a damaged file was compacted");
            } catch (const IoError& e) {
                QCOMPARE(e.path(), kFile);
                QVERIFY(e.message().contains(u"sérült"));
            }
        }
        QCOMPARE(prefix.read(kFile), damaged);
        {
            RecordStore store(fs, kFile, kSmall);
            Record r(kSmall);
            r.setInt32("num", 4);
            // The append lands at byte 24, the end of the last whole record, overwriting the tail
            // and leaving exactly 32 bytes.
            QCOMPARE(store.append(r), 3); // at a record's start, over the tail
        }
        QCOMPARE(prefix.read(kFile), records({1, 2, 3, 4}));
    }

    void removeArchivesAndCompacts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint32>>("left");
        QTest::newRow("first of three") << 0 << QList<qint32>{2, 3};
        QTest::newRow("middle") << 1 << QList<qint32>{1, 3};
        QTest::newRow("last moves nothing") << 2 << QList<qint32>{1, 2};
    }

    void removeArchivesAndCompacts()
    {
        QFETCH(int, n);
        QFETCH(QList<qint32>, left);
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        prefix.write(kFile, records({1, 2, 3}));
        const QString archivePath = QStringLiteral("C:\\ADAT\\archiv.dta");
        prefix.write(archivePath, records({9}));
        {
            RecordStore archive(fs, archivePath, kSmall);
            RecordStore store(fs, kFile, kSmall);
            store.remove(n, &archive);
            // After one removal two records are left, so index 2 is out of range and the second
            // remove throws.
            QVERIFY_THROWS_EXCEPTION(IoError, store.remove(2, &archive));
        }
        QCOMPARE(prefix.read(kFile).size(), 16);
        QCOMPARE(prefix.read(kFile), records(std::initializer_list<qint32>{left[0], left[1]}));
        // The record at index n holds the number n + 1 and is appended after the archive's
        // existing record. Removing the middle one, for example, leaves the archive holding 9 and
        // 2.
        QCOMPARE(prefix.read(archivePath), records({9, n + 1}));
    }

    void openFailureStopsWithTheFileNamed()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        const QString host = prefix.write(kFile, records({1}));
        QFile::setPermissions(host, QFile::ReadOwner); // read-only fails a read-write open
        try {
            // Even with a retry setting, the constructor still throws when the open is denied.
            RecordStore store(fs, kFile, kSmall, {}, OpenRetry{3, 10});
            QFAIL("a read-only file opened for writing");
        } catch (const IoError& e) {
            QCOMPARE(e.code(), int(ErrAccessDenied));
            QCOMPARE(e.path(), kFile);
            QCOMPARE(e.detail(), QStringLiteral("A hozzáférés megtagadva."));
        }
        QCOMPARE(prefix.read(kFile), records({1}));
    }
};

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
