/*
 * Tests the diary engine on its data files. These are the entry file of fixed 132-byte records and
 * the history file that receives the previous state of entries. entry builds a cleared record with
 * a serial, due date, text and status; file joins records into file bytes; records splits bytes
 * back into whole records. Each test writes the entry file into a fresh work folder, runs
 * NaploMentes, AllapotValtas or NapiDarab, then reads both files back.
 */
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Naplo.h"
#include "common/IoError.h"
#include "tests/assistant/WorkFolder.h"

#include <QFile>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using test::WorkFolder;

namespace {

const QString kToday = QStringLiteral("2026.03.10");

// The default due date is the day that dayCount and partialTail count on.
NaploRekord entry(qint32 sorszam, const QString& datum = QStringLiteral("2026.03.15"),
                  qint32 statusz = Aktiv)
{
    NaploRekord r;
    r.NaploRekordUrites();
    r.setInt32(NaploRekord::kSorszam, sorszam);
    r.setText(NaploRekord::kDatum, datum);
    r.setSzoveg(QStringLiteral("Feladat %1").arg(sorszam));
    r.setInt32(NaploRekord::kStatusz, statusz);
    return r;
}

QByteArray file(const QList<NaploRekord>& entries)
{
    QByteArray out;
    for (const NaploRekord& r : entries)
        out += r.normalized();
    return out;
}

QList<NaploRekord> records(const QByteArray& bytes)
{
    QList<NaploRekord> out;
    // Only whole 132-byte slices are read, so a shorter remainder is ignored.
    for (qsizetype at = 0; at + 132 <= bytes.size(); at += 132)
        out << NaploRekord(Record(kNaploRekordLayout, bytes.mid(at, 132)));
    return out;
}

} // namespace

