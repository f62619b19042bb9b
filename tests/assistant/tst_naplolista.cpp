/*
 * Checks the work-log engine: filtering records by view mode, date, company, operator and text;
 * formatting list lines and their heading for each sort order; the overdue mark; Hungarian
 * ordering of sort keys; building the sorted list; and calendar export. A six-record fixture is
 * rebuilt for each test, and filter results are compared as positions in that fixture. The
 * calendar export is parsed back with libical, so the test checks what a calendar reader gets, not
 * the raw text.
 */
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/NaploIcs.h"
#include "assistant/engine/NaploLista.h"
#include "common/DFuggvenyek.h"

#include <QTest>

#include <libical/ical.h>

using namespace vx;
using namespace vx::assistant;
using namespace Qt::StringLiterals;

namespace {

// Passed to the engine as today, so overdue results don't depend on the real clock.
const QString kToday = QStringLiteral("2026.03.10");

// Starts from a cleared record, so any field not set here keeps its cleared value. An empty text
// becomes "Feladat N", which keeps texts distinct per number.
NaploRekord entry(qint32 sorszam, const QString& datum, qint32 statusz = Aktiv, qint32 kinek = 0,
                  qint32 cegkod = 0, const QString& szoveg = {})
{
    NaploRekord r;
    r.NaploRekordUrites();
    r.setInt32(NaploRekord::kSorszam, sorszam);
    r.setText(NaploRekord::kDatum, datum);
    r.setInt32(NaploRekord::kStatusz, statusz);
    r.setInt32(NaploRekord::kKinek, kinek);
    r.setInt32(NaploRekord::kCegkod, cegkod);
    r.setSzoveg(szoveg.isEmpty() ? QStringLiteral("Feladat %1").arg(sorszam) : szoveg);
    return r;
}

// Operator 2's name starts with blanks, so the line tests can show that names are trimmed before
// they fill a column.
NaploNevek names()
{
    NaploNevek n;
    n.kezelok = {{1, QStringLiteral("Kovács Anna")}, {2, QStringLiteral("  Csóka Béla")}};
    n.cegek = {{3, QStringLiteral("Alfa Kft")}, {4, QStringLiteral("Zeta Bt")}};
    return n;
}

// Entries 0..5: statuses 0, 1, 2, 3, 0, 1 with two companies, two operators
// and two dates.
QList<NaploRekord> fixture()
{
    const QString d1 = QStringLiteral("2026.03.15");
    const QString d2 = QStringLiteral("2026.03.16");
    return {entry(1, d1, Aktiv, 1, 3, QStringLiteral("ÁFA bevallás")),
            entry(2, d1, Kesz, 2, 4, QStringLiteral("Bérszámfejtés")),
            entry(3, d2, Modositva, 1, 4, QStringLiteral("ÁFA bevallás")),
            entry(4, d2, Torolt, 2, 3, QStringLiteral("Zárás")),
            entry(5, d2, Aktiv, 0, 0, QStringLiteral("áfa bevallás")),
            entry(6, d1, Kesz, 1, 0, QStringLiteral("Zárás"))};
}

} // namespace

