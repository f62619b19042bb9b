/*
 * Tests CompanyImport against a fake install. A sibling program's folder holds munkadir.txt naming
 * the work folder C:\SIBDATA, where list files of fixed-layout records are written, and run()
 * reads them into the WorkFolder register. The recording Ui answers the confirmation with its
 * answer field and keeps every message, question and progress step. Tests then check what was
 * asked and told, the records appended, their codes and the counter left in the configuration
 * file. takeSettings is also called directly on a settings buffer.
 */
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyImport.h"
#include "assistant/engine/DataFiles.h"
#include "common/CodePage.h"
#include "common/ListLayouts.h"
#include "tests/assistant/WorkFolder.h"

#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using test::WorkFolder;

namespace {

// The import year, which picks the year-named files: PXW26_CEGEK.DTA, the DELTA\2026 folder and
// ABVC2026.DTA.
constexpr int kYear = 2026;

class Ui : public ImportUi
{
public:
    QStringList messages;
    QStringList questions;
    bool answer = true;
    QList<int> progress;
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& q) override
    {
        questions << q;
        return answer;
    }
    // Only the done count is kept; the total is ignored.
    void importProgress(int done, int) override { progress << done; }
};

// One entry of a kCegek339 list; the address is a single text that the import splits into
// postcode, city and street.
Record solvaEntry(const QString& name, const QString& folder, const QString& tax,
                  const QString& address, bool inactive = false)
{
    Record e(lists::kCegek339);
    e.setText("name", name);
    e.setText("folder", folder);
    e.setText("taxNumber", tax);
    e.setText("address", address);
    e.setFlag("inactive", inactive);
    return e;
}

Record tallixEntry(const QString& name, const QString& folder, const QString& tax)
{
    Record e(lists::kCeglist);
    e.setText("name", name);
    e.setText("folder", folder);
    e.setText("taxNumber", tax);
    // Every entry shares this address, so in the matching tests only the name, folder and tax
    // number differ.
    e.setText("address", QStringLiteral("9999 Faluhely, Fő tér 1"));
    return e;
}

QByteArray joinRecords(const QList<Record>& records)
{
    // A list file is the entries' bytes back to back, with nothing between them.
    QByteArray out;
    for (const Record& r : records)
        out += r.bytes();
    return out;
}

struct Office : WorkFolder
{
    Ui ui;
    CompanyImport import{registry, ui, kYear, OpenRetry{2, 0}};

    void install(const QString& sibling, const QString& work = QStringLiteral("C:\\SIBDATA"))
    {
        // munkadir.txt holds the work folder path as Latin-1 text ending in CRLF; the folder
        // itself is created on the host.
        prefix.write(QStringLiteral("C:\\%1\\munkadir.txt").arg(sibling), work.toLatin1() + "\r\n");
        QDir().mkpath(prefix.host(work));
    }
    void list(const QString& name, const QByteArray& bytes)
    {
        prefix.write(QStringLiteral("C:\\SIBDATA\\") + name, bytes);
    }
    QList<CegRekord> reg() { return registry.cegAll(); }
};

} // namespace

class TestCompanyImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void solvaEntriesAreSplitAndAppended()
    {
        Office o;
        o.install(QStringLiteral("SolvaWIN"));
        o.list(QStringLiteral("CEGEK.DTA"),
               joinRecords({solvaEntry(QStringLiteral("  Alfa Kft."), QStringLiteral("ALFA"),
                                       QStringLiteral("11111111-1-11"),
                                       QStringLiteral("1234 Kisváros, Fő utca 1.")),
                            solvaEntry(QStringLiteral("Béta Bt."), QStringLiteral("BETA"),
                                       QStringLiteral("22222222-2-22"),
                                       QStringLiteral("Fő utca 2, Nagyváros"), true)}));
        // With kovCegkod 5, the two companies get codes 5 and 6, and the counter is left at 7.
        o.writeCounters(0, 5);
        CompanyImport::Result r;
        QVERIFY(o.import.run(ImportSource::Solva, &r));
        QCOMPARE(o.ui.questions,
                 QStringList{QStringLiteral("Egészen biztosan szeretné, hogy betöltsem a cégek listáját?")});
        QCOMPARE(r.added, 2);
        const QList<CegRekord> all = o.reg();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].kod(), 5);
        QCOMPARE(all[1].kod(), 6);
        // Leading spaces are dropped and the name is padded to its 40-character field.
        QCOMPARE(all[0].text("cegnev"), QStringLiteral("Alfa Kft.").leftJustified(40));
        QCOMPARE(all[0].text("all_irsz"), QStringLiteral("1234"));
        // "1234 Kisváros, Fő utca 1." splits into postcode 1234, the city up to the comma and the
        // street after it.
        QCOMPARE(all[0].text("all_varos"), QStringLiteral("Kisváros").leftJustified(25));
        QCOMPARE(all[0].text("all_utca"), QStringLiteral("Fő utca 1.").leftJustified(25));
        QCOMPARE(all[0].int32("aktivjel"), 1);
        // This source sets item 1 of programok and leaves item 0 clear.
        QVERIFY(all[0].flag("programok", 1));
        QVERIFY(!all[0].flag("programok", 0));
        // An address that does not start with a postcode goes whole into the city and leaves the
        // postcode empty; the inactive flag gives aktivjel 0.
        QCOMPARE(all[1].text("all_varos"), QStringLiteral("Fő utca 2, Nagyváros"));
        QCOMPARE(all[1].text("all_irsz"), QString());
        QCOMPARE(all[1].int32("aktivjel"), 0);
        QCOMPARE(all[1].text("tevkezd"), kUresDatum);
        QCOMPARE(o.counters().int32("kovCegkod"), 7);
        QVERIFY(o.ui.messages.isEmpty());
    }

    void matchingSetsFlagsAndRepeatsAddNothing()
    {
        Office o;
        CegRekord known;
        known.CegRekordUrites();
        known.setText("cegnev", QStringLiteral("Régi név"));
        known.setText("konyvtar", QStringLiteral("ALFA"));
        known.setText("adoszam", QStringLiteral("11111111-1-11"));
        known.setFlag("programok", true, 1);
        // The known company has folder ALFA and tax number 11111111-1-11, and its name differs
        // from the list's.
        o.registry.appendCeg(known);
        const QByteArray before = o.read(files::kCegadatuj);

        o.install(QStringLiteral("TallixWIN"));
        o.list(QStringLiteral("CEGLIST.DTA"),
               joinRecords({tallixEntry(QStringLiteral("Alfa"), QStringLiteral("ALFA"),
                                        QStringLiteral("11111111-1-11")),
                            tallixEntry(QStringLiteral("Alfa másik"), QStringLiteral("ALFA"),
                                        QStringLiteral("99999999-9-99")),
                            tallixEntry(QStringLiteral("Alfa másik"), QStringLiteral("ALFA"),
                                        QStringLiteral("99999999-9-99"))}));
        CompanyImport::Result r;
        QVERIFY(o.import.run(ImportSource::Tallix, &r));
        QCOMPARE(r.added, 1); // the repeated entry matches the one just appended
        QList<CegRekord> all = o.reg();
        // The first entry matches the known company although the names differ. The second, with
        // the same folder but another tax number, is appended.
        QCOMPARE(all.size(), 2);
        CegRekord expected = known;
        // A match only sets item 4 of programok; the name Régi név stays.
        expected.setFlag("programok", true, 4);
        QCOMPARE(all[0].bytes(), expected.normalized()); // nothing else changed
        QCOMPARE(all[1].kod(), known.kod() + 1);
        QVERIFY(all[1].flag("programok", 4));
        QVERIFY(before != o.read(files::kCegadatuj));

        // A second run changes nothing.
        const QByteArray once = o.read(files::kCegadatuj);
        QVERIFY(o.import.run(ImportSource::Tallix, &r));
        // Every entry now matches, so nothing is added and the file stays byte for byte the same.
        QCOMPARE(r.added, 0);
        QCOMPARE(o.read(files::kCegadatuj), once);

        // Cancelling touches nothing.
        o.ui.answer = false;
        o.list(QStringLiteral("CEGLIST.DTA"),
               tallixEntry(QStringLiteral("Új"), QStringLiteral("UJ"), QStringLiteral("1")).bytes());
        // With the confirmation answered no, run() returns false before touching the register.
        QVERIFY(!o.import.run(ImportSource::Tallix));
        QCOMPARE(o.read(files::kCegadatuj), once);
    }

    void missingSiblingAndWorkFolderAreTold()
    {
        Office o;
        // No munkadir.txt in the sibling folder gives the first message. A munkadir.txt naming a
        // missing folder gives the second, which includes the path.
        QVERIFY(!o.import.run(ImportSource::Ledra));
        o.prefix.write(QStringLiteral("C:\\LedraWIN\\munkadir.txt"), "C:\\NINCS\r\n");
        QVERIFY(!o.import.run(ImportSource::Ledra));
        QCOMPARE(o.ui.messages,
                 (QStringList{QStringLiteral("Nem látom a LedraWIN-t telepítve! Ellenőrizze a "
                                             "telepítési útvonalat!"),
                              QStringLiteral("Nem látom a LedraWIN munka könyvtárát! Ellenőrizze "
                                             "a kapcsolatot (C:\\NINCS)!")}));
        // Neither failure creates the register's company file.
        QVERIFY(!QFile::exists(o.prefix.host(WorkFolder::path(files::kCegadatuj))));
    }

    void missingListIsCreatedEmptyAndPartialListTold()
    {
        Office o;
        o.install(QStringLiteral("PayrixWIN"));
        // A missing list is created empty, and the run still succeeds with nothing added.
        QVERIFY(o.import.run(ImportSource::Payrix));
        QVERIFY(QFile::exists(o.prefix.host(QStringLiteral("C:\\SIBDATA\\PXW26_CEGEK.DTA"))));
        QCOMPARE(o.reg().size(), 0);

        Record e(lists::kPxwCegek);
        e.setText("name", QStringLiteral("Gamma"));
        e.setText("folder", QStringLiteral("GAMMA"));
        e.setInt32("active", 7);
        // The file holds one whole record and 100 bytes of another. The record is imported with
        // its active value 7 taken as aktivjel, and the partial tail is told once, naming the
        // file.
        o.list(QStringLiteral("PXW26_CEGEK.DTA"), e.bytes() + QByteArray(100, 'x'));
        QVERIFY(o.import.run(ImportSource::Payrix));
        QCOMPARE(o.reg().size(), 1);
        QCOMPARE(o.reg()[0].int32("aktivjel"), 7);
        QCOMPARE(o.ui.messages.size(), 1);
        QVERIFY(o.ui.messages[0].contains(QStringLiteral("PXW26_CEGEK.DTA")));
    }

    void unopenableListStopsWithAMessage()
    {
        Office o;
        o.install(QStringLiteral("SolvaWIN"));
        // A name that exists but cannot be opened as a file, whoever runs the test.
        QDir().mkpath(o.prefix.host(QStringLiteral("C:\\SIBDATA\\CEGEK.DTA")));
        // The run stops with one message naming the list and adds nothing.
        QVERIFY(!o.import.run(ImportSource::Solva));
        QCOMPARE(o.ui.messages.size(), 1);
        QVERIFY(o.ui.messages[0].contains(QStringLiteral("CEGEK.DTA")));
        QCOMPARE(o.reg().size(), 0);
    }

    void settingsFiles_data()
    {
        QTest::addColumn<bool>("yearFolder");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("blankSeat");
        QTest::addColumn<bool>("taken");
        // Size 1096 is one whole settings record; 1000 is shorter than a record, and 1196 adds
        // part of another.
        QTest::newRow("taken") << true << 1096 << false << true;
        QTest::newRow("blank seat and name keep the list's") << true << 1096 << true << true;
        QTest::newRow("no year folder: not read") << false << 1096 << false << false;
        QTest::newRow("shorter than a record: passed over quietly") << true << 1000 << false << false;
        QTest::newRow("a record and a part: told") << true << 1096 + 100 << false << true;
    }
    void settingsFiles()
    {
        QFETCH(bool, yearFolder);
        QFETCH(int, size);
        QFETCH(bool, blankSeat);
        QFETCH(bool, taken);
        Office o;
        o.install(QStringLiteral("LedraWIN"));
        Record e(lists::kCegek248);
        e.setText("name", QStringLiteral("Delta"));
        e.setText("folder", QStringLiteral("DELTA"));
        e.setText("taxNumber", QStringLiteral("44444444-4-44"));
        e.setText("address", QStringLiteral("1111 Listaváros, Lista utca 1"));
        o.list(QStringLiteral("CEGEK.DTA"), e.bytes());
        // The settings file sits in the company's folder DELTA, named from the list entry. It is
        // read only when the year folder DELTA\2026 also exists.
        if (yearFolder)
            QDir().mkpath(o.prefix.host(QStringLiteral("C:\\SIBDATA\\DELTA\\2026")));
        QByteArray s(1096, '\0');
        // Writes a length-prefixed Windows-1250 text: put(357, "12") sets s[357] to 2 and
        // s[358..359] to "12".
        const auto put = [&](int at, const QString& value) {
            const QByteArray text = toCp1250(value);
            s[at] = char(text.size());
            s.replace(at + 1, text.size(), text);
        };
        s[0] = 2; // tipus
        // Blank seat texts leave the list's name and address in place, while the other settings
        // are still taken.
        put(4, QString::fromUtf8(blankSeat ? "   " : "Delta Beállítás Kft."));
        put(41, QStringLiteral("Kovács"));
        put(246, QString::fromUtf8(blankSeat ? "  " : "Beállvár"));
        put(283, QString::fromUtf8(blankSeat ? " " : "Beáll utca"));
        put(357, QStringLiteral("12"));
        put(622, QStringLiteral("+36 1 234 5678 123456789012345")); // longer than its field
        put(969, QStringLiteral("2020.01.01"));
        s[143] = char(200); // a length byte beyond every field: cut at the field
        // Appending 100 x bytes and cutting to size gives a 1000-byte file, an exact record, or a
        // record plus 100 bytes.
        o.prefix.write(QStringLiteral("C:\\SIBDATA\\DELTA\\ABVC2026.DTA"), (s + QByteArray(100, 'x')).left(size));
        QVERIFY(o.import.run(ImportSource::Ledra));
        const CegRekord r = o.reg().value(0);
        // The list entry alone sets item 2 of programok, whether or not the settings are taken.
        QCOMPARE(r.flag("programok", 2), true);
        QCOMPARE(r.int32("tipus"), taken ? 2 : 0);
        QCOMPARE(r.text("vez_nev1"), taken ? QStringLiteral("Kovács") : QString());
        QCOMPARE(r.text("tevkezd"), taken ? QStringLiteral("2020.01.01") : kUresDatum);
        const bool seat = taken && !blankSeat;
        QCOMPARE(r.text("cegnev").trimmed(), seat ? QStringLiteral("Delta Beállítás Kft.")
                                                  : QStringLiteral("Delta"));
        QCOMPARE(r.text("all_varos").trimmed(), seat ? QStringLiteral("Beállvár") : QStringLiteral("Listaváros"));
        QCOMPARE(r.text("all_hazsz"), seat ? QStringLiteral("12") : QString());
        // The over-long phone number is cut to telefon's 22 characters.
        QCOMPARE(r.text("telefon"), taken ? QStringLiteral("+36 1 234 5678 123456789012345").left(22) : QString());
        // The length byte 200 written at 143 must still yield a text no longer than its field, so
        // adoazon holds 10 bytes.
        QCOMPARE(r.textBytes("adoazon").size(), taken ? 10 : 0);
        // Only a file that holds a record and part of another has something to tell.
        QCOMPARE(o.ui.messages.size(), size > 1096 ? 1 : 0);
    }

    // LedraWIN keeps its company names in code page 852 (the backup tool reads
    // them so), the rest of an entry in Windows-1250; TallixWIN's list too.
    void dosNamesAreDecoded_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("LedraWIN") << int(ImportSource::Ledra);
        QTest::newRow("TallixWIN") << int(ImportSource::Tallix);
    }
    void dosNamesAreDecoded()
    {
        QFETCH(int, source);
        const bool ledra = ImportSource(source) == ImportSource::Ledra;
        Office o;
        o.install(ledra ? QStringLiteral("LedraWIN") : QStringLiteral("TallixWIN"));
        Record e(ledra ? lists::kCegek248 : lists::kCeglist);
        // The name is encoded to Windows-1250 and then converted to DOS bytes, so the import has
        // to decode it back. The address is written as plain Windows-1250.
        e.setTextBytes("name", windowsToDosBytes(toCp1250(QStringLiteral("Dunántúli Fuvarozó Kft."))));
        e.setText("folder", QStringLiteral("DUNFUV"));
        e.setText("taxNumber", QStringLiteral("12345678-2-02"));
        e.setText("address", QStringLiteral("7621 Pécs, Király utca 1."));
        o.list(ledra ? QStringLiteral("CEGEK.DTA") : QStringLiteral("CEGLIST.DTA"), e.bytes());
        QVERIFY(o.import.run(ImportSource(source)));
        const CegRekord r = o.reg().value(0);
        // A correct decode gives the accented name unchanged, padded to 40.
        QCOMPARE(r.text("cegnev"), QStringLiteral("Dunántúli Fuvarozó Kft.").leftJustified(40));
        QCOMPARE(r.text("all_varos").trimmed(), QStringLiteral("Pécs"));
        QCOMPARE(r.text("all_utca").trimmed(), QStringLiteral("Király utca 1."));
    }

    void payrixSettingsTakeEveryFieldAtItsOffset()
    {
        // Each settings field holds its own name, so a wrong offset shows.
        QByteArray s(1088, '\0');
        CegRekord filled;
        for (const RecordField& f : kCegRekordLayout.fields()) {
            // Only layout fields at offsets 262 to 1307 are filled and compared.
            if (f.offset < 262 || f.offset > 1307)
                continue;
            // The settings buffer is shifted against the record: by 262 bytes below record offset
            // 752 and by 260 from there on. So a field at 262 lands at s[0] and one at 760 lands
            // at s[500].
            const int at = f.offset - (f.offset < 752 ? 262 : 260);
            if (f.kind == FieldKind::Text) {
                // A text is length-prefixed and cut to the field width, so a 3-wide field gets the
                // first 3 letters of its name.
                const QByteArray v = QByteArray(f.name.data(), f.name.size()).left(f.count);
                s[at] = char(v.size());
                s.replace(at + 1, v.size(), v);
                filled.setTextBytes(f, v);
            } else if (f.kind == FieldKind::Int32) {
                // An integer is one byte holding the field's offset mod 100; a field at 1234 would
                // get 34.
                s[at] = char(f.offset % 100);
                filled.setInt32(f, f.offset % 100);
            } else {
                s[at] = 1;
                filled.setFlag(f, true);
            }
        }
        CegRekord rec;
        rec.CegRekordUrites();
        // takeSettings is called directly, without a run or any files.
        CompanyImport::takeSettings(ImportSource::Payrix, s, rec);
        for (const RecordField& f : kCegRekordLayout.fields())
            if (f.offset >= 262 && f.offset <= 1307)
                QCOMPARE(rec.raw(f), filled.raw(f));
        // tevkezd still reads as the empty date after the settings are taken.
        QCOMPARE(rec.text("tevkezd"), kUresDatum);
    }
};

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCompanyImport)
#include "tst_companyimport.moc"
