/*
 * Exports chosen diary entries as an iCalendar calendar built with libical. Each entry whose due
 * date parses becomes an all-day event with a UID from its sorszam, a summary of task and company,
 * and a description of addressee and status taken from NaploNevek. A display alarm is added at the
 * warning start when that date is valid. Entries whose date does not parse are only counted as
 * skipped. The calendar is owned by a unique_ptr; events and alarms added to it are freed together
 * with it.
 */
#include "assistant/engine/NaploIcs.h"

#include "common/DFuggvenyek.h"

#include <QDate>

#include <libical/ical.h>

#include <memory>

namespace vx::assistant {

namespace {

struct ComponentFree
{
    // Lets unique_ptr release the calendar, and with it every component added, on any return.
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Diary dates are stored as year.month.day text; any other text does not parse and counts as
// invalid.
const QString kDateFormat = QStringLiteral("yyyy.MM.dd");

icaltimetype icalDate(const QDate& d)
{
    // Starting from a null date keeps the value date-only rather than date-time, which makes the
    // event all-day.
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

QByteArray utf8(const QString& text)
{
    // libical takes its property texts as UTF-8.
    return text.toUtf8();
}

} // namespace

QString NaploIcsUid(qint32 sorszam)
{
    // The same sorszam always gives the same UID, so an entry keeps its identity from one export
    // to the next.
    return QStringLiteral("naplo-%1@orvexassist").arg(sorszam);
}

NaploIcsEredmeny NaploIcsExport(const QList<NaploRekord>& entries, const QList<qint64>& listed,
                                const NaploNevek& nevek, const QDateTime& stamp)
{
    NaploIcsEredmeny out;
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Orvex//Orvexassist//HU"));
    // DTSTAMP is the export moment in UTC, the same for every event.
    const icaltimetype dtstamp = icaltime_from_timet_with_zone(
        time_t(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());

    for (qint64 n : listed) {
        // listed holds indexes into entries, so only the chosen entries are exported, in the order
        // given.
        const NaploRekord& rec = entries.at(n);
        const QDate due = QDate::fromString(rec.datum(), kDateFormat);
        if (!due.isValid()) {
            ++out.kihagyva;
            continue;
        }
        const QString feladat = TrimSpaces(rec.szoveg());
        const QString ceg = TrimSpaces(nevek.CegNeve(rec.cegkod()));
        // Without a company name the summary is the task text alone; otherwise it is the task, ' -
        // ', then the company.
        const QString summary = ceg.isEmpty() ? feladat : feladat + QStringLiteral(" - ") + ceg;
        const QString description = QStringLiteral("Kinek szól: %1\nÁllapot: %2")
                                        .arg(TrimSpaces(nevek.KezeloNeve(rec.kinek())),
                                             AllapotNev(rec.statusz()));

        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(ev, icalproperty_new_uid(utf8(NaploIcsUid(rec.sorszam()))));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(ev, icalproperty_new_dtstart(icalDate(due)));
        // DTEND is exclusive, so ending on the next day makes the event cover exactly the due day.
        icalcomponent_add_property(ev, icalproperty_new_dtend(icalDate(due.addDays(1))));
        icalcomponent_add_property(ev, icalproperty_new_summary(utf8(summary)));
        icalcomponent_add_property(ev, icalproperty_new_description(utf8(description)));
        // Transparent events do not mark the day as busy.
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));

        // The reminder at the warning start; none for a start that is not a
        // date or lies after the due date.
        const QDate warn = QDate::fromString(rec.figykezd(), kDateFormat);
        if (warn.isValid() && warn <= due) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_null_duration();
            // The trigger is a duration before DTSTART: a warning 3 days before the due date gives
            // minus 3 days; the same day gives zero, which fires at the start of the due day.
            trigger.duration.is_neg = warn < due ? 1 : 0;
            // daysTo is never negative here, because warn <= due was checked above.
            trigger.duration.days = unsigned(warn.daysTo(due));
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_property(alarm, icalproperty_new_description(utf8(summary)));
            icalcomponent_add_component(ev, alarm);
        }
        icalcomponent_add_component(cal.get(), ev);
        ++out.esemenyek;
    }

    // The _r variant returns a buffer the caller owns; it is copied into the QByteArray and then
    // freed with icalmemory_free_buffer.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    out.ical = QByteArray(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace vx::assistant
