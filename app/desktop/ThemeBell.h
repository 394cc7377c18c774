#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace ayatile::app {

// The bell of the desktop's sound theme, played through libcanberra on a thread of its own. Opening the
// connection to the sound server and playing can wait for as long as the server takes (a stopped,
// swapped-out or restarting PulseAudio or PipeWire blocks them), so the window's thread only posts a
// beep and goes on. At most one beep waits while a sound is on its way, and a beep that has waited longer
// than StaleAfter is dropped: the player hears no more sounds than misses, and none long after the miss.
//
// The thread is started at the first beep and is never joined: at exit it may still be waiting on the
// server, and the process must end all the same. It touches nothing but this object, which is never
// destroyed, and what it owns on its own stack.
class ThemeBell {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds StaleAfter{1000};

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
    Clock::time_point nextBeep();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::optional<Clock::time_point> pending_;  // when the waiting beep was posted
};

}  // namespace ayatile::app
