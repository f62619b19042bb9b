#include "backup/engine/BackupEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "backup/engine/Restore.h"
#include "tests/support/TempPrefix.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

QByteArray dosRecord(int size, const QString& name, const QString& folder,
                     const QByteArray& tax = "12345678-1-42")
{
    QByteArray rec(size, '\0');
    record::putShortText(rec, 4, 36, windowsToDosBytes(toCp1250(name)));
    record::putShortText(rec, 41, 64, toCp1250(folder));
    // Written by hand: a tax number may claim more than its 13 bytes.
    rec[143] = char(tax.size());
    rec.replace(144, tax.size(), tax);
    return rec;
}

const QString kLedraWork = QStringLiteral("D:\\LEDRA\\");
const QString kSolvaWork = QStringLiteral("D:\\SOLVA\\");
const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5));

struct Office
{
    test::TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    test::RecordingUi ui;
    BackupEngine engine{fs, ui};
    Restore restore{engine};

    Office()
    {
        prefix.write(QStringLiteral("C:\\LEDRA2001\\MUNKADIR.TXT"), "D:\\LEDRA\r\n");
        prefix.write(QStringLiteral("C:\\SOLVA2001\\MUNKADIR.TXT"), "D:\\SOLVA\r\n");
        engine.values.ProgramFolder = fs.pathTextOf(prefix.programHost());
        test::change(engine, [&](backup::RunSettings& s) {
            s.target = QStringLiteral("D:\\MENTES\\");
        });
    }
    void put(const QString& path, const QByteArray& bytes) { prefix.write(path, bytes); }
    QByteArray get(const QString& path) const { return prefix.read(path); }
    // Safety copies live in the program's folder, outside the drives.
    QByteArray saved(const QString& rest) const
    {
        QFile f(prefix.programHost() + QStringLiteral("/VISSZATOLTES_ELOTT/20260102_030405/") +
                QString(rest).replace(QLatin1Char('\\'), QLatin1Char('/')));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    bool has(const QString& path) const { return QFile::exists(prefix.host(path)); }

    // LEDRA2001: "Árvíz" with 2019 and 2020, "Üres" without any marker.
    void ledraOffice()
    {
        put(kLedraWork + QStringLiteral("CEGEK.DTA"),
            dosRecord(248, QStringLiteral("Árvíz Kft"), QStringLiteral("ARVIZ")) +
                dosRecord(248, QStringLiteral("Üres Bt"), QStringLiteral("URES")));
        const QString c = kLedraWork + QStringLiteral("ARVIZ\\");
        put(c + QStringLiteral("VERZ2019.DTA"), "v19");
        put(c + QStringLiteral("AFAC2019.DTA"), "afac19");
        put(c + QStringLiteral("KONY2019.DTA"), "kony19");
        put(c + QStringLiteral("BERA2019.DTA"), "bera19");
        put(c + QStringLiteral("ALEGYSEG.DTA"), "alegyseg");
        put(c + QStringLiteral("VERZ2020.DTA"), "v20");
        put(c + QStringLiteral("KONY2020.DTA"), "kony20");
        put(kLedraWork + QStringLiteral("URES\\KONY2019.DTA"), "x");
    }
    void backUp(Row row)
    {
        test::change(engine, [&](backup::RunSettings& s) {
            s.ticked = {};
            s.ticked[int(row)] = true;
        });
        engine.MentesGombClick();
    }
};

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yearListSorting_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("first stays first")
            << QStringList{u"Összes év"_qs, u"2020"_qs, u"2018"_qs, u"2019"_qs}
            << QStringList{u"Összes év"_qs, u"2018"_qs, u"2019"_qs, u"2020"_qs};
        QTest::newRow("ordinal, not numeric")
            << QStringList{u"x"_qs, u"9"_qs, u"10"_qs, u"Z"_qs, u"a"_qs}
            << QStringList{u"x"_qs, u"10"_qs, u"9"_qs, u"Z"_qs, u"a"_qs};
        QTest::newRow("only the first")
            << QStringList{u"Válasszon!"_qs} << QStringList{u"Válasszon!"_qs};
    }
    void yearListSorting()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, sorted);
        Restore::EvlistaRendezes(items);
        QCOMPARE(items, sorted);
    }

    void companyLineColumns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("tax");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("line");
        QTest::newRow("short fields padded") << u"Árvíz Kft"_qs << QByteArray("123") << u"ARV"_qs
                                             << u"Árvíz Kft            123           ARV     "_qs;
        QTest::newRow("long name cut to 20, long folder cut to 8")
            << u"Tükörfúrógép Árvíztűrő Kft"_qs << QByteArray("12345678-1-42") << u"KONYVTAR12"_qs
            << u"Tükörfúrógép Árvíztű 12345678-1-42 KONYVTAR"_qs;
        QTest::newRow("long tax number pushes the folder")
            << u"A"_qs << QByteArray("HU12345678-1-42") << u"F"_qs
            << u"A                    HU12345678-1-42 F       "_qs;
    }
    void companyLineColumns()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, tax);
        QFETCH(QString, folder);
        QFETCH(QString, line);
        QCOMPARE(Restore::companyLine(dosRecord(248, name, folder, tax)), line);
    }

    void ledraListing()
    {
        Office o;
        o.ledraOffice();
        o.engine.slots[4].files = 7;
        const RestoreListing l = o.restore.LEDRAvisszaOlvas();
        QVERIFY(l.opened);
        QCOMPARE(l.companies.size(), 1); // "Üres" has no marker in any year
        QCOMPARE(l.companies[0].line, u"Árvíz Kft            12345678-1-42 ARVIZ   "_qs);
        QCOMPARE(l.companies[0].years, QStringList({u"2019"_qs, u"2020"_qs}));
        QCOMPARE(l.years, QStringList{u"Válasszon!"_qs});
        // Counters of every slot were reset; the measuring added two years.
        QCOMPARE(o.engine.slots[4].files, 0);
        QCOMPARE(o.engine.slots[1].files, 2 * 26);
        QCOMPARE(o.engine.slots[1].companies, 2);
        QVERIFY(!o.has(u"D:\\MENTES"_qs));
        QVERIFY(o.ui.messages.isEmpty());
    }

    void solvaListingAndMissingList()
    {
        Office o;
        o.put(kSolvaWork + QStringLiteral("CEGEK.DTA"),
              dosRecord(249, u"Egy"_qs, u"EGY"_qs) + dosRecord(249, u"Ki"_qs, u"..\\LEDRA"_qs) +
                  dosRecord(249, u"Kettő"_qs, u"KETTO"_qs));
        for (const char* p : {"EGY\\VERZ2019.DTA", "EGY\\VERZ2020.DTA", "KETTO\\VERZ2018.DTA",
                              "KETTO\\VERZ2019.DTA", "..\\LEDRA\\VERZ2017.DTA"})
            o.put(kSolvaWork + QString::fromLatin1(p), "v");
        const RestoreListing l = o.restore.SOLVAvisszaOlvas();
        QCOMPARE(l.companies.size(), 2); // the folder that climbs out is not listed
        QCOMPARE(l.companies[1].name, u"Kettő"_qs);
        QCOMPARE(l.years, QStringList({u"Összes év"_qs, u"2018"_qs, u"2019"_qs, u"2020"_qs}));
        QCOMPARE(o.engine.slots[2].files, 4 * 22);

        // No list: the message, nothing listed, the plain year list.
        QFile::remove(o.prefix.host(kSolvaWork + QStringLiteral("CEGEK.DTA")));
        o.engine.slots = {};
        const RestoreListing none = o.restore.SOLVAvisszaOlvas();
        QVERIFY(!none.opened);
        QVERIFY(none.companies.isEmpty());
        QCOMPARE(none.years, QStringList{u"Válasszon!"_qs});
        QCOMPARE(o.ui.messages, QStringList{u"Nem elérhető"_qs});
    }

    void ledraRoundTrip()
    {
        Office o;
        o.ledraOffice();
        o.backUp(Row::Ledra2001);
        QCOMPARE(o.get(u"D:\\MENTES\\LEDRA2001\\ARVIZ\\KONY2019.DTA"_qs), QByteArray("kony19"));

        const QString c = kLedraWork + QStringLiteral("ARVIZ\\");
        o.put(c + QStringLiteral("KONY2019.DTA"), "damaged19");
        o.put(c + QStringLiteral("alegyseg.dta"), "damagedA"); // another letter case
        QFile::remove(o.prefix.host(c + QStringLiteral("ALEGYSEG.DTA")));
        QFile::remove(o.prefix.host(c + QStringLiteral("VERZ2020.DTA")));
        o.put(c + QStringLiteral("KONY2021.DTA"), "newer"); // not in the backup
        o.put(c + QStringLiteral("SAJAT.TXT"), "own");

        const RestoreListing l = o.restore.LEDRAvisszaOlvas();
        // "Válasszon!", all LEDRA2001's year list offers, means every year.
        const RestoreResult r = o.restore.LEDRAvisszaToltes(1, l.companies, l.years.first(), kNow);
        QCOMPARE(r.companies, 1);
        QCOMPARE(r.files, 7);
        QCOMPARE(r.saved, 6);
        QCOMPARE(r.safetyFolder,
                 o.engine.values.ProgramFolder + u"\\VISSZATOLTES_ELOTT\\20260102_030405"_qs);
        for (const auto& [name, bytes] : {std::pair{"VERZ2019.DTA", "v19"},
                                          {"AFAC2019.DTA", "afac19"},
                                          {"KONY2019.DTA", "kony19"},
                                          {"BERA2019.DTA", "bera19"},
                                          {"alegyseg.dta", "alegyseg"},
                                          {"VERZ2020.DTA", "v20"},
                                          {"KONY2020.DTA", "kony20"}})
            QCOMPARE(o.get(c + QString::fromLatin1(name)), QByteArray(bytes));
        // The existing file was replaced under its own spelling, not beside it.
        QVERIFY(!QDir(o.prefix.host(c)).entryList(QDir::Files).contains(u"ALEGYSEG.DTA"_qs));
        QCOMPARE(o.get(c + QStringLiteral("KONY2021.DTA")), QByteArray("newer"));
        QCOMPARE(o.get(c + QStringLiteral("SAJAT.TXT")), QByteArray("own"));
        QVERIFY(QDir(o.prefix.host(c)).entryList({u"*.vxtmp"_qs}, QDir::Files).isEmpty());

        QCOMPARE(o.saved(u"LEDRA2001\\ARVIZ\\KONY2019.DTA"_qs), QByteArray("damaged19"));
        QCOMPARE(o.saved(u"LEDRA2001\\ARVIZ\\ALEGYSEG.DTA"_qs), QByteArray("damagedA"));
        // There was nothing to save.
        QCOMPARE(o.saved(u"LEDRA2001\\ARVIZ\\VERZ2020.DTA"_qs), QByteArray("(none)"));
        QVERIFY(Restore::closingMessage(r).contains(r.safetyFolder));

        // A second restore in the same second keeps the first safety folder.
        const RestoreResult again =
            o.restore.LEDRAvisszaToltes(1, l.companies, l.years.first(), kNow);
        QCOMPARE(again.safetyFolder, r.safetyFolder + QStringLiteral("_2"));
        QCOMPARE(o.saved(u"LEDRA2001\\ARVIZ\\KONY2019.DTA"_qs), QByteArray("damaged19"));

        // A year the backup does not hold brings nothing back, and says why.
        const RestoreResult none = o.restore.LEDRAvisszaToltes(1, l.companies, u"2024"_qs, kNow);
        QCOMPARE(none.files, 0);
        QCOMPARE(Restore::closingMessage(none),
                 u"Nem került vissza egy fájl sem: a mentésben (D:\\MENTES\\LEDRA2001) nincs "
                 "adata a bejelölt cégeknek a 2024. évből. Nézze meg, jó-e a célmappa a "
                 "főablakban."_qs);
    }

    void solvaOneYear()
    {
        Office o;
        o.put(kSolvaWork + QStringLiteral("CEGEK.DTA"), dosRecord(249, u"Egy"_qs, u"EGY"_qs));
        const QString c = kSolvaWork + QStringLiteral("EGY\\");
        for (const char* y : {"2019", "2020"}) {
            o.put(c + QStringLiteral("VERZ%1.DTA").arg(QLatin1String(y)), "v");
            o.put(c + QStringLiteral("KNYV%1.DTA").arg(QLatin1String(y)), "good");
        }
        o.put(c + QStringLiteral("KMCFILE.DTA"), "kmc");
        o.backUp(Row::Solva2001);
        for (const char* name : {"KNYV2019.DTA", "KNYV2020.DTA", "KMCFILE.DTA"})
            o.put(c + QString::fromLatin1(name), "bad");

        const RestoreListing l = o.restore.SOLVAvisszaOlvas();
        QCOMPARE(l.years, QStringList({u"Összes év"_qs, u"2019"_qs, u"2020"_qs}));
        const RestoreResult r = o.restore.LEDRAvisszaToltes(2, l.companies, u"2019"_qs, kNow);
        QCOMPARE(r.files, 3); // the marker, the year's file, the fixed file once
        QCOMPARE(o.get(c + QStringLiteral("KNYV2019.DTA")), QByteArray("good"));
        QCOMPARE(o.get(c + QStringLiteral("KMCFILE.DTA")), QByteArray("kmc"));
        QCOMPARE(o.get(c + QStringLiteral("KNYV2020.DTA")), QByteArray("bad"));
        QCOMPARE(o.saved(u"SOLVA2001\\EGY\\KMCFILE.DTA"_qs), QByteArray("bad"));
    }

    void readOnlyTargetStops()
    {
        Office o;
        o.ledraOffice();
        o.backUp(Row::Ledra2001);
        const QString c = kLedraWork + QStringLiteral("ARVIZ\\");
        for (const char* name : {"AFAC2019.DTA", "ALEGYSEG.DTA", "KONY2019.DTA", "VERZ2019.DTA"})
            o.put(c + QString::fromLatin1(name), "bad");
        const QString locked = o.prefix.host(c + QStringLiteral("KONY2019.DTA"));
        QFile::setPermissions(locked, QFileDevice::ReadOwner);

        const RestoreListing l = o.restore.LEDRAvisszaOlvas();
        bool stopped = false;
        try {
            o.restore.LEDRAvisszaToltes(1, l.companies, u"2019"_qs, kNow);
        } catch (const IoError& e) {
            stopped = true;
            QCOMPARE(e.path(), c + QStringLiteral("KONY2019.DTA"));
        }
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(stopped);
        // Restored before the stop and kept; the rest untouched but saved aside.
        QCOMPARE(o.get(c + QStringLiteral("AFAC2019.DTA")), QByteArray("afac19"));
        QCOMPARE(o.get(c + QStringLiteral("ALEGYSEG.DTA")), QByteArray("alegyseg"));
        QCOMPARE(o.get(c + QStringLiteral("KONY2019.DTA")), QByteArray("bad"));
        QCOMPARE(o.get(c + QStringLiteral("VERZ2019.DTA")), QByteArray("bad"));
        QCOMPARE(o.saved(u"LEDRA2001\\ARVIZ\\VERZ2019.DTA"_qs), QByteArray("bad"));
    }

    void folderCannotClimbOut()
    {
        Office o;
        o.ledraOffice();
        // Both sides of "..\LEDRA\ARVIZ" land on real folders: the backup's on
        // D:\MENTES\LEDRA\ARVIZ, the work folder's on the real company.
        o.put(u"D:\\MENTES\\LEDRA\\ARVIZ\\VERZ2019.DTA"_qs, "evil");
        RestoreCompany bad;
        bad.folder = u"..\\LEDRA\\ARVIZ"_qs;
        o.engine.slots[1].workFolder = kLedraWork;
        const RestoreResult r = o.restore.LEDRAvisszaToltes(1, {bad}, u"Válasszon!"_qs, kNow);
        QCOMPARE(r.files, 0);
        QCOMPARE(o.get(kLedraWork + QStringLiteral("ARVIZ\\VERZ2019.DTA")), QByteArray("v19"));
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
