#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "GameFixture.h"
#include "play/Messages.h"
#include "play/NumberText.h"
#include "tests/support/RowNames.h"

namespace ayatile::testing {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;

// One starting text with the results of one ▲ and one ▼, both taken from that same text and not
// one after the other.
struct StepCase {
    const char* name;
    const char* before;
    const char* afterUp;
    const char* afterDown;
};

class StepButtons : public FreshGame, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepButtons, StepByOneAndWrapAtTheEnds) {
    c().Text1 = GetParam().before;
    Command3_Click(game);
    EXPECT_EQ(c().Text1, GetParam().afterUp) << "▲ from " << GetParam().before;
    // Put back, because ▲ has just overwritten the box and ▼ must start from the same text.
    c().Text1 = GetParam().before;
    Command4_Click(game);
    EXPECT_EQ(c().Text1, GetParam().afterDown) << "▼ from " << GetParam().before;
    EXPECT_EQ(game.beeps, 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, StepButtons,
    ::testing::Values(
        StepCase{"first", "1", "2", "100"}, StepCase{"second", "2", "3", "1"},
        StepCase{"before_last", "99", "100", "98"}, StepCase{"last", "100", "1", "99"},
        StepCase{"above", "150", "1", "149"}, StepCase{"zero", "0", "1", "100"},
        StepCase{"negative", "-5", "-4", "100"}, StepCase{"fraction_2_5", "2.5", "3.5", "1.5"},
        StepCase{"fraction_99_5", "99.5", "100.5", "98.5"}, StepCase{"fraction_100_5", "100.5", "1", "99.5"},
        StepCase{"fraction_1_5", "1.5", "2.5", "0.5"}, StepCase{"full_width_12", "１２", "13", "11"},
        StepCase{"pasted_with_marks", "\u061c１２\ufe0f\u00ad", "13", "11"},
        // Steps from decimal fractions show the decimal result, not its binary neighbour.
        StepCase{"fraction_1_2", "1.2", "2.2", "0.2"}, StepCase{"fraction_4_1", "4.1", "5.1", "3.1"},
        StepCase{"negative_fraction", "-0.7", "0.3", "100"},
        StepCase{"thousandth", "1.001", "2.001", "0.001"},
        StepCase{"millionth", "1.000001", "2.000001", "1e-06"},
        StepCase{"fifteen_digits_kept", "-0.123456789012345", "0.876543210987655", "100"},
        // Digits beyond the 15th that a double carries are not shown.
        StepCase{"seventeen_digits", "1.0000000000000002", "2", "0"},
        // Large and tiny numbers: written in full as the step leaves them.
        StepCase{"exponent_20", "1e+20", "1", "1e+20"},
        StepCase{"negative_exponent_20", "-1e20", "-1e+20", "100"},
        StepCase{"sixteen_digits", "1234567890123456", "1", "1234567890123455"},
        StepCase{"beyond_exact_wholes", "123456789012345678", "1", "123456789012345680"},
        StepCase{"negative_beyond_exact", "-123456789012345678", "-123456789012345680", "100"},
        StepCase{"largest", "1.7976931348623157e308", "1", "1.7976931348623157e+308"},
        StepCase{"tiny", "1e-300", "1", "100"}, StepCase{"negative_tiny", "-1e-300", "1", "100"},
        StepCase{"negative_zero", "-0", "1", "100"},
        // Pasted with invisible characters around it.
        StepCase{"pasted_line_break", "5\n", "6", "4"},
        StepCase{"pasted_rtl_marks", "\u200f5\u200f", "6", "4"}),
    rowName<StepCase>);

// Presses one after another: '+' for ▲, '-' for ▼.
struct StepRun {
    // The name becomes part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other rows.
    const char* name;
    const char* before;
    const char* presses;
    const char* after;
};

class StepRuns : public FreshGame, public ::testing::WithParamInterface<StepRun> {};

TEST_P(StepRuns, ShowTheNumberAPlayerWouldWorkOut) {
    c().Text1 = GetParam().before;
    // The text is not reset between presses, so each press reads what the one before it wrote.
    for (const char* press = GetParam().presses; *press != '\0'; ++press) {
        if (*press == '+') {
            Command3_Click(game);
        } else {
            Command4_Click(game);
        }
    }
    EXPECT_EQ(c().Text1, GetParam().after) << GetParam().presses << " from " << GetParam().before;
    EXPECT_EQ(game.beeps, 0U);
}

// From 99.3 the three presses give 100.3, then 1 by the wrap, then 2. From 1e+20 a ▼ is too small
// to change the double, and the ▲ after it wraps to 1. From 3.3 the run passes 2.3 and 1.3 and
// ends at 0.3 without wrapping, as 1.3 is still above 1.
INSTANTIATE_TEST_SUITE_P(Numbers, StepRuns,
                         ::testing::Values(StepRun{"down_twice_from_5_1", "5.1", "--", "3.1"},
                                           StepRun{"up_and_down_from_1_2", "1.2", "-+-+", "1.2"},
                                           StepRun{"up_across_the_wrap", "99.3", "+++", "2"},
                                           StepRun{"down_to_below_one", "3.3", "---", "0.3"},
                                           StepRun{"large_and_back", "1e+20", "-+", "1"}),
                         rowName<StepRun>);

// Every tenth from .1 to .9, stepped through the whole range either way, shows its tenths all along.
TEST_F(FreshGame, StepsFromTenthsKeepTheirTenths) {
    for (int tenth = 1; tenth <= 9; ++tenth) {
        const std::string fraction = "." + std::to_string(tenth);
        c().Text1 = "0" + fraction;
        for (int whole = 1; whole <= 100; ++whole) {
            Command3_Click(game);
            // An assertion that stops the test, since one wrong text would make each later step of
            // the walk fail too.
            ASSERT_EQ(c().Text1, std::to_string(whole) + fraction);
        }
        // The box now holds 100 and a fraction, which is past the end, so the wrap drops the
        // fraction and gives a plain 1.
        Command3_Click(game);
        EXPECT_EQ(c().Text1, "1");

        c().Text1 = "100" + fraction;
        for (int whole = 99; whole >= 0; --whole) {
            Command4_Click(game);
            ASSERT_EQ(c().Text1, std::to_string(whole) + fraction);
        }
        // The walk ended below one, for example at 0.3, so ▼ wraps to 100 and not to a negative
        // number.
        Command4_Click(game);
        EXPECT_EQ(c().Text1, "100");
    }
}

// A number pasted with a line break or invisible characters around it sets its problem just as typed.
struct PastedCase {
    const char* name;
    const char* text;
};

class PastedNumber : public FreshGame, public ::testing::WithParamInterface<PastedCase> {};

TEST_P(PastedNumber, SetsTheProblemItShows) {
    // A second game set with a plainly typed 5 serves as the model for the whole window, so the
    // table need not list what setting a problem changes.
    Game typed;
    Form1_Load(typed);
    typed.controls.Text1 = "5";
    Command1_Click(typed);

    c().Text1 = GetParam().text;
    Command1_Click(game);

    Controls expected = typed.controls;
    // The box keeps the pasted text as it is; setting a problem reads it without tidying it.
    expected.Text1 = GetParam().text;
    EXPECT_EQ(c(), expected);
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
    EXPECT_EQ(game.beeps, 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PastedNumber,
    ::testing::Values(PastedCase{"line_break_after", "5\n"}, PastedCase{"crlf_after", "5\r\n"},
                      PastedCase{"no_break_space_before",
                                 "\u00a0"
                                 "5"},
                      PastedCase{"zero_width_space_after", "5\u200b"},
                      PastedCase{"rtl_marks_around", "\u200f5\u200f"},
                      PastedCase{"byte_order_mark_before",
                                 "\ufeff"
                                 "5"},
                      PastedCase{"arabic_letter_marks_around_full_width", "\u061c５\u061c"},
                      PastedCase{"emoji_selector_and_tag_after", "5\ufe0f\U000E007F"},
                      PastedCase{"hangul_filler_before",
                                 "\u3164"
                                 "5"}),
    rowName<PastedCase>);

TEST_F(FreshGame, InvisibleCharacterBetweenDigitsIsStillNoProblemNumber) {
    c().Text1 =
        "5\u200b"
        "5";
    Command1_Click(game);
    EXPECT_EQ(c().Label3, messages::BadProblemNumber);
    EXPECT_EQ(game.beeps, 1U);
    // The step button refuses the same text with a beep of its own and leaves the box alone.
    Command3_Click(game);
    EXPECT_EQ(game.beeps, 2U);
    EXPECT_EQ(c().Text1,
              "5\u200b"
              "5");
}

TEST_F(FreshGame, AHundredStepsEitherWayVisitEveryNumberAndComeBack) {
    std::vector<std::string> up;
    for (int i = 0; i < 100; ++i) {
        Command3_Click(game);
        up.push_back(c().Text1);
    }
    std::vector<std::string> expected;
    // A new game shows 1, so the first ▲ gives 2 and the hundredth wraps back to 1, which is also
    // where the ▼ run below starts.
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
    // Four texts with two presses each make eight beeps.
    EXPECT_EQ(game.beeps, 8U);
}

TEST_F(FreshGame, RandomPickWritesAWholeNumberFromOneToAHundredWhateverTheBoxHeld) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Neither text is a usable problem number, so the pick can't depend on the old content,
        // and a pick that left the box alone would fail the next check.
        c().Text1 = (i % 2 == 0) ? "junk" : "1e300";
        Command9_Click(game);
        const std::optional<int> n = problemNumberOf(c().Text1);
        ASSERT_TRUE(n.has_value()) << c().Text1;
        // Comparing with the plain whole number rules out a fraction, a sign or blanks that
        // problemNumberOf would accept.
        EXPECT_EQ(c().Text1, std::to_string(*n));
        seen.insert(*n);
    }
    // With even draws, the chance that 2000 of them miss a given number is about 0.99 to the power
    // 2000, or two in a billion. The draws repeat from run to run, so the result does too.
    EXPECT_EQ(seen.size(), 100U);  // the whole range is reachable
}

TEST(RandomPick, EveryGameDrawsTheSameSequence) {
    Game first;
    Game second;
    // The draws are interleaved, so a generator shared between the games would hand them different
    // numbers and fail.
    for (int i = 0; i < 50; ++i) {
        Command9_Click(first);
        Command9_Click(second);
        EXPECT_EQ(first.controls.Text1, second.controls.Text1);
    }
}

TEST(RandomPick, NeverReachesOne) {
    RandomPick random;
    for (int i = 0; i < 100000; ++i) {
        // A value just below one can round up to 1.0F when it is narrowed to float, which is why
        // the upper bound is tested over many draws.
        const float r = random.next();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
    }
}

}  // namespace
}  // namespace ayatile::testing
