#pragma once

#include "assistant/engine/Located.h"
#include "assistant/engine/NaploRekord.h"

#include <QList>
#include <QString>

#include <optional>

namespace vx::assistant {

class Registry;

// The deadline diary: "naptar.dta" with the current state of every entry and
// "naptback.dta", to which the previous state of an entry is appended before
// a change in substance or a status switch. Every call opens what it needs
// and closes it before it returns. An entry is found by its `sorszam`; the
// record number a window holds is only where to look first. A file that ends in a partial record is
// read by its whole records; nothing is ever appended onto such a tail.
class Naplo
{
public:
    explicit Naplo(Registry& registry) : m_registry(registry) {}

    QList<NaploRekord> all();
    NaploRekord read(qint64 n);
    // The entry with this number as it lies now, looked for at `hint` first.
    std::optional<Located<NaploRekord>> find(qint32 sorszam, qint64 hint);

    // Saves `rec` over the entry with its `sorszam` (looked for at `pozicio`
    // first), or as a new entry with the next number when `pozicio` is -1;
    // sets `beallito` and `beallitva` (and `sorszam` of a new entry) in `rec`.
    // Returns the record number, or nothing (and nothing written) when no
    // entry has that number any more.
    std::optional<qint64> NaploMentes(qint64 pozicio, NaploRekord& rec, qint32 bejelentkezett,
                                      const QString& today);

    // Switches the entry with this number (looked for at `hint` first)
    // between active and done, keeping its previous state in the history.
    // Done fills the closing date and operator; active again clears them.
    // Other statuses stay. Returns the entry as written, or nothing when no
    // entry has the number any more.
    std::optional<NaploRekord> AllapotValtas(qint32 sorszam, qint64 hint, qint32 bejelentkezett,
                                             const QString& today);

    // How many entries, of any status, are due on exactly this date text.
    int NapiDarab(const QString& datum);

private:
    Registry& m_registry;
};

// Told when an entry that a window showed has left the diary.
QString bejegyzesKikerult(qint32 sorszam);

} // namespace vx::assistant
