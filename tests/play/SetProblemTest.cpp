#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

#include "GameFixture.h"
#include "play/Messages.h"
#include "tests/support/RowNames.h"

namespace ayatile::testing {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;

// The test's own copy of the block-line colour, an independent check of the game's constant.
constexpr Colour BlockLineColour = 0x00FFC0C0;

// The board and chips that problem `n` shows through `palette`.
void expectBoardOf(const Game& game, int n, const Palette& palette) {
    // Both tables are indexed by the problem number itself, and the entries are dereferenced
    // unchecked, so `n` must name a filled entry.
    const Record& givens = *game.Bank.GivenTable[static_cast<std::size_t>(n)];
    const Record& answers = *game.Bank.AnswerTable[static_cast<std::size_t>(n)];
    for (std::size_t k = 0; k < CellCount; ++k) {
        // Values run from 1 while palette boxes run from 0, so value 9 reads box 8; a given of 0
        // is a blank cell and has no box.
        const Colour cell = givens[k] == 0 ? BlankColour : palette[static_cast<std::size_t>(givens[k] - 1)];
        EXPECT_EQ(game.controls.Picture1[k].backColour, cell) << "cell " << k;
        EXPECT_EQ(game.controls.Picture3[k].backColour, palette[static_cast<std::size_t>(answers[k] - 1)])
            << "chip " << k;
        // The answer colours are already on the chips but must stay hidden, or a new game would
        // show its solution.
        EXPECT_FALSE(game.controls.Picture3[k].visible) << "chip " << k;
    }
}

TEST_F(FreshGame, SetPaintsTheProblemThroughTheCurrentPaletteAndStartsTheGame) {
    setProblem(1);
    expectBoardOf(game, 1, paletteOf(Season::Spring));
    // Problem 1 begins 7 5 0 ...: value 7 shows spring box 6, value 5 box 4.
    EXPECT_EQ(c().Picture1[0].backColour, 0x00C0FFC0U);
    EXPECT_EQ(c().Picture1[1].backColour, 0x00FFFFC0U);
    EXPECT_EQ(c().Picture1[2].backColour, BlankColour);
    // Pointers let one loop walk both line arrays without copying them.
    for (const auto* lines : {&c().Picture5, &c().Picture6}) {
        for (const ColourBox& line : *lines) {
            EXPECT_EQ(line.backColour, BlockLineColour);
        }
    }
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Text2, "0");
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
    EXPECT_EQ(c().Text3, " 0: 0: 0");
    EXPECT_TRUE(c().Timer1.running());
    EXPECT_EQ(game.beeps, 0U);
}

TEST_F(FreshGame, SetAfterASeasonChangePaintsInTheNewSeasonAndALaterChangeLeavesTheBoard) {
    clickButton(8);
    setProblem(42);
    expectBoardOf(game, 42, paletteOf(Season::Winter));
    clickButton(6);
    expectBoardOf(game, 42, paletteOf(Season::Winter));
}

TEST_F(GameInPlay, SetAgainMidGameStartsAFreshGame) {
    placeRight(firstBlankCell());
    missTimes(3);
    Command2_Click(game);  // answers shown
    Timer1_Timer(game);
    pick(4);
    // Box 9 is the selected-colour window, which should come through the set untouched along with
    // the selected index.
    const Colour selected = c().Picture2[9].backColour;

    Command1_Click(game);

    expectBoardOf(game, 1, paletteOf(Season::Spring));
    EXPECT_EQ(c().Text2, "0");
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
    EXPECT_EQ(c().Text3, " 0: 0: 0");
    EXPECT_EQ(game.SelectedPaletteIndex, 4);
    EXPECT_EQ(c().Picture2[9].backColour, selected);
    EXPECT_EQ(c().Text1, "1");
}

TEST_F(GameInPlay, SetAfterTheGameEndedRestartsTheStoppedClock) {
    loseTheGame();
    Command1_Click(game);
    EXPECT_TRUE(c().Timer1.running());
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
    EXPECT_EQ(c().Text3, " 0: 0: 0");
}

// A tie goes to the even neighbour: 2.5 plays problem 2, where rounding halves up would give 3.
// The typed text is not rewritten.
TEST_F(FreshGame, SetTakesAFractionalNumberToTheNearestEvenProblem) {
    c().Text1 = "2.5";
    Command1_Click(game);
    expectBoardOf(game, 2, paletteOf(Season::Spring));
    EXPECT_EQ(c().Text1, "2.5");
}

struct BadNumber {
    const char* name;
    const char* text;
};

class SetWithABadNumber : public GameInPlay, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(SetWithABadNumber, KeepsTheGameInProgressAndSaysWhichNumbersAreValid) {
    placeRight(firstBlankCell());
    missTimes(2);
    Timer1_Timer(game);
    c().Text1 = GetParam().text;
    const Game before = game;

    Command1_Click(game);

    EXPECT_EQ(game.beeps, before.beeps + 1);
    EXPECT_EQ(c().Label3, messages::BadProblemNumber);
    Controls expected = before.controls;
    expected.Label3 = messages::BadProblemNumber;
    EXPECT_EQ(c(), expected);
    EXPECT_EQ(game.MissCount, before.MissCount);
    EXPECT_EQ(game.ElapsedSeconds, before.ElapsedSeconds);
}

// The rows cover text that is no number, whole numbers outside 1 to 100, 0.4 which rounds down to
// 0, and values too large for 16 bits. The last argument makes the test-name suffixes, which gtest
// requires to be unique and built from letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, SetWithABadNumber,
                         ::testing::Values(BadNumber{"empty", ""}, BadNumber{"letters", "abc"},
                                           BadNumber{"zero", "0"}, BadNumber{"above_100", "101"},
                                           BadNumber{"negative", "-3"}, BadNumber{"rounds_to_zero", "0.4"},
                                           BadNumber{"beyond_16_bits", "32768"},
                                           BadNumber{"exponent_beyond_16_bits", "1e10"},
                                           BadNumber{"full_width_101", "１０１"}),
                         rowName<BadNumber>);

TEST_F(FreshGame, BadNumberBeforeAnyGameLeavesTheStartUpBoard) {
    c().Text1 = "0";
    Command1_Click(game);
    EXPECT_EQ(c().Picture1[0].backColour, DefaultBoxColour);
    EXPECT_TRUE(c().Picture3[0].visible);
    // The clock rests at -1 until a set succeeds, and a refused set does not move it to 0.
    EXPECT_EQ(c().Text3, "-1:-1:-1");
    EXPECT_FALSE(c().Timer1.running());
    Picture1_Click(game, 0);  // still no game: the click does nothing
    EXPECT_EQ(c().Text2, "");
}

}  // namespace
}  // namespace ayatile::testing
