#pragma once

#include <chrono>

#include "app/desktop/BellQueue.h"

namespace ayatile::app {

// The bell of the desktop's sound theme, played through libcanberra on a thread of its own. Opening the
// connection to the sound server and playing can wait for as long as the server takes (a stopped,
// swapped-out or restarting PulseAudio or PipeWire blocks them), so the window's thread only posts a
// beep and goes on; the queue decides what is played and what is dropped as stale.
//
// The thread is started at the first beep and is never joined: at exit it may still be waiting on the
// server, and the process must end all the same. It touches nothing but this object, which is never
// destroyed, and what it owns on its own stack.
class ThemeBell {
  public:
    static constexpr std::chrono::milliseconds StaleAfter = BellQueue::StaleAfter;

    // The one bell of the process, its thread started at the first call.
    static ThemeBell& instance();

    // Posts one beep for the sound thread; never waits on it.
    void ring();

    ThemeBell(const ThemeBell&) = delete;
    ThemeBell& operator=(const ThemeBell&) = delete;

  private:
    ThemeBell() = default;
    ~ThemeBell() = default;

    [[noreturn]] void run();

    BellQueue queue_;
};

}  // namespace ayatile::app
