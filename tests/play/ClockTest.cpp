#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameFixture.h"
#include "play/Clock.h"
#include "tests/support/RowNames.h"

namespace ayatile::testing {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;

struct TimeTextCase {
    const char* name;
    int seconds;
    const char* text;
};

class TimeText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeText, WritesEachFieldWithOneLeadingBlankOrAMinus) {
    EXPECT_EQ(timeTextOf(GetParam().seconds), GetParam().text);
}

// The blank stands before each field whatever its width, so 205 = 3 * 60 + 25 gives " 0: 3: 25".
// For -1 the minus takes the blank's place in all three fields, which plain division would not
// give, since -1 / 3600 is 0 in C++.
INSTANTIATE_TEST_SUITE_P(Readings, TimeText,
                         ::testing::Values(TimeTextCase{"Seconds_minus_1", -1, "-1:-1:-1"},
                                           TimeTextCase{"Seconds_0", 0, " 0: 0: 0"},
                                           TimeTextCase{"Seconds_5", 5, " 0: 0: 5"},
                                           TimeTextCase{"Seconds_65", 65, " 0: 1: 5"},
                                           TimeTextCase{"Seconds_205", 205, " 0: 3: 25"},
                                           TimeTextCase{"Seconds_600", 600, " 0: 10: 0"},
                                           TimeTextCase{"Seconds_3599", 3599, " 0: 59: 59"},
                                           TimeTextCase{"Seconds_3600", 3600, " 1: 0: 0"},
                                           TimeTextCase{"Seconds_3725", 3725, " 1: 2: 5"},
                                           TimeTextCase{"Seconds_32767", 32767, " 9: 6: 7"}),
                         rowName<TimeTextCase>);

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
    // Goes on from the 65 ticks already made, so the total is 3600, exactly one hour.
    for (int i = 65; i < 3600; ++i) {
        Timer1_Timer(game);
    }
    EXPECT_EQ(c().Text3, " 1: 0: 0");
    EXPECT_EQ(game.TimeText, c().Text3);
}

TEST_F(FreshGame, ClockHoldsAtItsLastReadingInsteadOfOverflowing) {
    setProblem(1);
    // One below the largest signed 16-bit value: the first tick reaches 32767 and the next two
    // must leave it there.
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
    // Moves the count off 0, so the final check can tell that the second set put it back.
    Timer1_Timer(game);
    setProblem(1);
    EXPECT_GT(c().Timer1.writes, writes);
    EXPECT_EQ(game.ElapsedSeconds, 0);
}

}  // namespace
}  // namespace ayatile::testing
