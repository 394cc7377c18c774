#include "app/desktop/ThemeBell.h"

// Built where libcanberra's header is installed; elsewhere the game beeps through the toolkit alone.
#ifdef AYATILE_HAVE_CANBERRA

#include <canberra.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "app/desktop/AppIdentity.h"
#include "app/desktop/BellQueue.h"
#include "app/desktop/LibraryFunction.h"
#include "app/desktop/SoundSettings.h"

namespace ayatile::app {

namespace {

constexpr const char* End = nullptr;  // ends a list of properties

// Says once per cause why a miss makes no sound: a player who hears nothing learns what is missing.
class SilenceReport {
  public:
    void say(const std::string& cause) {
        if (said_.insert(cause).second) {
            std::fprintf(stderr, "ayatile: a miss cannot be heard: %s\n", cause.c_str());
        }
    }

  private:
    std::set<std::string> said_;
};

// libcanberra, opened by hand at the first beep so that a game that never misses never loads it, with one
// context that is opened again whenever a request fails on it: a sound server that went away and came back
// is reached through a new connection. Used on the sound thread only.
class Canberra final : public BellPlayer {
  public:
    explicit Canberra(SilenceReport& report) : report_(report) {}
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;
    ~Canberra() override { close(); }

    bool connect() override { return load() && (context_ != nullptr || open()); }

    // Asks the server's sample cache for a sound that no theme holds. With the cache "volatile" libcanberra
    // asks the server first and, told "not found", finds no file of that name to stream either: a round
    // trip that a running server answers at once, and that makes no sound however late it is answered.
    bool answers() override {
        const int result = api_.play(context_, 0, CA_PROP_EVENT_ID, NoSuchSound,
                                     CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", End);
        if (result == CA_ERROR_NOTFOUND || result == CA_SUCCESS || result == CA_ERROR_DISABLED) {
            return true;
        }
        lastError_ = result;
        close();
        return false;
    }

    // The theme's window-system bell, else its plain bell: one sound at the most.
    Played play(const std::string& theme) override {
        api_.changeProps(context_, CA_PROP_CANBERRA_XDG_THEME_NAME, themeName(theme).c_str(), End);
        int result = CA_ERROR_NOTFOUND;
        for (const char* event : {"bell-window-system", "bell"}) {
            result = api_.play(context_, BellId, CA_PROP_EVENT_ID, event, End);
            if (result != CA_ERROR_NOTFOUND) {
                break;
            }
        }
        if (result == CA_SUCCESS || result == CA_ERROR_DISABLED) {
            return Played::Yes;
        }
        if (pulseMissing_) {
            // Whatever the fallback (ALSA, no sound server) answers, the backend is what is missing.
            report_.say(BackendMissing);
            return Played::Silent;
        }
        if (result == CA_ERROR_NOTFOUND) {
            report_.say("the sound theme \"" + themeName(theme) + "\" has no bell");
            return Played::Silent;
        }
        lastError_ = result;
        close();
        return Played::Broken;
    }

    void cancel() override {
        if (context_ != nullptr) {
            api_.cancel(context_, BellId);
        }
    }

    void giveUp() override {
        report_.say(std::string("the sound server does not play it (") + api_.strerror(lastError_) + ")");
    }

  private:
    static constexpr std::uint32_t BellId = 1;  // the bell's plays, as a cancel names them
    // No dash: the theme's lookup falls back from "a-b" to "a", which might be a sound.
    static constexpr const char* NoSuchSound = "ayatileservercheck";
    static constexpr const char* BackendMissing =
        "libcanberra's PulseAudio backend (libcanberra-pulse) is not installed";

    struct Api {
        int (*create)(ca_context**) = nullptr;
        int (*destroy)(ca_context*) = nullptr;
        int (*changeProps)(ca_context*, ...) = nullptr;
        int (*setDriver)(ca_context*, const char*) = nullptr;
        int (*open)(ca_context*) = nullptr;
        int (*play)(ca_context*, std::uint32_t, ...) = nullptr;
        int (*cancel)(ca_context*, std::uint32_t) = nullptr;
        const char* (*strerror)(int) = nullptr;
    };

    static std::string themeName(const std::string& theme) { return theme.empty() ? "freedesktop" : theme; }

    bool load() {
        if (api_.play != nullptr) {
            return true;
        }
        void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            report_.say("libcanberra.so.0 is not installed (install libcanberra0 and libcanberra-pulse)");
            return false;
        }
        Api api;
        bindFunction(library, "ca_context_create", api.create);
        bindFunction(library, "ca_context_destroy", api.destroy);
        bindFunction(library, "ca_context_change_props", api.changeProps);
        bindFunction(library, "ca_context_set_driver", api.setDriver);
        bindFunction(library, "ca_context_open", api.open);
        bindFunction(library, "ca_strerror", api.strerror);
        bindFunction(library, "ca_context_play", api.play);
        bindFunction(library, "ca_context_cancel", api.cancel);
        if (api.create == nullptr || api.destroy == nullptr || api.changeProps == nullptr ||
            api.setDriver == nullptr || api.open == nullptr || api.strerror == nullptr ||
            api.play == nullptr || api.cancel == nullptr) {
            report_.say("libcanberra.so.0 lacks its functions (reinstall libcanberra0)");
            dlclose(library);
            return false;
        }
        api_ = api;
        return true;
    }

