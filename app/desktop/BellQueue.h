#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/desktop/SoundSettings.h"

namespace ayatile::app {

// A sound backend as the sound thread drives it, one step at a time. Every step may wait for as long as
// the sound server takes (a stopped, swapped-out or restarting server blocks them), which is why the
// queue looks at the clock between them.
class BellPlayer {
  public:
    enum class Played {
        Yes,     // the sound is on its way
        Silent,  // it cannot be played, and trying again will not help (the cause has been told)
        Broken,  // the connection failed: a new one may succeed
    };

    virtual ~BellPlayer() = default;

    // A connection to the sound server, made if there is none; false when none can be made now.
    virtual bool connect() = 0;
    // Whether the server answers a request that makes no sound; false closes a connection that broke.
    virtual bool answers() = 0;
    // Plays the bell of `theme` (empty: the stock theme).
    virtual Played play(const std::string& theme) = 0;
    // Stops the sound the last play started.
    virtual void cancel() = 0;
    // Tells the player that a bell could not be played on a new connection either.
    virtual void giveUp() = 0;
};

// The beeps the window's thread posts for the sound thread, and the rule by which the sound thread plays
// them: at most one beep waits (a beep posted while another waits is the same sound: the later stands for
// both), and a beep older than StaleAfter is never played, whichever step it is at: the player hears no
// more sounds than misses, and none long after the miss.
//
// A play is started only on a connection the server has just answered on, so that a server that stopped
// does not take the request and play it when it continues; a play that blocked past StaleAfter all the
// same is cancelled.
class BellQueue {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    static constexpr std::chrono::milliseconds StaleAfter{1000};

    explicit BellQueue(Now now = &Clock::now) : now_(std::move(now)) {}

    // Posts one beep; never waits on the sound thread.
    void post();
    // The time the waiting beep was posted, taking it; waits until there is one.
    Clock::time_point take();
    // Whether a beep waits.
    bool waiting();

    // Takes the next beep and plays it through `player` as the desktop's settings, read by `wish` (which
    // may wait too), allow, while it is fresh.
    void serve(BellPlayer& player, const std::function<SoundWish()>& wish);

  private:
    bool stale(Clock::time_point posted) const { return now_() - posted > StaleAfter; }
    void ring(BellPlayer& player, const std::string& theme, Clock::time_point posted);

    Now now_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::optional<Clock::time_point> pending_;
};

}  // namespace ayatile::app
