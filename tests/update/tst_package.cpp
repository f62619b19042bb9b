/*
 * Tests SzetPakol, which unpacks a package of consecutive entries into a target folder, and
 * Kicsomagol, which expands one packed file. The helpers build packages byte by byte: each entry
 * is a one-byte name length, the name, a 24-bit big-endian full length, a 24-bit packed length, an
 * XOR checksum of the unpacked data, then the packed bytes. In the packed bytes, 251 is the only
 * escape, followed by a byte value and a 16-bit little-endian repeat count. Tests check which
 * files appear beside the package, what RecordingMessenger shows or asks, and when an IoError is
 * thrown instead.
 */
#include "common/IoError.h"
#include "common/Package.h"
#include "tests/update/UpdateTestKit.h"

#include <QTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace vx;

namespace {

// The target ends with a backslash so entry names can be appended directly; the package sits in
// the same folder, which is why siblingFiles removes it.
const QString kTarget = QStringLiteral("C:\\SIB\\");
const QString kPackage = QStringLiteral("C:\\SIB\\datacsom.dta");

// Writes the most significant byte first and keeps only the low 24 bits; for example, 70000
// (0x011170) becomes 01 11 70.
QByteArray be24(quint32 v)
{
    return QByteArray(1, char(v >> 16)) + char(v >> 8) + char(v);
}

// XOR of every unpacked byte, 0 for empty data; for example, "abc" gives 0x61^0x62^0x63 = 0x60.
quint8 xorOf(const QByteArray& data)
{
    quint8 x = 0;
    for (const char c : data)
        x ^= quint8(c);
    return x;
}

// Runs of four or more, and every 251, become run tokens of at most 65535.
QByteArray pack(const QByteArray& data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size();) {
        qsizetype j = i;
        // The count is capped at 65535 to fit the token's two bytes, so 70000 equal bytes become
        // tokens of 65535 and 4465.
        while (j < data.size() && data.at(j) == data.at(i) && j - i < 65535)
            ++j;
        const qsizetype run = j - i;
        // Because 251 is the escape, even a single 251 must become a token (251 251 1 0); shorter
        // runs of other bytes stay literal, since a token costs four bytes.
        if (run >= 4 || quint8(data.at(i)) == 251) {
            out += char(251);
            out += data.at(i);
            // The count is stored low byte first; for example, 4465 (0x1171) is written as 71 11.
            out += char(run & 0xff);
            out += char(run >> 8);
        } else {
            out += data.mid(i, run);
        }
        i = j;
    }
    return out;
}

// The checksum and full length are passed separately so tests can store wrong ones; fullLength
// defaults to 0.
QByteArray entry(const QByteArray& name, const QByteArray& packed, quint8 checksum, quint32 fullLength = 0)
{
    return char(name.size()) + name + be24(fullLength) + be24(quint32(packed.size())) + char(checksum) + packed;
}

QByteArray entryOf(const QByteArray& name, const QByteArray& data)
{
    // A well-formed entry: the stored checksum and full length match the data.
    return entry(name, pack(data), xorOf(data), quint32(data.size()));
}