class TestNaplo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearedRecordBytes()
    {
        NaploRekord r;
        // Clearing overwrites even a status set before it.
        r.setInt32(NaploRekord::kStatusz, 3);
        r.NaploRekordUrites();
        QByteArray expected(132, '\0');
        // Five 11-byte fields at these offsets hold the same cleared text, and every other byte is
        // zero.
        for (int at : {8, 19, 30, 41, 64})
            expected.replace(at, 11, QByteArray("\x0a    .  .  ", 11));
        QCOMPARE(r.normalized(), expected);
    }

    void numbering_data()
    {
        QTest::addColumn<QList<qint32>>("present");
        QTest::addColumn<qint32>("next");
        // An empty file starts at 1. Otherwise the next serial is one above the highest present,
        // wherever that entry stands, not one above the count.
        QTest::newRow("empty file") << QList<qint32>{} << 1;
        QTest::newRow("1, 2 and 7") << QList<qint32>{1, 2, 7} << 8;
        QTest::newRow("out of order") << QList<qint32>{7, 2, 1} << 8;
    }
    void numbering()
    {
        QFETCH(QList<qint32>, present);
        QFETCH(qint32, next);
        WorkFolder w;
        QList<NaploRekord> existing;
        for (qint32 s : present)
            existing << entry(s);
        w.write(files::kNaptar, file(existing));
        Naplo naplo(w.registry);

        NaploRekord rec = entry(0);
        // Position -1 appends a new entry. The returned position is the index it got, which is the
        // former record count.
        QCOMPARE(naplo.NaploMentes(-1, rec, 4, kToday).value_or(-1), qint64(present.size()));
        const QList<NaploRekord> after = records(w.read(files::kNaptar));
        QCOMPARE(after.size(), present.size() + 1);
        QCOMPARE(after.last().sorszam(), next);
        QCOMPARE(after.last().beallito(), 4);
        QCOMPARE(after.last().beallitva(), kToday);
        // The serial is also written back into the record passed in.
        QCOMPARE(rec.sorszam(), next);
        // A new entry leaves nothing in the history.
        QVERIFY(w.read(files::kNaptback).isEmpty());
    }

    // Which saves leave the stored state behind in the history.
    void history_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("kept");
        // A change to the text, a date, the company or the addressee first puts the stored state
        // in the history. A status or closer change alone, or no change, does not.
        QTest::newRow("text") << "szoveg" << true;
        QTest::newRow("due date") << "datum" << true;
        QTest::newRow("warning end") << "figyvege" << true;
        QTest::newRow("company") << "cegkod" << true;
        QTest::newRow("addressee") << "kinek" << true;
        QTest::newRow("status alone") << "statusz" << false;
        QTest::newRow("closing alone") << "lezaro" << false;
        QTest::newRow("unchanged") << "" << false;
    }
    void history()
    {
        QFETCH(QString, field);
        QFETCH(bool, kept);
        WorkFolder w;
        const NaploRekord stored = entry(5);
        w.write(files::kNaptar, file({entry(1), stored}));
        Naplo naplo(w.registry);

        // Index 1 holds the entry with serial 5.
        NaploRekord rec = naplo.read(1);
        const std::string name = field.toStdString();
        if (field == QLatin1String("szoveg"))
            rec.setSzoveg(QStringLiteral("Új szöveg"));
        else if (field == QLatin1String("datum") || field == QLatin1String("figyvege"))
            rec.setText(name, QStringLiteral("2026.04.01"));
        else if (!field.isEmpty())
            rec.setInt32(name, 9);
        // Saved as operator 3. The setter and set date change on every save, whether history was
        // kept or not.
        naplo.NaploMentes(1, rec, 3, kToday);

        const QList<NaploRekord> history = records(w.read(files::kNaptback));
        QCOMPARE(history.size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(history.first().normalized(), stored.normalized());
        const NaploRekord now = records(w.read(files::kNaptar)).at(1);
        QCOMPARE(now.beallito(), 3);
        QCOMPARE(now.beallitva(), kToday);
        QCOMPARE(now.sorszam(), 5);
    }

    void statusSwitch()
    {
        WorkFolder w;
        w.write(files::kNaptar, file({entry(1), entry(2)}));
        Naplo naplo(w.registry);

        // Active becomes done, with the closing date and closer taken from the arguments.
        const NaploRekord done = naplo.AllapotValtas(entry(2).sorszam(), 1, 6, kToday).value();
        QCOMPARE(done.statusz(), qint32(Kesz));
        QCOMPARE(done.lezard(), kToday);
        QCOMPARE(done.lezaro(), 6);
        // A second switch makes the entry active again and clears both closing fields.
        const NaploRekord active =
            naplo.AllapotValtas(entry(2).sorszam(), 1, 7, QStringLiteral("2026.03.11")).value();
        QCOMPARE(active.statusz(), qint32(Aktiv));
        QCOMPARE(active.lezard(), kUresDatum);
        QCOMPARE(active.lezaro(), 0);

        // Each switch first puts the state it found into the history, so two switches leave two
        // records.
        const QList<NaploRekord> history = records(w.read(files::kNaptback));
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0).normalized(), entry(2).normalized());
        QCOMPARE(history.at(1).normalized(), done.normalized());
        // Switching leaves the setter fields alone, so after two switches the stored entry is byte
        // for byte what it was.
        QCOMPARE(records(w.read(files::kNaptar)).at(1).normalized(), entry(2).normalized());
    }

    // The window held entry 3 at record 2; meanwhile the file was written
    // again without entry 1 (entry 3 moved up) or without entry 3 itself.
    // Saving and switching find the entry by its number, and an entry that
    // is gone is reported with nothing written.
    void entryFoundByItsNumber_data()
    {
        QTest::addColumn<bool>("switching");
        QTest::addColumn<QList<qint32>>("now");
        QTest::newRow("save, moved up") << false << QList<qint32>{2, 3};
        QTest::newRow("switch, moved up") << true << QList<qint32>{2, 3};
        QTest::newRow("save, gone") << false << QList<qint32>{1, 2};
        QTest::newRow("switch, gone") << true << QList<qint32>{1, 2};
    }
    void entryFoundByItsNumber()
    {
        QFETCH(bool, switching);
        QFETCH(QList<qint32>, now);
        WorkFolder w;
        Naplo naplo(w.registry);
        QList<NaploRekord> entries;
        for (qint32 s : now)
            entries << entry(s);
        w.write(files::kNaptar, file(entries));
        const QByteArray before = w.read(files::kNaptar);

        // The window's copy still points at index 2, which holds no entry in either file layout.
        NaploRekord shown = entry(3);
        shown.setSzoveg(QStringLiteral("Átírva"));
        const bool found = switching ? naplo.AllapotValtas(3, 2, 6, kToday).has_value()
                                     : naplo.NaploMentes(2, shown, 6, kToday).has_value();
        // Found only when serial 3 is still in the file.
        QCOMPARE(found, now.contains(3));
        const QList<NaploRekord> after = records(w.read(files::kNaptar));
        if (!found) {
            // A lost entry leaves the file unchanged and the history empty.
            QCOMPARE(w.read(files::kNaptar), before);
            QVERIFY(w.read(files::kNaptback).isEmpty());
            QCOMPARE(bejegyzesKikerult(3),
                     QStringLiteral(
                         "A(z) 3. sorszámú bejegyzés időközben kikerült a határidő naplóból."));
            return;
        }
        QCOMPARE(after.size(), 2);
        // Entry 2 stays as it was. The change lands at index 1, where serial 3 now is.
        QCOMPARE(after[0].normalized(), entry(2).normalized());
        QCOMPARE(after[1].sorszam(), 3);
        QCOMPARE(after[1].statusz(), switching ? qint32(Kesz) : qint32(Aktiv));
        QCOMPARE(after[1].szoveg().trimmed(),
                 switching ? QStringLiteral("Feladat 3") : QStringLiteral("Átírva"));
        // The history holds the state of entry 3 as found in the file.
        QCOMPARE(records(w.read(files::kNaptback)).value(0).normalized(), entry(3).normalized());
    }

    void statusThreeStays()
    {
        WorkFolder w;
        w.write(files::kNaptar, file({entry(1, {}, Torolt)}));
        Naplo naplo(w.registry);
        // A deleted entry keeps its status and gets no closer, yet the switch still writes a
        // history record.
        QCOMPARE(naplo.AllapotValtas(1, 0, 6, kToday).value().statusz(), qint32(Torolt));
        QCOMPARE(records(w.read(files::kNaptar)).first().lezaro(), 0);
        QCOMPARE(records(w.read(files::kNaptback)).size(), 1);
    }

    void dayCount()
    {
        WorkFolder w;
        const QString day = QStringLiteral("2026.03.15");
        // Every entry due on the day counts, whatever its status. A different day does not count,
        // nor does a date text that only begins like the day.
        w.write(files::kNaptar,
                file({entry(1, day, Aktiv), entry(2, day, Kesz), entry(3, day, Modositva),
                      entry(4, day, Torolt), entry(5, QStringLiteral("2026.03.16")),
                      entry(6, QStringLiteral("2026.03.1"))}));
        Naplo naplo(w.registry);
        QCOMPARE(naplo.NapiDarab(day), 4);
        QCOMPARE(naplo.NapiDarab(QStringLiteral("2026.03.14")), 0);
    }

    void missingFileCountsNothing()
    {
        WorkFolder w;
        QCOMPARE(Naplo(w.registry).NapiDarab(kToday), 0);
        // Counting on a missing file creates it.
        QVERIFY(QFile::exists(w.prefix.host(WorkFolder::path(files::kNaptar))));
    }

    // A damaged tail is read around and never written into.
    void partialTail()
    {
        WorkFolder w;
        // Forty bytes after two whole records, shorter than one record.
        const QByteArray damaged = file({entry(1), entry(2)}) + QByteArray(40, 'x');
        w.write(files::kNaptar, damaged);
        Naplo naplo(w.registry);
        QCOMPARE(naplo.all().size(), 2);
        QCOMPARE(naplo.NapiDarab(QStringLiteral("2026.03.15")), 2);

        NaploRekord fresh = entry(0);
        // Appending refuses while the tail is there: it throws IoError and the file stays byte for
        // byte the same.
        QVERIFY_THROWS_EXCEPTION(IoError, naplo.NaploMentes(-1, fresh, 1, kToday));
        QCOMPARE(w.read(files::kNaptar), damaged);

        NaploRekord changed = naplo.read(0);
        changed.setSzoveg(QStringLiteral("más"));
        // Rewriting an existing entry in place works and keeps the damaged bytes after the
        // records.
        naplo.NaploMentes(0, changed, 1, kToday);
        QCOMPARE(w.read(files::kNaptar).mid(2 * 132), QByteArray(40, 'x'));
        QCOMPARE(records(w.read(files::kNaptar)).first().szoveg().trimmed(), QStringLiteral("más"));
    }
};

QTEST_GUILESS_MAIN(TestNaplo)
#include "tst_naplo.moc"
