#include "app/desktop/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define AYATILE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define AYATILE_LEAK_CHECK 1
#endif
#endif

#ifdef AYATILE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace ayatile::app {

void endProcess(int status) {
    std::fflush(nullptr);
#ifdef AYATILE_LEAK_CHECK
    // Ends the process with the sanitizer's exit code when it finds a leak.
    __lsan_do_leak_check();
#endif
    _exit(status);
}

}  // namespace ayatile::app
