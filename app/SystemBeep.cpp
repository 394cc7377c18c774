#include "app/SystemBeep.h"

#include <cstdint>
#include <cstdio>

#include <QApplication>

#ifdef AYATILE_HAVE_CANBERRA
#include <canberra.h>
#include <dlfcn.h>
#endif

namespace ayatile::app {

#ifdef AYATILE_HAVE_CANBERRA

namespace {

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// libcanberra, opened by hand so that it costs nothing until the first beep under Wayland. Its header gives
// the types and names; the library itself is looked up at run time.
class ThemeBell {
  public:
    ThemeBell() {
        void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr,
                         "ayatile: a miss cannot be heard: libcanberra.so.0 is not installed "
                         "(install libcanberra0 and libcanberra-pulse)\n");
            return;
        }
        using Create = int (*)(ca_context**);
        using ChangeProps = int (*)(ca_context*, ...);
        const auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
        const auto changeProps = reinterpret_cast<ChangeProps>(dlsym(library, "ca_context_change_props"));
        play_ = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
        if (create == nullptr || changeProps == nullptr || play_ == nullptr ||
            create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            std::fprintf(stderr, "ayatile: a miss cannot be heard: libcanberra does not start\n");
            return;
        }
        changeProps(context_, CA_PROP_APPLICATION_NAME, "アヤタイル四季100", CA_PROP_APPLICATION_ID,
                    "example.morvane.ayatile", End);
    }

    ThemeBell(const ThemeBell&) = delete;
    ThemeBell& operator=(const ThemeBell&) = delete;
    ~ThemeBell() = default;  // the context lives as long as the process

    // The theme's window-system bell, else its plain bell: one sound at the most.
    void ring() const {
        if (context_ == nullptr) {
            return;
        }
        for (const char* event : {"bell-window-system", "bell"}) {
            if (play_(context_, 0, CA_PROP_EVENT_ID, event, End) == CA_SUCCESS) {
                return;
            }
        }
    }

  private:
    using Play = int (*)(ca_context*, std::uint32_t, ...);
    static constexpr const char* End = nullptr;  // ends a list of properties

    ca_context* context_ = nullptr;
    Play play_ = nullptr;
};

}  // namespace

#endif

void soundSystemBeep() {
#ifdef AYATILE_HAVE_CANBERRA
    if (onWayland()) {
        static const ThemeBell bell;
        bell.ring();
        return;
    }
#endif
    QApplication::beep();
}

}  // namespace ayatile::app
