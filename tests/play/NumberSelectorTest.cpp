#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "play/NumberText.h"

namespace ayatile::testing {
namespace {

struct StepCase {
    const char* before;
    const char* afterUp;
    const char* afterDown;
};

class StepButtons : public FreshGame, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepButtons, StepByOneAndWrapAtTheEnds) {
    c().Text1 = GetParam().before;
    Command3_Click(game);
    EXPECT_EQ(c().Text1, GetParam().afterUp) << "▲ from " << GetParam().before;
    c().Text1 = GetParam().before;
    Command4_Click(game);
    EXPECT_EQ(c().Text1, GetParam().afterDown) << "▼ from " << GetParam().before;
    EXPECT_EQ(game.beeps, 0U);
}

INSTANTIATE_TEST_SUITE_P(Numbers, StepButtons,
                         ::testing::Values(StepCase{"1", "2", "100"}, StepCase{"2", "3", "1"},
                                           StepCase{"99", "100", "98"}, StepCase{"100", "1", "99"},
                                           StepCase{"150", "1", "149"}, StepCase{"0", "1", "100"},
                                           StepCase{"-5", "-4", "100"}, StepCase{"2.5", "3.5", "1.5"},
                                           StepCase{"99.5", "100.5", "98.5"}, StepCase{"100.5", "1", "99.5"},
                                           StepCase{"1.5", "2.5", "0.5"}, StepCase{"１２", "13", "11"}));

TEST_F(FreshGame, AHundredStepsEitherWayVisitEveryNumberAndComeBack) {
    std::vector<std::string> up;
    for (int i = 0; i < 100; ++i) {
        Command3_Click(game);
        up.push_back(c().Text1);
    }
    std::vector<std::string> expected;
    for (int n = 2; n <= 100; ++n) {
        expected.push_back(std::to_string(n));
    }
    expected.emplace_back("1");
    EXPECT_EQ(up, expected);

    std::vector<std::string> down;
    for (int i = 0; i < 100; ++i) {
        Command4_Click(game);
        down.push_back(c().Text1);
    }
    std::vector<std::string> expectedDown;
    expectedDown.emplace_back("100");
    for (int n = 99; n >= 1; --n) {
        expectedDown.push_back(std::to_string(n));
    }
    EXPECT_EQ(down, expectedDown);
}

TEST_F(FreshGame, StepButtonsLeaveTextThatIsNoNumberAsItIsAndBeep) {
    for (const char* junk : {"", "abc", "1e999", "１ａ"}) {
        c().Text1 = junk;
        const Controls before = c();
        Command3_Click(game);
        Command4_Click(game);
        EXPECT_EQ(c(), before) << junk;
    }
    EXPECT_EQ(game.beeps, 8U);
}

TEST_F(FreshGame, RandomPickWritesAWholeNumberFromOneToAHundredWhateverTheBoxHeld) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        c().Text1 = (i % 2 == 0) ? "junk" : "1e300";
        Command9_Click(game);
        const std::optional<int> n = problemNumberOf(c().Text1);
        ASSERT_TRUE(n.has_value()) << c().Text1;
        EXPECT_EQ(c().Text1, std::to_string(*n));
        seen.insert(*n);
    }
    EXPECT_EQ(seen.size(), 100U);  // the whole range is reachable
}

TEST(RandomPick, EveryGameDrawsTheSameSequence) {
    Game first;
    Game second;
    for (int i = 0; i < 50; ++i) {
        Command9_Click(first);
        Command9_Click(second);
        EXPECT_EQ(first.controls.Text1, second.controls.Text1);
    }
}

TEST(RandomPick, NeverReachesOne) {
    RandomPick random;
    for (int i = 0; i < 100000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
    }
}

}  // namespace
}  // namespace ayatile::testing