class TestNaploLista : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists the fixture positions that survive. Mode 0 keeps statuses 0 and 1 (positions
    // 0, 1, 4, 5), modes 1 to 3 keep one status each, and mode 4 keeps all. Status 2 therefore
    // appears only in mode 4.
    void filter_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("ceg");
        QTest::addColumn<QString>("kinek");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QList<qint64>>("kept");
        using L = QList<qint64>;
        QTest::newRow("normal list") << 0 << "" << "" << "" << "" << L{0, 1, 4, 5};
        QTest::newRow("only active") << 1 << "" << "" << "" << "" << L{0, 4};
        QTest::newRow("only done") << 2 << "" << "" << "" << "" << L{1, 5};
        QTest::newRow("only deleted") << 3 << "" << "" << "" << "" << L{3};
        QTest::newRow("whole history") << 4 << "" << "" << "" << "" << L{0, 1, 2, 3, 4, 5};
        QTest::newRow("date") << 4 << "2026.03.15" << "" << "" << "" << L{0, 1, 5};
        // A prefix of the date matches nothing, so the date is compared as whole text.
        QTest::newRow("date is exact") << 4 << "2026.03.1" << "" << "" << "" << L{};
        QTest::newRow("company") << 4 << "" << "3" << "" << "" << L{0, 3};
        // Company 0 and a company text with no digits both leave the list unfiltered.
        QTest::newRow("company 0 does not filter") << 0 << "" << "0" << "" << "" << L{0, 1, 4, 5};
        QTest::newRow("company without digits") << 0 << "" << "abc" << "" << "" << L{0, 1, 4, 5};
        // Surrounding blanks are dropped, so operator 2 keeps positions 1 and 3.
        QTest::newRow("operator, cleaned") << 4 << "" << "" << " 2 " << "" << L{1, 3};
        // The match is case-sensitive, so position 4, whose text is in lower case, is not kept.
        QTest::newRow("text, exact case") << 4 << "" << "" << "" << "ÁFA" << L{0, 2};
        // Trace: mode 0 leaves 0, 1, 4, 5; the date leaves 0, 1, 5; operator 1 leaves 0, 5; the
        // text leaves 5.
        QTest::newRow("combined") << 0 << "2026.03.15" << "" << "1" << "Zárás" << L{5};
        // Mode 1 and the date leave only position 0, whose company is 3, so company 4 empties the
        // list.
        QTest::newRow("combined with mode") << 1 << "2026.03.15" << "4" << "" << "" << L{};
    }
    void filter()
    {
        QFETCH(int, mod);
        QFETCH(QString, datum);
        QFETCH(QString, ceg);
        QFETCH(QString, kinek);
        QFETCH(QString, szoveg);
        QFETCH(QList<qint64>, kept);
        QCOMPARE(NaploSzures(fixture(), {mod, datum, ceg, kinek, szoveg}), kept);
    }

    // Text without digits counts as no filter, but a fraction, a lone minus sign or an
    // eleven-digit number throws ConversionError instead.
    void filterNotWholeNumber()
    {
        QVERIFY_THROWS_EXCEPTION(ConversionError, NaploSzures(fixture(), {0, {}, u"1.5"_s, {}, {}}));
        QVERIFY_THROWS_EXCEPTION(ConversionError, NaploSzures(fixture(), {0, {}, {}, u"-"_s, {}}));
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 NaploSzures(fixture(), {0, {}, {}, u"99999999999"_s, {}}));
    }

    // Position 1 is formatted with list index 7, which is printed in brackets at the end. The sort
    // order decides which column comes first: date, company or operator name.
    void lines_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("line");
        QTest::newRow("by date")
            << int(Rendezes::Datumra)
            << " 2026.03.15 Csóka Béla     .  .       .  .   Bérszámfejtés                  "
               "Zeta Bt              Kész        [7]";
        QTest::newRow("by company")
            << int(Rendezes::Cegre)
            << " Zeta Bt              2026.03.15 Csóka Béla     .  .       .  .   Bérszámfejtés "
               "                 Kész        [7]";
        QTest::newRow("by operator")
            << int(Rendezes::Kezelore)
            << " Csóka Béla 2026.03.15     .  .       .  .   Bérszámfejtés                  "
               "Zeta Bt              Kész        [7]";
    }
    void lines()
    {
        QFETCH(int, order);
        QFETCH(QString, line);
        const Rendezes r = Rendezes(order);
        QCOMPARE(NaploSor(r, fixture().at(1), 7, names()), line);
        // The heading's columns start where the line's do.
        const QString head = NaploFejlec(r);
        // Alignment is checked through one column: the heading's status title must sit at the same
        // offset as the status text in the line.
        QCOMPARE(head.indexOf(QStringLiteral("Állapot")), line.indexOf(QStringLiteral("Kész")));
    }

    // The rows show dates compared with today as text, byte by byte. "2026.03.1 " is earlier
    // because a blank sorts before the digit 0, while "2026.1" is later because 1 sorts after the
    // 0 of "03".
    void overdue_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<bool>("marked");
        QTest::newRow("yesterday") << "2026.03.09" << true;
        QTest::newRow("today") << "2026.03.10" << false;
        QTest::newRow("tomorrow") << "2026.03.11" << false;
        // An empty date counts as overdue.
        QTest::newRow("empty date") << kUresDatum << true;
        QTest::newRow("incomplete day, by its bytes") << "2026.03.1 " << true;
        QTest::newRow("incomplete month, by its bytes") << "2026.1" << false;
    }
    void overdue()
    {
        QFETCH(QString, datum);
        QFETCH(bool, marked);
        // The mark must be the same whether it is asked for directly or taken from the built list.
        QCOMPARE(Lejart(entry(1, datum), kToday), marked);
        const QList<NaploListaSor> list =
            NaploListaEpites({entry(1, datum)}, {}, Rendezes::Datumra, names(), kToday);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().lejart, marked);
    }

    // Each list is already in the expected order. Cs is its own letter after C, so Czak comes
    // before Csak. Accented vowels sort like plain ones and only break ties, except Ö and Ü, which
    // follow O and U. Case is ignored.
    void hungarianOrder_data()
    {
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("Cs after every C") << QStringList{u"Cukor"_s, u"Czak"_s, u"Csak"_s, u"Csuka"_s, u"D"_s};
        QTest::newRow("accent after plain, else equal")
            << QStringList{u"Alma"_s, u"Álom"_s, u"Ár"_s, u"Az"_s, u"Bab"_s};
        QTest::newRow("accent only breaks ties") << QStringList{u"kar"_s, u"kár"_s, u"kard"_s};
        QTest::newRow("case ignored") << QStringList{u"alfa"_s, u"ALFA2"_s, u"Alfa3"_s, u"béta"_s};
        QTest::newRow("Ö and Ü after O and U") << QStringList{u"Ozora"_s, u"Ördög"_s, u"Uzsok"_s, u"Üveg"_s};
        QTest::newRow("dates, the empty one first")
            << QStringList{u"    .  .  "_s, u"2026.01.31"_s, u"2026.02.01"_s, u"2026.10.01"_s};
    }
    void hungarianOrder()
    {
        QFETCH(QStringList, sorted);
        // Reversing puts every pair out of order, so the sort has to restore each one.
        QStringList shuffled = sorted;
        std::reverse(shuffled.begin(), shuffled.end());
        MagyarRendezes(shuffled);
        QCOMPARE(shuffled, sorted);
    }

    // "Összes cég" sorts among the company names where Ö belongs.
    void listByCompany()
    {
        // Mode 4 keeps all six records. Company 3 comes first (0, 3), then company 0 (5, 4), then
        // company 4 (1, 2). Within a company the earlier date leads, so 5, dated the 15th, comes
        // before 4, dated the 16th.
        const QList<NaploListaSor> list =
            NaploListaEpites(fixture(), {4, {}, {}, {}, {}}, Rendezes::Cegre, names(), kToday);
        QList<qint64> order;
        for (const NaploListaSor& s : list)
            order << s.n;
        QCOMPARE(order, (QList<qint64>{0, 3, 5, 4, 1, 2}));
    }

    // Position 0's reminder start is ten days before its date, and position 1's is on its date.
    // Position 1's long text with a comma, semicolon and quotes must survive escaping and line
    // folding. Position 4 gets an incomplete date and must be skipped.
    void icsReadBack()
    {
        QList<NaploRekord> entries = fixture();
        entries[0].setText(NaploRekord::kFigykezd, QStringLiteral("2026.03.05"));
        entries[1].setText(NaploRekord::kFigykezd, QStringLiteral("2026.03.15"));
        entries[1].setSzoveg(QStringLiteral("Bér, zárás; \"hosszú\" leírás ami több mint hetvenöt "
                                            "bájtot ad ki együtt"));
        entries[4].setText(NaploRekord::kDatum, QStringLiteral("2026.  .  "));
        // Exports positions 0, 1 and 4 at a fixed moment; two events come out and one is counted
        // as skipped.
        const NaploIcsEredmeny out = NaploIcsExport(
            entries, {0, 1, 4}, names(), QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC));
        QCOMPARE(out.esemenyek, 2);
        QCOMPARE(out.kihagyva, 1);

        // Parses the exported bytes with libical; events are read in file order.
        icalcomponent* cal = icalparser_parse_string(out.ical.constData());
        QVERIFY(cal);
        struct Event
        {
            QString uid, summary, description, start;
            // Stays -1 when the event has no alarm.
            int alarmDays = -1;
        };
        QList<Event> events;
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            Event e;
            e.uid = QString::fromUtf8(icalcomponent_get_uid(ev));
            e.summary = QString::fromUtf8(icalcomponent_get_summary(ev));
            e.description = QString::fromUtf8(icalcomponent_get_description(ev));
            const icaltimetype start = icalcomponent_get_dtstart(ev);
            // Events must be all-day, so their start is a date without a time.
            QVERIFY(start.is_date);
            e.start = QString::fromLatin1(icaltime_as_ical_string(start));
            if (icalcomponent* alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
                const icaltriggertype t = icalproperty_get_trigger(
                    icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
                // The trigger is a negative duration before the start. Dividing its seconds by
                // 86400 gives days: minus ten days is -864000 seconds, which gives 10.
                e.alarmDays = -icaldurationtype_as_int(t.duration) / 86400;
            }
            events << e;
        }
        // Frees the parsed tree; every field was already copied into a QString.
        icalcomponent_free(cal);

        QCOMPARE(events.size(), 2);
        // UIDs come from the record number: 1 for position 0 and 2 for position 1.
        QCOMPARE(events[0].uid, NaploIcsUid(1));
        QCOMPARE(events[0].summary, QStringLiteral("ÁFA bevallás - Alfa Kft"));
        QCOMPARE(events[0].description, QStringLiteral("Kinek szól: Kovács Anna\nÁllapot: Aktív"));
        QCOMPARE(events[0].start, QStringLiteral("20260315"));
        // Ten days lie between the reminder start (the 5th) and the date (the 15th).
        QCOMPARE(events[0].alarmDays, 10);
        QCOMPARE(events[1].uid, NaploIcsUid(2));
        // The summary is the trimmed text followed by the company name.
        QCOMPARE(events[1].summary, TrimSpaces(entries[1].szoveg()) + QStringLiteral(" - Zeta Bt"));
        QCOMPARE(events[1].description, QStringLiteral("Kinek szól: Csóka Béla\nÁllapot: Kész"));
        QCOMPARE(events[1].alarmDays, 0);
        QVERIFY(NaploIcsUid(1) != NaploIcsUid(2));
    }
};

QTEST_GUILESS_MAIN(TestNaploLista)
#include "tst_naplolista.moc"
