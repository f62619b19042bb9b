// Read by scripts/check-windows before anything else in every source that
// uses Qt (through its precompiled header, QtHeaders.h).
// Debian's Qt headers describe the Linux build of Qt; the features that a
// Windows Qt does not have are switched off here, so that QT_CONFIG() takes
// the branch a Windows build takes. The configuration headers have no include
// guard of their own: they are read here through the headers that include
// them once, and changed afterwards.
#if __has_include(<QtCore/qglobal.h>)
#include <QtCore/qglobal.h>
#undef QT_FEATURE_eventfd
#define QT_FEATURE_eventfd -1
#undef QT_FEATURE_glib
#define QT_FEATURE_glib -1
#undef QT_FEATURE_inotify
#define QT_FEATURE_inotify -1
#endif

#if __has_include(<QtGui/qtguiglobal.h>)
#include <QtGui/qtguiglobal.h>
#undef QT_FEATURE_accessibility_atspi_bridge
#define QT_FEATURE_accessibility_atspi_bridge -1
#undef QT_FEATURE_fontconfig
#define QT_FEATURE_fontconfig -1
#undef QT_FEATURE_xcb
#define QT_FEATURE_xcb -1
#undef QT_FEATURE_xcb_glx_plugin
#define QT_FEATURE_xcb_glx_plugin -1
#endif
