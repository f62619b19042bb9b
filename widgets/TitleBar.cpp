#include "widgets/TitleBar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace vx {

void titleBarWithoutButtons(QWidget* window)
{
    if (!window)
        return;
    // A window that cannot be resized offers no maximise button either; one
    // laid out follows its contents, one placed by hand keeps its size.
    // Its limits must reach the window manager before the window is mapped.
    if (QLayout* layout = window->layout()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->activate();
    } else
        window->setFixedSize(window->size());
    // On Windows the window flags alone give a title without buttons. Under
    // X11 they do not: Qt publishes the allowed functions but no decorations,
    // and a window manager then draws its default frame, buttons and all. The
    // Motif hints say it in full: move only, a border and a title.
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return;
    enum : quint32 {
        HintsFunctions = 1,
        HintsDecorations = 2,
        FunctionMove = 4,
        DecorationBorder = 2,
        DecorationTitle = 8,
    };
    const quint32 hints[5] = {HintsFunctions | HintsDecorations, FunctionMove,
                              DecorationBorder | DecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        atom->atom, atom->atom, 32, 5, hints);
    xcb_flush(connection);
    std::free(atom);
#else
    Q_UNUSED(window);
#endif
}

} // namespace vx
