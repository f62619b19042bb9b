#pragma once

// A private X server (Xvfb) for the tests of window frames, with a window
// manager (Fluxbox) on it when one is installed, so that what a window asks of
// its frame meets what a window manager does with it. Header only: it is
// used by the few tests that start an X server, on hosts with X11.

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <optional>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace vx::test {

// The value of a window's property: atoms by name, or 32-bit numbers.
inline xcb_atom_t xAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

inline QList<quint32> xProperty(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    const xcb_atom_t atom = xAtom(c, name);
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    QList<quint32> out;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            out << values[i];
    }
    std::free(reply);
    return out;
}

inline QByteArrayList xAtomNames(xcb_connection_t* c, const QList<quint32>& atoms)
{
    QByteArrayList names;
    for (quint32 a : atoms) {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (r)
            names << QByteArray(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        std::free(r);
    }
    return names;
}

class PrivateDisplay
{
public:
    // Starts the server (and the window manager) and points DISPLAY and
    // QT_QPA_PLATFORM at it. To be made before the application object.
    PrivateDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server = fork();
        if (m_server == 0) {
            close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        QByteArray display;
        char ch;
        while (m_server > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            display += ch;
        close(fds[0]);
        if (display.isEmpty())
            return;
        m_display = ":" + display;
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        startWindowManager();
    }
    ~PrivateDisplay()
    {
        // The window manager and whatever it started are a process group of
        // their own; they need not end gracefully.
        if (m_windowManager > 0) {
            kill(-m_windowManager, SIGKILL);
            waitpid(m_windowManager, nullptr, 0);
        }
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool running() const { return !m_display.isEmpty(); }
    bool hasWindowManager() const { return m_managed; }

private:
    void startWindowManager()
    {
        const QString fluxbox = QStandardPaths::findExecutable(QStringLiteral("fluxbox"));
        if (fluxbox.isEmpty() || !m_home.isValid())
            return;
        // Its settings go to a home of its own, not the user's, and it sets no
        // wallpaper (a helper that would outlive it).
        QDir(m_home.path()).mkpath(QStringLiteral(".fluxbox"));
        QFile init(m_home.path() + QStringLiteral("/.fluxbox/init"));
        QFile overlay(m_home.path() + QStringLiteral("/.fluxbox/overlay"));
        if (!init.open(QIODevice::WriteOnly) || !overlay.open(QIODevice::WriteOnly))
            return;
        init.write("session.styleOverlay: " + QFile::encodeName(overlay.fileName()) + "\n");
        overlay.write("background: none\n");
        init.close();
        overlay.close();
        m_windowManager = fork();
        if (m_windowManager == 0) {
            setpgid(0, 0);
            setenv("HOME", QFile::encodeName(m_home.path()).constData(), 1);
            const QByteArray program = QFile::encodeName(fluxbox);
            execl(program.constData(), "fluxbox", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once it has put its check window on the root window.
        xcb_connection_t* c = xcb_connect(m_display.constData(), nullptr);
        if (!c || xcb_connection_has_error(c))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && !m_managed) {
            m_managed = !xProperty(c, root, "_NET_SUPPORTING_WM_CHECK").isEmpty();
            if (!m_managed)
                QThread::msleep(50);
        }
        xcb_disconnect(c);
    }

    QByteArray m_display;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    QTemporaryDir m_home;
    bool m_managed = false;
};

// What is wrong with a shown window's frame for a dialog that must be answered
// with its own buttons; empty when nothing is. With a window manager, what it
// allows the frame to do; without one, the Motif hints it would read (a title
// and a border, moving as the only function).
inline QString frameButtonsProblem(QWidget* window, bool managed)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return QStringLiteral("no X11 connection");
    const auto id = xcb_window_t(window->winId());
    if (!managed) {
        const QList<quint32> hints = xProperty(c, id, "_MOTIF_WM_HINTS");
        if (hints.size() < 3)
            return QStringLiteral("no Motif hints");
        const quint32 functionsGiven = 1, decorationsGiven = 2, all = 1, move = 4, title = 8, border = 2;
        if ((hints[0] & (functionsGiven | decorationsGiven)) != (functionsGiven | decorationsGiven))
            return QStringLiteral("functions or decorations not given");
        if (hints[1] != move)
            return QStringLiteral("functions besides moving: %1").arg(hints[1]);
        if ((hints[2] & ~border) != title || (hints[2] & all))
            return QStringLiteral("decorations besides a title: %1").arg(hints[2]);
        return {};
    }
    // The window manager tells what the frame offers once it manages the window.
    QByteArrayList actions;
    const QDeadlineTimer deadline(10000);
    while (actions.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        actions = xAtomNames(c, xProperty(c, id, "_NET_WM_ALLOWED_ACTIONS"));
        if (actions.isEmpty())
            QThread::msleep(20);
    }
    if (actions.isEmpty())
        return QStringLiteral("the window manager did not take the window");
    QStringList offered;
    for (const QByteArray& a : std::as_const(actions)) {
        if (a == "_NET_WM_ACTION_CLOSE" || a == "_NET_WM_ACTION_MINIMIZE" || a.startsWith("_NET_WM_ACTION_MAXIMIZE"))
            offered << QString::fromLatin1(a);
    }
    return offered.isEmpty() ? QString() : QStringLiteral("the frame offers ") + offered.join(QStringLiteral(", "));
}

// The private display of a frame test's program, started by
// execOnPrivateDisplay before the application so that the application
// connects to it.
inline std::optional<PrivateDisplay>& privateDisplay()
{
    static std::optional<PrivateDisplay> display;
    return display;
}

// The main() of a frame test: the display first, the application on it, and
// the display ended after the application.
template<typename Test>
int execOnPrivateDisplay(int argc, char** argv)
{
    privateDisplay().emplace();
    int rc;
    {
        QApplication app(argc, argv);
        Test test;
        rc = QTest::qExec(&test, argc, argv);
    }
    privateDisplay().reset();
    return rc;
}

} // namespace vx::test
