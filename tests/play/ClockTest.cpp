#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameFixture.h"
#include "play/Clock.h"

namespace ayatile::testing {
namespace {

struct TimeTextCase {
    int seconds;
    const char* text;
};

void PrintTo(const TimeTextCase& c, std::ostream* out) {
    *out << c.seconds << " s";
}

class TimeText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeText, WritesEachFieldWithOneLeadingBlankOrAMinus) {
    EXPECT_EQ(timeTextOf(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Readings, TimeText,
                         ::testing::Values(TimeTextCase{-1, "-1:-1:-1"}, TimeTextCase{0, " 0: 0: 0"},
                                           TimeTextCase{5, " 0: 0: 5"}, TimeTextCase{65, " 0: 1: 5"},
                                           TimeTextCase{205, " 0: 3: 25"}, TimeTextCase{600, " 0: 10: 0"},
                                           TimeTextCase{3599, " 0: 59: 59"}, TimeTextCase{3600, " 1: 0: 0"},
                                           TimeTextCase{3725, " 1: 2: 5"}, TimeTextCase{32767, " 9: 6: 7"}),
                         // Named by the reading: "Seconds_65", "Seconds_minus_1".
                         [](const ::testing::TestParamInfo<TimeTextCase>& info) {
                             const int s = info.param.seconds;
                             return "Seconds_" + (s < 0 ? "minus_" + std::to_string(-s) : std::to_string(s));
                         });

TEST_F(FreshGame, LoadStopsTheClockAtMinusOne) {
    EXPECT_EQ(game.ElapsedSeconds, -1);
    EXPECT_FALSE(c().Timer1.running());
    EXPECT_EQ(game.TimeText, "-1:-1:-1");
    EXPECT_EQ(c().Text3, "-1:-1:-1");
}

TEST_F(FreshGame, TicksAfterASetCountWholeSecondsIntoTheTimeBox) {
    setProblem(1);
    EXPECT_EQ(c().Text3, " 0: 0: 0");
    EXPECT_EQ(c().Timer1.interval, ClockPeriodMs);
    for (int i = 0; i < 65; ++i) {
        Timer1_Timer(game);
    }
    EXPECT_EQ(c().Text3, " 0: 1: 5");
    for (int i = 65; i < 3600; ++i) {
        Timer1_Timer(game);
    }
    EXPECT_EQ(c().Text3, " 1: 0: 0");
    EXPECT_EQ(game.TimeText, c().Text3);
}

TEST_F(FreshGame, ClockHoldsAtItsLastReadingInsteadOfOverflowing) {
    setProblem(1);
    game.ElapsedSeconds = 32766;
    Timer1_Timer(game);
    Timer1_Timer(game);
    Timer1_Timer(game);
    EXPECT_EQ(game.ElapsedSeconds, 32767);
    EXPECT_EQ(c().Text3, " 9: 6: 7");
}

TEST_F(FreshGame, EverySetRestartsTheTimersPeriod) {
    setProblem(1);
    const unsigned writes = c().Timer1.writes;
    Timer1_Timer(game);
    setProblem(1);
    EXPECT_GT(c().Timer1.writes, writes);
    EXPECT_EQ(game.ElapsedSeconds, 0);
}

}  // namespace
}  // namespace ayatile::testing