    // A context on the sound server through the PulseAudio backend, which PulseAudio and PipeWire both
    // answer; without that backend, on whatever libcanberra finds instead (ALSA). The driver is named so
    // that the errors tell a missing backend (no driver) from a server that does not answer.
    bool open() {
        int result = openWith("pulse");
        pulseMissing_ = result == CA_ERROR_NODRIVER;
        if (pulseMissing_) {
            result = openWith(nullptr);
        }
        if (result == CA_SUCCESS) {
            return true;
        }
        if (pulseMissing_) {
            report_.say(BackendMissing);
        } else {
            report_.say(result == CA_ERROR_OOM ? "out of memory" : "no sound server answers");
        }
        return false;
    }

    int openWith(const char* driver) {
        close();
        int result = api_.create(&context_);
        if (result != CA_SUCCESS) {
            context_ = nullptr;
            return result;
        }
        api_.changeProps(context_, CA_PROP_APPLICATION_NAME, applicationDisplayName, CA_PROP_APPLICATION_ID,
                         desktopFileName, CA_PROP_CANBERRA_ENABLE, "1", End);
        if (driver != nullptr) {
            result = api_.setDriver(context_, driver);
        }
        if (result == CA_SUCCESS) {
            result = api_.open(context_);
        }
        if (result != CA_SUCCESS) {
            close();
        }
        return result;
    }

    void close() {
        if (context_ != nullptr) {
            api_.destroy(context_);
            context_ = nullptr;
        }
    }

    SilenceReport& report_;
    Api api_;
    ca_context* context_ = nullptr;
    bool pulseMissing_ = false;
    int lastError_ = CA_SUCCESS;
};

}  // namespace

ThemeBell& ThemeBell::instance() {
    // Never destroyed: the sound thread may still use it while the process exits.
    static ThemeBell* const bell = [] {
        auto* made = new ThemeBell;
        try {
            std::thread([made] { made->run(); }).detach();
        } catch (const std::system_error& error) {
            // The beeps are posted to no one: the game goes on without its sound.
            std::fprintf(stderr, "ayatile: a miss cannot be heard: no thread can be started for it (%s)\n",
                         error.what());
        }
        return made;
    }();
    return *bell;
}

void ThemeBell::ring() {
    queue_.post();
}

void ThemeBell::run() {
    SilenceReport report;
    SoundSettings settings;
    Canberra canberra(report);
    for (;;) {
        queue_.serve(canberra, [&settings] { return settings.read(); });
    }
}

}  // namespace ayatile::app

#endif
