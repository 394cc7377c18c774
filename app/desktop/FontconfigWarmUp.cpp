#include "app/desktop/FontconfigWarmUp.h"

#ifdef AYATILE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ayatile::app {

FontconfigWarmUp::FontconfigWarmUp() {
#ifdef AYATILE_HAVE_FONTCONFIG
    thread_ = std::jthread([] { FcInit(); });
#endif
}

void FontconfigWarmUp::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace ayatile::app
