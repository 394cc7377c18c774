#include "app/desktop/WaylandDecorations.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef AYATILE_HAVE_WAYLAND
#include <dlfcn.h>
#include <poll.h>
#include <wayland-client-core.h>

#include "app/desktop/LibraryFunction.h"
#endif

namespace ayatile::app {

namespace {

constexpr const char* DecorationManager = "zxdg_decoration_manager_v1";

std::optional<std::string> processVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool nonEmpty(const std::optional<std::string>& value) {
    return value && !value->empty();
}

#ifdef AYATILE_HAVE_WAYLAND

// libwayland-client, opened by hand where a Wayland display is named: on X11 the toolkit never loads it,
// and linked into the program it would be loaded and relocated at every start. The protocol's requests are
// the client library's generic marshalling, as its own inline wrappers in wayland-client-protocol.h make
// them; only the core functions and the two interfaces are looked up.
struct Wayland {
    wl_display* (*connect)(const char*) = nullptr;
    void (*disconnect)(wl_display*) = nullptr;
    int (*getFd)(wl_display*) = nullptr;
    int (*prepareRead)(wl_display*) = nullptr;
    int (*readEvents)(wl_display*) = nullptr;
    void (*cancelRead)(wl_display*) = nullptr;
    int (*dispatchPending)(wl_display*) = nullptr;
    int (*flush)(wl_display*) = nullptr;
    wl_proxy* (*marshalFlags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...) = nullptr;
    int (*addListener)(wl_proxy*, void (**)(void), void*) = nullptr;
    void (*destroy)(wl_proxy*) = nullptr;
    uint32_t (*version)(wl_proxy*) = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* callbackInterface = nullptr;
};

// The request numbers of wl_display, from the core protocol.
constexpr uint32_t DisplaySync = 0;
constexpr uint32_t DisplayGetRegistry = 1;

// The client library's functions, or nullopt where it is not installed (the toolkit could not open the
// display either) or lacks one of them.
std::optional<Wayland> openWayland() {
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    Wayland api;
    const bool complete = bindFunction(library, "wl_display_connect", api.connect) &&
                          bindFunction(library, "wl_display_disconnect", api.disconnect) &&
                          bindFunction(library, "wl_display_get_fd", api.getFd) &&
                          bindFunction(library, "wl_display_prepare_read", api.prepareRead) &&
                          bindFunction(library, "wl_display_read_events", api.readEvents) &&
                          bindFunction(library, "wl_display_cancel_read", api.cancelRead) &&
                          bindFunction(library, "wl_display_dispatch_pending", api.dispatchPending) &&
                          bindFunction(library, "wl_display_flush", api.flush) &&
                          bindFunction(library, "wl_proxy_marshal_flags", api.marshalFlags) &&
                          bindFunction(library, "wl_proxy_add_listener", api.addListener) &&
                          bindFunction(library, "wl_proxy_destroy", api.destroy) &&
                          bindFunction(library, "wl_proxy_get_version", api.version) &&
                          bindFunction(library, "wl_registry_interface", api.registryInterface) &&
                          bindFunction(library, "wl_callback_interface", api.callbackInterface);
    if (!complete) {
        dlclose(library);
        return std::nullopt;
    }
    // Left open: the toolkit's Wayland plugin loads the same library next.
    return api;
}

// A new object of `interface` made by a request of the display, as wl_display_sync and
// wl_display_get_registry make theirs.
wl_proxy* displayRequest(const Wayland& api, wl_display* display, uint32_t request,
                         const wl_interface* interface) {
    auto* proxy = reinterpret_cast<wl_proxy*>(display);
    return api.marshalFlags(proxy, request, interface, api.version(proxy), 0, nullptr);
}

struct Answer {
    bool offered = false;
    bool done = false;
};

void onGlobal(void* data, wl_proxy* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, DecorationManager) == 0) {
        static_cast<Answer*>(data)->offered = true;
    }
}

void onGlobalRemove(void* /*data*/, wl_proxy* /*registry*/, uint32_t /*name*/) {}

void onDone(void* data, wl_proxy* /*callback*/, uint32_t /*serial*/) {
    static_cast<Answer*>(data)->done = true;
}

