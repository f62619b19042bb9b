#pragma once

#include <QStringList>

struct cups_dest_s;

namespace vx::assistant {

// The two calls of the print system the printer list needs; tests give their own.
struct CupsCalls
{
    int (*getDests)(cups_dest_s** dests);
    void (*freeDests)(int count, cups_dest_s* dests);
};

CupsCalls systemCupsCalls();

// The printers the print system knows, one name each ("name/instance" for a
// saved instance); none when it is not running.
QStringList cupsPrinterNames(const CupsCalls& calls = systemCupsCalls());

} // namespace vx::assistant
