// The sound thread's queue of beeps, driven by a fake clock and a fake player whose steps take the time a
// stopped or slow sound server would make them take.

#include "app/desktop/BellQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ayatile::app {
namespace {

using namespace std::chrono_literals;
using Clock = BellQueue::Clock;

struct FakeClock {
    Clock::time_point now{std::chrono::hours(1)};
    void pass(Clock::duration d) { now += d; }
};

// A player that logs each step and lets the fake clock pass during the steps it is told to block in.
class FakePlayer : public BellPlayer {
  public:
    explicit FakePlayer(FakeClock& clock) : clock_(clock) {}

    std::map<std::string, Clock::duration> blocks;  // step name -> how long it takes
    bool connects = true;
    std::vector<bool> answersInTurn;                      // what answers() says each time; true once used up
    std::vector<Played> playsInTurn;                      // what play() says each time; Yes once used up
    std::map<std::string, std::function<void()>> during;  // what else happens while a step waits
    std::vector<std::string> steps;

    bool connect() override { return step("connect", connects); }
    bool answers() override { return step("answers", next(answersInTurn, true)); }
    Played play(const std::string& theme) override {
        lastTheme = theme;
        return step("play", next(playsInTurn, Played::Yes));
    }
    void cancel() override { step("cancel", true); }
    void giveUp() override { step("giveUp", true); }

    int count(const std::string& name) const {
        return static_cast<int>(std::count(steps.begin(), steps.end(), name));
    }
    std::string lastTheme;

  private:
    template <typename T>
    static T next(std::vector<T>& turns, T otherwise) {
        if (turns.empty()) {
            return otherwise;
        }
        T value = turns.front();
        turns.erase(turns.begin());
        return value;
    }

    template <typename T>
    T step(const std::string& name, T result) {
        steps.push_back(name);
        if (const auto found = during.find(name); found != during.end()) {
            const std::function<void()> happen = found->second;
            happen();
        }
        if (const auto found = blocks.find(name); found != blocks.end()) {
            clock_.pass(found->second);
        }
        return result;
    }

    FakeClock& clock_;
};

class BellQueueTest : public ::testing::Test {
  protected:
    FakeClock clock;
    BellQueue queue{[this] { return clock.now; }};
    FakePlayer player{clock};
    SoundWish wish{true, "freedesktop"};
    Clock::duration settingsTake = 0ms;

    void serve() {
        queue.serve(player, [this] {
            clock.pass(settingsTake);
            return wish;
        });
    }
};

TEST_F(BellQueueTest, AFreshBeepIsPlayedOnceOnAConnectionThatAnswered) {
    queue.post();
    serve();
    EXPECT_EQ(player.steps, (std::vector<std::string>{"connect", "answers", "play"}));
    EXPECT_EQ(player.lastTheme, "freedesktop");
    EXPECT_FALSE(queue.waiting());
}

TEST_F(BellQueueTest, BeepsPostedWhileOneWaitsAreOneSound) {
    queue.post();
    clock.pass(300ms);
    queue.post();
    clock.pass(300ms);
    queue.post();
    const Clock::time_point last = clock.now;
    EXPECT_EQ(queue.take(), last);
    EXPECT_FALSE(queue.waiting());
}

TEST_F(BellQueueTest, ABeepPostedWhileAnotherPlaysIsPlayedAfterIt) {
    player.during["play"] = [this] {
        player.during.clear();
        queue.post();
    };
    queue.post();
    serve();
    ASSERT_TRUE(queue.waiting());
    serve();
    EXPECT_EQ(player.count("play"), 2);
    EXPECT_FALSE(queue.waiting());
}

TEST_F(BellQueueTest, ABeepPostedWhileTheServerIsStoppedIsDroppedWithTheOneItWaitedFor) {
    // The server stopped: the check before the first play is answered three seconds later, and the next
    // miss comes half a second into that wait. Neither is played; the miss after the server went on is.
    player.during["answers"] = [this] {
        player.during.clear();
        clock.pass(500ms);
        queue.post();
        clock.pass(2500ms);
    };
    queue.post();
    serve();
    ASSERT_TRUE(queue.waiting());
    serve();
    EXPECT_EQ(player.count("play"), 0);
    queue.post();
    serve();
    EXPECT_EQ(player.count("play"), 1);
}

// Where the time goes, and what is played: each step that waits may make the beep stale.
struct Staleness {
    const char* name;
    const char* slowStep;  // "queue": the beep waited before it was taken; "settings": reading them
    Clock::duration takes;
    std::vector<std::string> steps;
};

class BellQueueStalenessTest : public BellQueueTest, public ::testing::WithParamInterface<Staleness> {};

TEST_P(BellQueueStalenessTest, NothingIsPlayedPastASecond) {
    const Staleness& c = GetParam();
    queue.post();
    const std::string slow = c.slowStep;
    if (slow == "queue") {
        clock.pass(c.takes);
    } else if (slow == "settings") {
        settingsTake = c.takes;
    } else {
        player.blocks[slow] = c.takes;
    }
    serve();
    EXPECT_EQ(player.steps, c.steps) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BellQueueStalenessTest,
    ::testing::Values(Staleness{"waited its full second", "queue", 1000ms, {"connect", "answers", "play"}},
                      Staleness{"waited past a second", "queue", 1001ms, {}},
                      Staleness{"settings read slowly", "settings", 1500ms, {}},
                      Staleness{"connection made late", "connect", 1500ms, {"connect"}},
                      Staleness{"server answered late", "answers", 3s, {"connect", "answers"}},
                      Staleness{"server answered in time", "answers", 900ms, {"connect", "answers", "play"}},
                      Staleness{
                          "play held past a second", "play", 3s, {"connect", "answers", "play", "cancel"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST_F(BellQueueTest, SettingsThatSilenceTheBellPlayNothing) {
    wish.heard = false;
    queue.post();
    serve();
    EXPECT_TRUE(player.steps.empty());
}

TEST_F(BellQueueTest, ABrokenConnectionIsMadeAgainOnceThenGivenUp) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        std::vector<BellPlayer::Played> plays;
        std::vector<std::string> steps;
    };
    using P = BellPlayer::Played;
    const std::vector<Case> cases = {
        {"restarted server, found by the check",
         {false},
         {},
         {"connect", "answers", "connect", "answers", "play"}},
        {"restarted server, found by the play",
         {},
         {P::Broken},
         {"connect", "answers", "play", "connect", "answers", "play"}},
        {"broken twice", {false, false}, {}, {"connect", "answers", "connect", "answers", "giveUp"}},
        {"a play that cannot be made", {}, {P::Silent}, {"connect", "answers", "play"}},
    };
    for (const Case& c : cases) {
        FakePlayer fresh(clock);
        fresh.answersInTurn = c.answers;
        fresh.playsInTurn = c.plays;
        queue.post();
        queue.serve(fresh, [this] { return wish; });
        EXPECT_EQ(fresh.steps, c.steps) << c.name;
    }
}

TEST_F(BellQueueTest, NoConnectionMeansNoPlay) {
    player.connects = false;
    queue.post();
    serve();
    EXPECT_EQ(player.steps, (std::vector<std::string>{"connect"}));
}

TEST(BellQueueThreads, TheSoundThreadWakesForABeepPostedWhileItWaits) {
    BellQueue queue;
    Clock::time_point taken{};
    std::thread sound([&] { taken = queue.take(); });
    const Clock::time_point before = Clock::now();
    queue.post();
    sound.join();
    EXPECT_GE(taken, before);
    EXPECT_FALSE(queue.waiting());
}

}  // namespace
}  // namespace ayatile::app