// The listeners' layouts as the protocol gives them: wl_registry's global and global_remove events, and
// wl_callback's done.
struct RegistryListener {
    void (*global)(void*, wl_proxy*, uint32_t, const char*, uint32_t);
    void (*globalRemove)(void*, wl_proxy*, uint32_t);
};
struct CallbackListener {
    void (*done)(void*, wl_proxy*, uint32_t);
};

const RegistryListener registryListener = {onGlobal, onGlobalRemove};
const CallbackListener doneListener = {onDone};

template <typename Listener>
int listenTo(const Wayland& api, wl_proxy* proxy, const Listener& listener, Answer& answer) {
    // The library reads the listener as an array of functions, which is what the generated wrappers pass.
    return api.addListener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)),
                           &answer);
}

// Reads and dispatches the display's events until `answer` is done, never waiting past `deadline`: a
// compositor that is stopped or stuck leaves the connection silent, and the game starts as it would
// without asking.
bool waitForAnswer(const Wayland& api, wl_display* display, const Answer& answer,
                   std::chrono::steady_clock::time_point deadline) {
    pollfd watched{api.getFd(display), POLLIN, 0};
    while (!answer.done) {
        while (api.prepareRead(display) != 0) {
            if (api.dispatchPending(display) < 0) {
                return false;
            }
            if (answer.done) {
                return true;
            }
        }
        if (api.flush(display) < 0 && errno != EAGAIN) {
            api.cancelRead(display);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = left.count() > 0 ? poll(&watched, 1, static_cast<int>(left.count())) : 0;
        const bool interrupted = ready < 0 && errno == EINTR;
        if (ready <= 0 && !interrupted) {
            api.cancelRead(display);
            return false;
        }
        if (ready < 0) {
            api.cancelRead(display);
            continue;
        }
        if (api.readEvents(display) < 0 || api.dispatchPending(display) < 0) {
            return false;
        }
    }
    return true;
}

#endif

}  // namespace

bool waylandPlatformChosen(const EnvironmentLookup& variable) {
    if (!nonEmpty(variable("WAYLAND_DISPLAY"))) {
        return false;
    }
    const std::optional<std::string> platform = variable("QT_QPA_PLATFORM");
    if (!platform.has_value() || platform->empty()) {
        // The toolkit takes Wayland first wherever WAYLAND_DISPLAY is set.
        return true;
    }
    // A list of platforms to try in turn, each with its options after a colon: the first one counts.
    const std::string_view first = std::string_view(*platform).substr(0, platform->find_first_of(";:"));
    return first.starts_with("wayland");
}

bool framePlayerChosen(const EnvironmentLookup& variable) {
    return variable("QT_WAYLAND_DISABLE_WINDOWDECORATION").has_value() ||
           variable("QT_WAYLAND_DECORATION").has_value();
}

bool compositorOffersDecorations(std::chrono::milliseconds limit) {
#ifdef AYATILE_HAVE_WAYLAND
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A connection handed to the game by its parent (WAYLAND_SOCKET) is the toolkit's: the client library
    // would take it over and close it with the question. And without a display named there is none to ask.
    if (processVariable("WAYLAND_SOCKET").has_value() || !nonEmpty(processVariable("WAYLAND_DISPLAY"))) {
        return false;
    }
    static const std::optional<Wayland> wayland = openWayland();
    if (!wayland) {
        return false;
    }
    const Wayland& api = *wayland;
    wl_display* display = api.connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    Answer answer;
    wl_proxy* registry = displayRequest(api, display, DisplayGetRegistry, api.registryInterface);
    wl_proxy* done =
        registry != nullptr ? displayRequest(api, display, DisplaySync, api.callbackInterface) : nullptr;
    bool answered = false;
    if (done != nullptr) {
        listenTo(api, registry, registryListener, answer);
        listenTo(api, done, doneListener, answer);
        answered = waitForAnswer(api, display, answer, deadline);
        api.destroy(done);
    }
    if (registry != nullptr) {
        api.destroy(registry);
    }
    api.disconnect(display);
    return answered && answer.offered;
#else
    static_cast<void>(limit);
    return false;
#endif
}

void leaveFrameToCompositor(std::chrono::milliseconds limit) {
    if (!waylandPlatformChosen(processVariable) || framePlayerChosen(processVariable) ||
        !compositorOffersDecorations(limit)) {
        return;
    }
    // Not overwritten: a value set by then is the player's.
    setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
}

}  // namespace ayatile::app