// Gives both kinds of token: in every 3000 bytes, the first 1000 are 'A' runs and the rest follow
// i*7919 mod 253, which cycles through 0–252 and so includes the escape byte 251.
QByteArray mixed(qsizetype size)
{
    QByteArray d(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        d[i] = (i / 1000) % 3 == 0 ? char('A') : char((i * 7919) % 253);
    return d;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testkit::TempDrive> m_drive;
    testkit::RecordingMessenger m_messenger;

    testkit::TempDrive& drive() { return *m_drive; }
    void unpack(const QByteArray& package)
    {
        // C: maps to the drive's c folder, as the paths in siblingFiles show.
        drive().write(QStringLiteral("SIB/datacsom.dta"), package);
        SzetPakol(*drive().fs, m_messenger, kPackage, kTarget);
    }
    QStringList siblingFiles()
    {
        QStringList files = drive().allFiles();
        files.removeOne(QStringLiteral("c/SIB/datacsom.dta"));
        return files;
    }

private Q_SLOTS:
    void init()
    {
        m_drive = std::make_unique<testkit::TempDrive>();
        drive().mkdir(QStringLiteral("SIB"));
        // The messenger is a member, not recreated per test, so its recorded messages, questions
        // and answers are cleared here.
        m_messenger = {};
    }

    void emptyPackageCreatesNothing()
    {
        // An empty package yields no files and no messages, and the package itself is kept.
        unpack({});
        QVERIFY(siblingFiles().isEmpty());
        QVERIFY(m_messenger.messages.isEmpty());
        QVERIFY(drive().exists(QStringLiteral("SIB/datacsom.dta")));
    }

    void missingPackageDoesNothing()
    {
        // No package file exists here, and SzetPakol must neither report nor ask.
        SzetPakol(*drive().fs, m_messenger, kPackage, kTarget);
        QVERIFY(m_messenger.messages.isEmpty() && m_messenger.questions.isEmpty());
    }

    void byteLevelEntries_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QByteArray>("unpacked");
        // A literal 0x29, a token for five 0x2a bytes, then a literal 0x2b.
        QTest::newRow("literal and run") << QByteArray("\x29\xfb\x2a\x05\x00\x2b", 6)
                                         << QByteArray("\x29\x2a\x2a\x2a\x2a\x2a\x2b", 7);
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // A token with count 0 expands to nothing.
        QTest::newRow("run of zero") << QByteArray("\x01\xfb\x07\x00\x00\x02", 6) << QByteArray("\x01\x02", 2);
        QTest::newRow("251 itself") << QByteArray("\xfb\xfb\x01\x00", 4) << QByteArray("\xfb", 1);
        // 0xffff is 65535 and 0x1171 is 4465, adding up to 70000.
        QTest::newRow("70000 equal bytes in two runs")
            << QByteArray("\xfb\x33\xff\xff\xfb\x33\x71\x11", 8) << QByteArray(70000, '3');
        // 150000 bytes are two full 64000-byte output blocks plus 22000.
        QTest::newRow("150000 bytes, three output blocks") << pack(mixed(150000)) << mixed(150000);
        // A run token split by the 64000-byte input block, at each of its bytes.
        for (int before : {63997, 63998, 63999, 64000}) {
            // Token bytes sit at before..before+3 against a block ending at 63999: 63997 splits it
            // three and one, 63998 two and two, 63999 one and three, and 64000 starts the next
            // block; 0x2710 repeats 'R' 10000 times.
            const QByteArray lead(before, 'L');
            QTest::newRow(qPrintable(QStringLiteral("run token at %1").arg(before)))
                << lead + QByteArray("\xfb\x52\x10\x27", 4) + "Z" << lead + QByteArray(10000, 'R') + "Z";
        }
        // One token of 64000 'q' fills the output block exactly, and '!' must start the next one.
        QTest::newRow("output block filled exactly") << pack(QByteArray(64000, 'q')) + "!" << QByteArray(64000, 'q') + "!";
    }
    void byteLevelEntries()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QByteArray, unpacked);
        // The entry name ends in DTZ, but the file is written with a DTA extension, and no message
        // may appear.
        unpack(entry("ADAT.DTZ", packed, xorOf(unpacked), quint32(unpacked.size())));
        QCOMPARE(m_messenger.messages, QStringList());
        QCOMPARE(siblingFiles(), QStringList({QStringLiteral("c/SIB/ADAT.DTA")}));
        QCOMPARE(drive().read(QStringLiteral("SIB/ADAT.DTA")), unpacked);
    }

    void kicsomagolReportsTheXor()
    {
        const QByteArray data = mixed(150000);
        drive().write(QStringLiteral("SIB/x.dtz"), pack(data));
        quint8 x = 0;
        // The XOR comes back through x, and the output x.DTA keeps the base name's case while the
        // source x.dtz stays.
        Kicsomagol(*drive().fs, QStringLiteral("C:\\SIB\\x.dtz"), x, 0, 0);
        QCOMPARE(x, xorOf(data));
        QCOMPARE(drive().read(QStringLiteral("SIB/x.DTA")), data);
        QVERIFY(drive().exists(QStringLiteral("SIB/x.dtz")));
    }

    void severalEntriesFolderPartsAndReplacing()
    {
        drive().write(QStringLiteral("SIB/REGI.DTA"), "regi tartalom, hosszabb");
        // Folder parts are dropped for either slash and every extension becomes DTA; the read of
        // exactly "uj" proves the longer REGI.DTA was truncated, not overwritten in place.
        unpack(entryOf("data\\ADAT.DTZ", "adat") + entryOf("a/b/REGI.DTX", "uj") + entryOf("harmadik.abc", "3"));
        QVERIFY(m_messenger.messages.isEmpty());
        QCOMPARE(drive().read(QStringLiteral("SIB/ADAT.DTA")), QByteArray("adat"));
        QCOMPARE(drive().read(QStringLiteral("SIB/REGI.DTA")), QByteArray("uj"));
        QCOMPARE(drive().read(QStringLiteral("SIB/harmadik.DTA")), QByteArray("3"));
        QCOMPARE(siblingFiles().size(), 3);
    }

    void checksumMismatchKeepsTheFileAndGoesOn()
    {
        // A's stored 0x55 differs from its XOR 0x60, and the empty C entry claims 7 where empty
        // XORs to 0, so there are two checksum messages; both files are still written, and B
        // between them is unaffected.
        unpack(entry("A.DTZ", "abc", 0x55) + entryOf("B.DTZ", "b") + entry("C.DTZ", {}, 7));
        QCOMPARE(m_messenger.messages, QStringList({QStringLiteral("Ellenőrző összeg hiba"), QStringLiteral("Ellenőrző összeg hiba")}));
        QCOMPARE(drive().read(QStringLiteral("SIB/A.DTA")), QByteArray("abc"));
        QCOMPARE(drive().read(QStringLiteral("SIB/B.DTA")), QByteArray("b"));
        QVERIFY(drive().exists(QStringLiteral("SIB/C.DTA")));
    }

    void refusedNamesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        // shown is the name after folder parts are stripped: a name that is empty, . or .., two
        // characters long, already ending in DTA in any case, or one that would become the
        // package's own name is refused.
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("folder part only") << QByteArray("data\\") << "";
        QTest::newRow("dot") << QByteArray(".") << ".";
        QTest::newRow("dot dot") << QByteArray("..") << "..";
        QTest::newRow("dot dot after folder") << QByteArray("x/..") << "..";
        QTest::newRow("two letters") << QByteArray("AB") << "AB";
        QTest::newRow("already DTA") << QByteArray("ADAT.DTA") << "ADAT.DTA";
        QTest::newRow("already dta") << QByteArray("adat.dta") << "adat.dta";
        QTest::newRow("would overwrite the package") << QByteArray("DATACSOM.XYZ") << "DATACSOM.XYZ";
    }
    void refusedNamesAreSkipped()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        // 300 bytes give the refused entry real data to skip, so JO.DTZ must still be read at the
        // right offset; the package must remain unchanged.
        const QByteArray package = entryOf(name, QByteArray(300, 'x')) + entryOf("JO.DTZ", "jo");
        unpack(package);
        QCOMPARE(m_messenger.messages, QStringList({kTarget + shown + QStringLiteral(" nem bontható ki.")}));
        QCOMPARE(siblingFiles(), QStringList({QStringLiteral("c/SIB/JO.DTA")}));
        QCOMPARE(drive().read(QStringLiteral("SIB/JO.DTA")), QByteArray("jo"));
        QCOMPARE(drive().read(QStringLiteral("SIB/datacsom.dta")), package);
    }

    void truncatedInsideTheData()
    {
        const QByteArray data = mixed(5000);
        const QByteArray whole = entryOf("A.DTZ", data);
        // Cutting 700 bytes leaves A's header claiming more packed bytes than remain; a checksum
        // message results, A.DTA still appears, and no intermediate A.DTZ is left.
        unpack(entryOf("ELSO.DTZ", "1") + whole.left(whole.size() - 700));
        QCOMPARE(m_messenger.messages, QStringList({QStringLiteral("Ellenőrző összeg hiba")}));
        QCOMPARE(drive().read(QStringLiteral("SIB/ELSO.DTA")), QByteArray("1"));
        QVERIFY(drive().exists(QStringLiteral("SIB/A.DTA")));
        QVERIFY(!drive().exists(QStringLiteral("SIB/A.DTZ")));
    }

    void truncatedInsideAHeaderIsAReadError()
    {
        try {
            // The name's eight bytes are all present but the length fields are missing, so reading
            // the header hits end of file and throws, after ELSO.DTA has already been written.
            unpack(entryOf("ELSO.DTZ", "1") + QByteArray("\x08" "MASODIK.", 9));
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(e.code(), int(ErrHandleEof));
        }
        QCOMPARE(drive().read(QStringLiteral("SIB/ELSO.DTA")), QByteArray("1"));
    }

    // The disk fills up while the second block of an unpacked file is written:
    // the previous file stays whole and nothing of the attempt is left.
    void failureHalfwayKeepsThePreviousFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("the disk is filled through a file-size limit, which Windows lacks");
