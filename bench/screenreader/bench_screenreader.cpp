// The assistant's long lists with a screen reader listening: 10,000
// companies and 10,000 diary entries, opened, reordered and closed through the
// main window's buttons. Run through bench/screenreader/run, which starts the
// accessibility bus and a listening client first.
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/NaploRekord.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/HNaploFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "tests/assistant/AssistantOffice.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include <sys/resource.h>

using namespace vx;
using namespace vx::assistant;

namespace {

constexpr int kRecords = 10000;

QElapsedTimer g_clock;

double now()
{
    return g_clock.nsecsElapsed() / 1e6;
}

// When a widget was first painted since arm().
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    void arm() { m_at = -1; }
    double at() const { return m_at; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_at < 0)
            m_at = now();
        return false;
    }

private:
    double m_at = -1;
};

// Runs the event loop, waiting for events rather than spinning, until `done`
// holds or `limitMs` have passed since `since`.
void waitFor(const std::function<bool()>& done, double since, double limitMs = 120000)
{
    QTimer tick;
    tick.start(10);
    while (!done() && now() - since < limitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until the program has been idle for a while: a 10 ms
// tick that comes more than 40 ms late marks the thread as busy. Returns when
// the last busy span ended.
double settle(double since)
{
    double last = now();
    double busyEnd = std::max(since, last);
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double t = now();
        if (t - last > 40)
            busyEnd = t;
        last = t;
    });
    tick.start();
    waitFor([&] { return now() - busyEnd >= 800; }, since);
    return busyEnd;
}

// With a walking client (./run walk): asks it to read every object of the
// program's windows, as a test driver that compares every caption and list
// line does. Returns the request's number, 0 without such a client.
int askClient()
{
    static int n = 0;
    const QString dir = qEnvironmentVariable("VX_A11Y_DIR");
    if (dir.isEmpty())
        return 0;
    ++n;
    QFile(dir + QStringLiteral("/req-%1").arg(n, 4, 10, QLatin1Char('0')))
        .open(QIODevice::WriteOnly);
    return n;
}

// Waits for the client's answer; the time from `since` until it had read
// everything, -1 without a client.
double clientRead(int request, double since)
{
    if (request == 0)
        return -1;
    const QString done = qEnvironmentVariable("VX_A11Y_DIR") +
                         QStringLiteral("/done-%1").arg(request, 4, 10, QLatin1Char('0'));
    waitFor([&] { return QFile::exists(done); }, since, 300000);
    QFile answer(done);
    answer.open(QIODevice::ReadOnly);
    // "<when it ended, monotonic ms> <what it read>"
    const QByteArray text = answer.readAll();
    const qsizetype blank = text.indexOf(' ');
    std::printf("    client read %s", text.mid(blank + 1).constData());
    return text.left(blank).toDouble() - g_clock.msecsSinceReference() - since;
}

// The processor time this program has used, in ms.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

QAbstractItemView* list(QWidget* window)
{
    return window->findChild<QAbstractItemView*>(QStringLiteral("Lista"));
}

