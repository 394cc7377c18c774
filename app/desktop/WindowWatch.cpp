#include "app/desktop/WindowWatch.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef AYATILE_HAVE_XCB
#include <xcb/xproto.h>
#endif

namespace ayatile::app {

WindowWatch::WindowWatch(const QWidget& window) : window_(window) {}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
#ifdef AYATILE_HAVE_XCB
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80U) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
        // The game keeps nothing, so it ends as it does when the window is closed.
        QCoreApplication::exit(0);
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

}  // namespace ayatile::app
