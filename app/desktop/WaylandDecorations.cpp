#include "app/desktop/WaylandDecorations.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef AYATILE_HAVE_WAYLAND
#include <poll.h>
#include <wayland-client.h>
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

struct Answer {
    bool offered = false;
    bool done = false;
};

void onGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, DecorationManager) == 0) {
        static_cast<Answer*>(data)->offered = true;
    }
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

void onDone(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
    static_cast<Answer*>(data)->done = true;
}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};
const wl_callback_listener doneListener = {onDone};

// Reads and dispatches the display's events until `answer` is done, never waiting past `deadline`: a
// compositor that is stopped or stuck leaves the connection silent, and the game starts as it would
// without asking.
bool waitForAnswer(wl_display* display, const Answer& answer,
                   std::chrono::steady_clock::time_point deadline) {
    pollfd watched{wl_display_get_fd(display), POLLIN, 0};
    while (!answer.done) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                return false;
            }
            if (answer.done) {
                return true;
            }
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = left.count() > 0 ? poll(&watched, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0 && !(ready < 0 && errno == EINTR)) {
            wl_display_cancel_read(display);
            return false;
        }
        if (ready < 0) {
            wl_display_cancel_read(display);
            continue;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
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
    if (!nonEmpty(platform)) {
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
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    Answer answer;
    wl_registry* registry = wl_display_get_registry(display);
    wl_callback* done = registry != nullptr ? wl_display_sync(display) : nullptr;
    bool answered = false;
    if (done != nullptr) {
        wl_registry_add_listener(registry, &registryListener, &answer);
        wl_callback_add_listener(done, &doneListener, &answer);
        answered = waitForAnswer(display, answer, deadline);
        wl_callback_destroy(done);
    }
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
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