void report(const char* what, double shown, double settled, double read, double cpu)
{
    std::printf("%-30s shown after %7.1f ms, idle after %7.1f ms", what, shown, settled);
    if (read >= 0)
        std::printf(", read by the client after %8.1f ms (this program's processor time %.0f ms)",
                    read, cpu);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    g_clock.start();
    std::printf("accessibility %s\n", QAccessible::isActive() ? "active" : "NOT active");

    test::AssistantOffice office;
    QByteArray companies;
    for (int i = 0; i < kRecords; ++i) {
        CegRekord r;
        r.CegRekordUrites();
        r.setKod(i + 1);
        r.setText("cegnev", QStringLiteral("Ügyfél %1 Kereskedelmi Kft.").arg(i));
        r.setText("adoszam", QStringLiteral("%1-2-42").arg(10000000 + i));
        r.setText("all_irsz", QStringLiteral("1%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        r.setText("all_varos", QStringLiteral("Város%1").arg(i % 300));
        r.setText("all_utca", QStringLiteral("Fő"));
        r.setInt32("all_jell", 4);
        r.setFlag("programok", true, i % 5);
        companies += r.normalized();
    }
    office.prefix.write(test::AssistantOffice::kOwn + QStringLiteral("\\") + files::kCegadatuj,
                        companies);
    QByteArray diary;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < kRecords; ++i) {
        NaploRekord r;
        r.NaploRekordUrites();
        r.setInt32(NaploRekord::kSorszam, i + 1);
        const QDate due = first.addDays((i * 37) % 730);
        r.setText(NaploRekord::kDatum, due.toString(QStringLiteral("yyyy.MM.dd")));
        r.setText(NaploRekord::kFigykezd, due.addDays(-5).toString(QStringLiteral("yyyy.MM.dd")));
        r.setText(NaploRekord::kFigyvege, due.toString(QStringLiteral("yyyy.MM.dd")));
        r.setInt32(NaploRekord::kCegkod, (i * 7) % 200 + 1);
        r.setInt32(NaploRekord::kStatusz, i % 2);
        r.setSzoveg(QStringLiteral("%1. havi bevallás, ÁFA és járulék").arg(i % 12 + 1));
        diary += r.normalized();
    }
    office.prefix.write(test::AssistantOffice::kOwn + QStringLiteral("\\") + files::kNaptar, diary);
    office.start(QDate(2026, 6, 1));
    TVezerloForm& main = office.main();
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    settle(now());
    std::printf("accessibility %s\n", QAccessible::isActive() ? "active" : "NOT active");

    const auto measure = [&](const char* what, QPushButton* opener, TRegisterListForm* form,
                          const std::function<void()>& inside) {
        FirstPaint painted(form->TetelLabel);
        double closing = -1;
        double closingCpu = 0;
        const double t0 = now();
        const double cpu0 = cpuMs();
        painted.arm();
        QTimer::singleShot(0, [&] {
            // Runs inside the window's own event loop.
            QTimer::singleShot(0, [&] {
                waitFor([&] { return painted.at() >= 0; }, t0);
                const int request = askClient();
                const double idle = settle(t0);
                const double read = clientRead(request, t0);
                report(what, painted.at() - t0, idle - t0, read, cpuMs() - cpu0);
                inside();
                closing = now();
                closingCpu = cpuMs();
                QTest::keyClick(list(form), Qt::Key_Escape);
                // The window's loop ends here; the closing goes on outside.
            });
            opener->click();
            const double returned = now();
            const int request = askClient();
            const double idle = settle(closing);
            const double read = clientRead(request, closing);
            report("  closing", returned - closing, idle - closing, read, cpuMs() - closingCpu);
        });
        waitFor([&] { return closing >= 0 && !form->isVisible(); }, t0, 600000);
        settle(now());
    };

    auto* ceg = main.findChild<TCegForm*>();
    measure("company list: count label", main.CeglistaGomb, ceg, [] {});

    auto* naplo = main.findChild<THNaploForm*>();
    measure("diary list: count label", main.HataridoGomb, naplo, [&] {
        FirstPaint painted(list(naplo)->viewport());
        for (QRadioButton* order : {naplo->RBcegre, naplo->RBkezelore, naplo->RBdatumra}) {
            const double t0 = now();
            const double cpu0 = cpuMs();
            QTest::mouseClick(order, Qt::LeftButton);
            // The lines of the new order reach the screen with the next paint.
            painted.arm();
            waitFor([&] { return painted.at() >= 0; }, t0);
            const int request = askClient();
            const double idle = settle(t0);
            const double read = clientRead(request, t0);
            const QByteArray what = "  order " + order->text().toUtf8();
            report(what.constData(), painted.at() - t0, idle - t0, read, cpuMs() - cpu0);
        }
    });
    return 0;
}
