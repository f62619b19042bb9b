#pragma once

#include "assistant/engine/NaploRekord.h"

#include <QList>
#include <QString>

namespace vx::assistant {

class Registry;

// The deadline diary: "naptar.dta" with the current state of every entry and
// "naptback.dta", to which the previous state of an entry is appended before
// a change in substance or a status switch. Every call opens what it needs
// and closes it before it returns. A file that ends in a partial record is
// read by its whole records; nothing is ever appended onto such a tail.
class Naplo
{
public:
    explicit Naplo(Registry& registry) : m_registry(registry) {}

    QList<NaploRekord> all();
    NaploRekord read(qint64 n);

    // Saves `rec` as entry `pozicio`, or as a new entry with the next number
    // when it is -1; sets `beallito` and `beallitva` (and `sorszam` of a new
    // entry) in `rec`. Returns the record number.
    qint64 NaploMentes(qint64 pozicio, NaploRekord& rec, qint32 bejelentkezett,
                       const QString& today);

    // Switches entry n between active and done, keeping its previous state
    // in the history. Done fills the closing date and operator; active again
    // clears them. Other statuses stay. Returns the entry as written.
    NaploRekord AllapotValtas(qint64 n, qint32 bejelentkezett, const QString& today);

    // How many entries, of any status, are due on exactly this date text.
    int NapiDarab(const QString& datum);

private:
    Registry& m_registry;
};

} // namespace vx::assistant
