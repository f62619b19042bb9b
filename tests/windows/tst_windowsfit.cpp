// Every window of both programs on a 1024×768 screen: the window with its
// frame fits, and every control it shows lies inside it, where the mouse and
// the eye can reach it.
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "assistant/ui/CsopFormUnit.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "assistant/ui/FelhFormUnit.h"
#include "assistant/ui/HNaploFormUnit.h"
#include "assistant/ui/MailKuldoFormUnit.h"
#include "assistant/ui/NAPTlapFormUnit.h"
#include "assistant/ui/ReklamFormUnit.h"
#include "assistant/ui/RendInfoFormUnit.h"
#include "assistant/ui/UserLoginFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "backup/ui/BackupWindows.h"
#include "backup/ui/FModFormUnit.h"
#include "backup/ui/FoformUnit.h"
#include "backup/ui/HelpFormUnit.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "backup/ui/UtvalasztoFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "tests/assistant/AssistantOffice.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace vx;

namespace {

// The screen size that main gives the offscreen platform and that initTestCase checks before any
// window is measured.
constexpr QSize kScreen(1024, 768);
// What a window manager adds around a window: a title bar and the borders.
constexpr QSize kFrame(2 * 4, 30 + 2 * 4);

// Formats a control for a fault line: class name, object name and rectangle, for example
// "QPushButton ok at 10,700 80×24".
QString where(QWidget* c, const QRect& r)
{
    return QStringLiteral("%1 %2 at %3,%4 %5×%6")
        .arg(QLatin1String(c->metaObject()->className()), c->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Where a control is not reachable: outside its window or outside the part
// of its parent that shows it. Inside a scroll area a control may lie
// anywhere in the scrolled page, as long as a scroll bar can bring that part
// in.
QStringList outside(QWidget* window)
{
    QStringList out;
    for (auto* area : window->findChildren<QScrollArea*>()) {
        const QWidget* page = area->widget();
        if (!page || !area->isVisibleTo(window))
            continue;
        // The page needs at least the larger of its minimum size hint and its current size. When a
        // scroll bar is turned off, the viewport must hold that much and the page must not be
        // smaller, or part of the page can never be brought into view.
        const QSize least = page->minimumSizeHint().expandedTo(page->size());
        if ((area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
             (least.width() > area->viewport()->width() || page->width() < least.width())) ||
            (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
             (least.height() > area->viewport()->height() || page->height() < least.height())))
            out << where(area, QRect(QPoint(), page->size())) + QStringLiteral(": page cut off");
    }
    // Second pass: every visible, non-empty child widget; children that are windows of their own
    // are skipped, since they are not drawn inside this one.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(window) || c->size().isEmpty())
            continue;
        QWidget* page = nullptr; // the scrolled page that holds the control
        // Walks upward from the control to the window. Each ancestor whose parent is a scroll
        // area's viewport is a scrolled page, and the last one found is the outermost page.
        for (QWidget* p = c; p && p != window; p = p->parentWidget()) {
            QWidget* viewport = p->parentWidget();
            auto* area =
                viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
            if (area && viewport == area->viewport())
                page = p;
        }
        // A control inside a scrolled page is measured against that page, because scrolling can
        // bring any part of the page into view.
        QWidget* frame = page ? page : window;
        const QRect inFrame(c->mapTo(frame, QPoint(0, 0)), c->size());
        // The page itself was judged by the first pass. Any other control must lie inside its
        // frame and inside its own parent's rectangle, because a parent clips whatever lies beyond
        // it.
        if (c != page && (!frame->rect().contains(inFrame) ||
                          !c->parentWidget()->rect().contains(c->geometry())))
            out << where(c, inFrame);
    }
    return out;
}

// Shows each window as the program does, closes it again, and tells what
// does not fit.
QStringList check(std::initializer_list<QWidget*> windows)
{
    QStringList faults;
    for (QWidget* window : windows) {
        const QString name = QLatin1String(window->metaObject()->className());
        window->show();
        // A window that is never exposed counts as a fault, and its controls are not measured.
        if (!QTest::qWaitForWindowExposed(window)) {
            faults << name + QStringLiteral(" was not shown");
            continue;
        }
        // Lets pending layout and resize events run before any size is read.
        QApplication::processEvents();
        // If the platform reports no frame, the assumed title bar and borders are still counted.
        // For example, a 1016×730 window gives 1024×768, which just fits.
        const QSize frame = window->frameGeometry().size().expandedTo(window->size() + kFrame);
        if (frame.width() > kScreen.width() || frame.height() > kScreen.height())
            faults << QStringLiteral("%1 is %2×%3 with its frame")
                          .arg(name)
                          .arg(frame.width())
                          .arg(frame.height());
        for (const QString& control : outside(window))
            faults << name + QStringLiteral(": ") + control;
        // Hidden again, so each window is shown and measured on its own.
        window->hide();
    }
    return faults;
}

} // namespace

class TestWindowsFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the whole run if main's screen configuration was not applied.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen); }

    void assistant()
    {
        test::AssistantOffice office;
        office.addCompany(QStringLiteral("Alfa Kft."));
        // One company and a fixed start date give the windows the same data on every run.
        QVERIFY(office.start(QDate(2026, 3, 10)));
        assistant::AssistantWindows& w = *office.windows;
        // The company sheet and the group form are looked up as children of the control window,
        // since the test reaches them only there.
        const QStringList faults =
            check({&w.vezerloForm(), &w.userLoginForm(), &w.felhForm(), &w.felhLapForm(),
                   &w.cegForm(), w.vezerloForm().findChild<assistant::TCegLapForm*>(),
                   &w.hNaploForm(), &w.naptLapForm(), &w.mailKuldoForm(), &w.rendInfoForm(),
                   &w.reklamForm(), w.vezerloForm().findChild<assistant::TCSOPform*>()});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void backupTool()
    {
        // The backup tool's program folder as path text; its host folder inside the temporary
        // prefix is created before the file system is set to it.
        const QString prog = QStringLiteral("C:\\VAULTIX");
        test::TempPrefix prefix;
        QDir().mkpath(prefix.host(prog));
        FileSystem fs(prefix.driveMap());
        fs.setCurrentFolder(prog);
        backup::BackupWindows w(
            fs, Config{},
            {QStringLiteral("Vaultix.exe"), QStringLiteral("Orvex"), QStringLiteral("FIXUT")});
        w.foform().show();
        // The other forms are checked only after the main form reports that it is activated.
        QVERIFY(QTest::qWaitFor([&] { return w.foform().isActivated(); }));
        const QStringList faults = check({&w.foform(), &w.fmodForm(), &w.visszatoltForm(),
                                          &w.sajatFtpForm(), &w.helpForm(), &w.utvalasztoForm()});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// A hand-written main instead of QTEST_MAIN, because the platform and its screen must be set in
// the environment before QApplication is constructed.
int main(int argc, char** argv)
{
    // An offscreen screen of the size the windows must fit.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/screens-XXXXXX.json"));
    if (!screens.open())
        return 1;
    // One screen at the origin at 96 dpi with a device pixel ratio of 1, so logical pixels equal
    // device pixels.
    screens.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(kScreen.width())
                      .arg(kScreen.height())
                      .toUtf8());
    screens.close();
    // The offscreen plugin reads the screen from this file; screens lives until main returns, so
    // the file outlasts the application.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    MsgBox::setTestMode(true);
    QApplication app(argc, argv);
    TestWindowsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
