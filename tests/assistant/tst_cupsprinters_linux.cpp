/*
 * Tests cupsPrinterNames with injected get and free functions in place of the print system. The
 * fakes hand out a prepared destination array and count how often it is given back.
 */
#include "assistant/engine/linux/CupsPrinters.h"

#include <cups/cups.h>

#include <QTest>

using namespace vx::assistant;
using namespace Qt::StringLiterals;

namespace {

// What the fake print system hands out and whether it got it back.
int g_count = 0;
cups_dest_t* g_dests = nullptr;
int g_freed = 0;

int fakeGetDests(cups_dest_t** dests)
{
    *dests = g_dests;
    return g_count;
}

void fakeFreeDests(int count, cups_dest_t* dests)
{
    // The free call must receive exactly the count and pointer that the get call returned.
    QCOMPARE(count, g_count);
    QCOMPARE(dests, g_dests);
    ++g_freed;
}

} // namespace

class TestCupsPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names()
    {
        char laser[] = "HP_LaserJet";
        char pdf[] = "PDF";
        char draft[] = "piszkozat";
        char empty[] = "";
        // A destination with an instance is named "name/instance"; an empty instance gives the
        // plain name.
        cups_dest_t dests[4] = {{laser, nullptr, 1, 0, nullptr},
                                {pdf, nullptr, 0, 0, nullptr},
                                {pdf, draft, 0, 0, nullptr},
                                {laser, empty, 0, 0, nullptr}};
        g_dests = dests;
        g_count = 4;
        g_freed = 0;
        QCOMPARE(cupsPrinterNames({&fakeGetDests, &fakeFreeDests}),
                 QStringList({u"HP_LaserJet"_s, u"PDF"_s, u"PDF/piszkozat"_s, u"HP_LaserJet"_s}));
        // The list is freed once, after the names have been copied out.
        QCOMPARE(g_freed, 1);
    }

    // The print system not running answers no destinations.
    void notRunning()
    {
        g_dests = nullptr;
        g_count = 0;
        g_freed = 0;
        QVERIFY(cupsPrinterNames({&fakeGetDests, &fakeFreeDests}).isEmpty());
        // With no destinations, nothing is handed back.
        QCOMPARE(g_freed, 0);
    }
};

QTEST_GUILESS_MAIN(TestCupsPrinters)
#include "tst_cupsprinters_linux.moc"
