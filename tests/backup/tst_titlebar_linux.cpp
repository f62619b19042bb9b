#include "backup/ui/FModFormUnit.h"

#include <QApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace vx::backup;

namespace {

bool g_haveX = false;

// The window's _MOTIF_WM_HINTS as a window manager reads them: flags,
// functions, decorations; empty when the window has none.
QList<quint32> motifHints(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, atom->atom, 0, 5),
        nullptr);
    QList<quint32> out;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4 && i < 3; ++i)
            out << values[i];
    }
    std::free(reply);
    std::free(atom);
    return out;
}

} // namespace

// Runs on a private X server, as the dialog meets a window manager there;
// on Windows the window flags alone do it.
class TestTitleBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overwriteQuestionHasNoButtons()
    {
        if (!g_haveX)
            QSKIP("no Xvfb to run an X server");
        TFModForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Felülírás módja"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<quint32> hints = motifHints(&form);
        QCOMPARE(hints.size(), 3);
        // Without decorations given, a window manager draws its default frame,
        // buttons and all.
        const quint32 functionsGiven = 1, decorationsGiven = 2;
        QCOMPARE(hints[0] & (functionsGiven | decorationsGiven), functionsGiven | decorationsGiven);
        const quint32 all = 1, minimiseFunction = 8, maximiseFunction = 16, closeFunction = 32;
        QCOMPARE(hints[1] & (all | minimiseFunction | maximiseFunction | closeFunction), 0u);
        const quint32 title = 8, menu = 16, minimiseButton = 32, maximiseButton = 64;
        QCOMPARE(hints[2] & (all | menu | minimiseButton | maximiseButton | title), title);
        form.hide();
    }
};

int main(int argc, char** argv)
{
    // A private X server on a free display, for as long as the test runs.
    int fds[2];
    pid_t server = -1;
    if (pipe(fds) == 0) {
        server = fork();
        if (server == 0) {
            close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        QByteArray display;
        char ch;
        while (server > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            display += ch;
        close(fds[0]);
        if (!display.isEmpty()) {
            qputenv("DISPLAY", ":" + display);
            qputenv("QT_QPA_PLATFORM", "xcb");
            g_haveX = true;
        }
    }
    int rc;
    {
        QApplication app(argc, argv);
        TestTitleBar test;
        rc = QTest::qExec(&test, argc, argv);
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return rc;
}

#include "tst_titlebar_linux.moc"
