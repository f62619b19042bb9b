#include "assistant/engine/FelhLista.h"

namespace vx::assistant {

namespace {

QString column(const QString& text, int width)
{
    QString t = text;
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    return t.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

QString FelhListaSor(const KezeloRekord& rec, qint64 recordNumber)
{
    const QString rank = rec.admin() ? QStringLiteral("Admin") : QStringLiteral("Kezelő");
    return QLatin1Char(' ') + QString::number(rec.kod()).rightJustified(4, QLatin1Char(' '))
           + QLatin1Char(' ') + column(rec.usernev(), 10) + QLatin1Char(' ')
           + rank.leftJustified(7, QLatin1Char(' ')) + QLatin1Char(' ') + column(rec.nev(), 40)
           + QStringLiteral("     [") + QString::number(recordNumber) + QLatin1Char(']');
}

} // namespace vx::assistant
