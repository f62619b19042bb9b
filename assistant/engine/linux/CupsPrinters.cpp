/*
 * Turns the print system's destinations into display names through the two calls of a CupsCalls,
 * which by default are the library's own.
 */
#include "assistant/engine/linux/CupsPrinters.h"

#include <cups/cups.h>

namespace vx::assistant {

CupsCalls systemCupsCalls()
{
    return {&cupsGetDests, &cupsFreeDests};
}

QStringList cupsPrinterNames(const CupsCalls& calls)
{
    cups_dest_t* dests = nullptr;
    const int count = calls.getDests(&dests);
    QStringList names;
    // A count of zero or less, or a null list, skips the loop; entries without a name are dropped.
    for (int i = 0; i < count && dests; ++i) {
        if (!dests[i].name)
            continue;
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance && *dests[i].instance)
            name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        names << name;
    }
    if (dests)
        calls.freeDests(count, dests);
    return names;
}

} // namespace vx::assistant