#else
        // The old target must survive whole, since 150000 bytes of output means more than one
        // 64000-byte block.
        const QByteArray old(90000, 'r');
        drive().write(QStringLiteral("SIB/NAGY.DTA"), old);
        const QByteArray package = entryOf("NAGY.DTZ", mixed(150000));
        drive().write(QStringLiteral("SIB/datacsom.dta"), package);

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // With SIGXFSZ ignored, exceeding the file-size limit makes the write fail instead of
        // killing the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // The limit stays above the package's size and at least 100000, and the expected failure
        // is on NAGY.DTA.
        limited.rlim_cur = qMax<rlim_t>(package.size() + 1000, 100000);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        bool failed = false;
        try {
            SzetPakol(*drive().fs, m_messenger, kPackage, kTarget);
        } catch (const IoError& e) {
            failed = true;
            QCOMPARE(e.path(), QStringLiteral("C:\\SIB\\NAGY.DTA"));
        }
        // The limit and handler are restored before any QVERIFY, since a failing check returns
        // from the function and would leave them in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(failed);
        QCOMPARE(drive().read(QStringLiteral("SIB/NAGY.DTA")), old);
        QCOMPARE(siblingFiles(), QStringList({QStringLiteral("c/SIB/NAGY.DTA")}));
#endif
    }

    void packageThatCannotBeOpenedAsks()
    {
        // A folder named like the package cannot be opened as a file; the answers false then true
        // produce the question twice before the run ends.
        drive().mkdir(QStringLiteral("SIB/mappa.dta"));
        m_messenger.answers = {false, true};
        SzetPakol(*drive().fs, m_messenger, QStringLiteral("C:\\SIB\\mappa.dta"), kTarget);
        const QString q = QStringLiteral("Nyitási hiba: 5 hibakód. Megszakítsam?");
        QCOMPARE(m_messenger.questions, QStringList({q, q}));
    }

    void intermediateFileNotCreatable()
    {
        drive().write(QStringLiteral("SIB/datacsom.dta"), entryOf("A.DTZ", "a") + entryOf("B.DTZ", "b"));
        try {
            // NINCS does not exist, so the intermediate A.DTZ cannot be created: the message is
            // shown, then an IoError with that path is thrown, and B is never reached.
            SzetPakol(*drive().fs, m_messenger, kPackage, QStringLiteral("C:\\NINCS\\"));
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(e.path(), QStringLiteral("C:\\NINCS\\A.DTZ"));
        }
        QCOMPARE(m_messenger.messages, QStringList({QStringLiteral("C:\\NINCS\\A.DTZ nem bontható ki.")}));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
