/*
 * Formats one fixed-column line of the operator list from an operator record and its record
 * number, with the rank shown as Admin or Kezelő.
 */
#include "assistant/engine/FelhLista.h"

#include "common/DFuggvenyek.h"

namespace vx::assistant {

QString FelhListaSor(const KezeloRekord& rec, qint64 recordNumber)
{
    const QString rank = rec.admin() ? QStringLiteral("Admin") : QStringLiteral("Kezelő");
    // The code is right-justified to 4 columns, so code 7 gives three blanks and 7; the user name
    // is fitted to 10 columns, the rank padded to 7 and the name fitted to 40.
    return QLatin1Char(' ') + QString::number(rec.kod()).rightJustified(4, QLatin1Char(' '))
           + QLatin1Char(' ') + TrimLeftFit(rec.usernev(), 10) + QLatin1Char(' ')
           + rank.leftJustified(7, QLatin1Char(' ')) + QLatin1Char(' ') + TrimLeftFit(rec.nev(), 40)
           + QStringLiteral("     [") + QString::number(recordNumber) + QLatin1Char(']');
}

} // namespace vx::assistant
