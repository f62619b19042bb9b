#pragma once

#include "assistant/engine/NaploLista.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace vx::assistant {

struct NaploIcsEredmeny
{
    QByteArray ical; // the iCalendar file, UTF-8
    int esemenyek = 0; // entries written
    int kihagyva = 0;  // entries without a real due date, left out
};

// The listed entries (record numbers into `entries`, in list order) as an
// iCalendar file: each an all-day event on its due date with a reminder at the
// start of its warning period, the task and company as summary, the operator
// and status as description. The UID comes from the entry's number, so a
// second export updates the same events in a calendar program.
NaploIcsEredmeny NaploIcsExport(const QList<NaploRekord>& entries, const QList<qint64>& listed,
                                const NaploNevek& nevek, const QDateTime& stamp);

// The UID of the entry with this number.
QString NaploIcsUid(qint32 sorszam);

} // namespace vx::assistant
