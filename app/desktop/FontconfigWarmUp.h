#pragma once

#include <thread>

namespace ayatile::app {

// Loads fontconfig's configuration and font caches on a thread of its own, so that the work overlaps the
// toolkit's start-up (loading its platform plugin and connecting to the display) instead of following it:
// the window's first font would otherwise load them on the main thread. fontconfig keeps one shared
// configuration and builds it once, whichever thread asks first.
//
// Start it before the QApplication and wait for it before the first font is used. Without fontconfig it
// does nothing.
class FontconfigWarmUp {
  public:
    FontconfigWarmUp();

    void wait();

  private:
    std::jthread thread_;  // joined at the latest when the warm-up goes out of scope
};

}  // namespace ayatile::app
