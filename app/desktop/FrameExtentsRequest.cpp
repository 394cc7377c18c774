#include "app/desktop/FrameExtentsRequest.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#ifdef AYATILE_HAVE_XCB
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>
#endif

namespace ayatile::app {

#ifdef AYATILE_HAVE_XCB
namespace {

// Every reply of xcb is the caller's to free.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

enum Atom : std::size_t { Supported, SupportingWmCheck, RequestFrameExtents, FrameExtents, AtomCount };

std::array<xcb_atom_t, AtomCount> internAtoms(xcb_connection_t* connection) {
    constexpr std::array<std::string_view, AtomCount> names{
        "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    }
    std::array<xcb_atom_t, AtomCount> atoms{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

// The values of a property of 32-bit items, empty when it is not set or of another type.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type) {
    constexpr std::uint32_t mostItems = 4096;
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, mostItems), nullptr));
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager runs when the root names a check window that names itself: a manager that has exited
// leaves the root's property behind, but its window goes with it.
bool windowManagerRuns(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check) {
    const std::vector<std::uint32_t> named = property32(connection, root, check, XCB_ATOM_WINDOW);
    return !named.empty() && property32(connection, named[0], check, XCB_ATOM_WINDOW) == named;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace
#endif

FrameExtentsRequest::FrameExtentsRequest(QObject* parent) : QObject(parent) {
    // The window is moved and mapped in answer; that waits until the toolkit has done with the event.
    delivery_.setSingleShot(true);
    delivery_.setInterval(0);
    connect(&delivery_, &QTimer::timeout, this, [this] { emit answered(frame_); });
}

FrameExtentsRequest::~FrameExtentsRequest() {
    stopListening();
}

bool FrameExtentsRequest::send(const QWindow& window) {
#ifdef AYATILE_HAVE_XCB
    // Other platforms may answer for X11 too (the offscreen one does, with no connection behind it).
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window.handle() == nullptr) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    const std::array<xcb_atom_t, AtomCount> atoms = internAtoms(connection);
    if (root == XCB_WINDOW_NONE || !windowManagerRuns(connection, root, atoms[SupportingWmCheck])) {
        return false;
    }
    const std::vector<std::uint32_t> supported =
        property32(connection, root, atoms[Supported], XCB_ATOM_ATOM);
    if (atoms[RequestFrameExtents] == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), atoms[RequestFrameExtents]) == supported.end()) {
        return false;
    }

    window_ = id;
    extentsAtom_ = atoms[FrameExtents];
    pixelRatio_ = window.devicePixelRatio();
    if (!listening_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        listening_ = true;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms[RequestFrameExtents];
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool FrameExtentsRequest::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
#ifdef AYATILE_HAVE_XCB
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80U) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
    if (changed->window != window_ || changed->atom != extentsAtom_ ||
        changed->state != XCB_PROPERTY_NEW_VALUE) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::vector<std::uint32_t> extents =
        property32(x11->connection(), window_, extentsAtom_, XCB_ATOM_CARDINAL);
    if (extents.size() != 4) {
        return false;
    }
    // The property holds left, right, top and bottom.
    // The manager counts the screen's own pixels; the window is laid out in the toolkit's, which are larger
    // where the toolkit scales for a dense screen.
    const auto scaled = [this](std::uint32_t pixels) { return qRound(pixels / pixelRatio_); };
    frame_ = QMargins(scaled(extents[0]), scaled(extents[2]), scaled(extents[1]), scaled(extents[3]));
    stopListening();
    delivery_.start();
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

void FrameExtentsRequest::stopListening() {
    if (listening_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    listening_ = false;
}

}  // namespace ayatile::app
