#include "app/desktop/SystemBeep.h"

#include <QApplication>
#include <QScreen>

#ifdef AYATILE_HAVE_CANBERRA
#include "app/desktop/ThemeBell.h"
#endif
#ifdef AYATILE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace ayatile::app {

namespace {

#ifdef AYATILE_HAVE_CANBERRA

// Whether the X server is XWayland. Since 23.1 it announces the XWAYLAND extension; before that it named
// its RandR outputs XWAYLAND0, XWAYLAND1, ..., which the toolkit has already read as its screens' names.
// The extension is asked once, at the first beep: one round trip to the display the window already uses.
bool serverIsXWayland() {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->name().startsWith(QLatin1String("XWAYLAND"))) {
            return true;
        }
    }
#ifdef AYATILE_HAVE_XCB
    // Other platforms may answer for X11 too (the offscreen one does, with no connection behind it).
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr) {
        static constexpr char Name[] = "XWAYLAND";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, std::strlen(Name), Name), nullptr);
        const bool present = reply != nullptr && reply->present != 0;
        std::free(reply);
        return present;
    }
#endif
    return false;
}

// Where the theme's bell stands in for the X bell: under Wayland, and on an X server that is XWayland.
bool themeBellRings() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
    static const bool xwayland = platform == QLatin1String("xcb") && serverIsXWayland();
    return xwayland;
}

#endif

}  // namespace

void soundSystemBeep() {
#ifdef AYATILE_HAVE_CANBERRA
    if (themeBellRings()) {
        ThemeBell::instance().ring();
        return;
    }
#endif
    QApplication::beep();
}

}  // namespace ayatile::app
