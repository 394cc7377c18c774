#include <gtest/gtest.h>

#include <cstddef>

#include "GameFixture.h"
#include "play/BoardFacts.h"
#include "play/Messages.h"

namespace ayatile::testing {
namespace {

TEST_F(FreshGame, StartsInSpringWithTheWindowInTheColourOfBoxEight) {
    for (std::size_t k = 0; k < PaletteSize; ++k) {
        EXPECT_EQ(c().Picture2[k].backColour, paletteOf(Season::Spring)[k]);
    }
    // Box 9 is the window, which lies beyond the nine season colours and has its own start-up
    // colour.
    EXPECT_EQ(c().Picture2[9].backColour, 0x00FFC0C0U);
}

TEST_F(FreshGame, EachSeasonButtonLoadsItsNineColoursAndNothingElse) {
    // The buttons as the window names them, stated apart from the season table.
    const struct {
        int button;
        Season season;
    } buttons[] = {{6, Season::Summer}, {7, Season::Autumn}, {8, Season::Winter}, {5, Season::Spring}};
    setProblem(1);
    pick(2);
    for (const auto& button : buttons) {
        Controls expected = c();
        for (std::size_t k = 0; k < PaletteSize; ++k) {
            expected.Picture2[k].backColour = paletteOf(button.season)[k];
        }
        clickButton(button.button);
        clickButton(button.button);
        EXPECT_EQ(c(), expected);
        EXPECT_EQ(game.SelectedPaletteIndex, 2);
    }
    // Spring last: boxes 0 to 8 are back to their start-up colours exactly.
    for (std::size_t k = 0; k < PaletteSize; ++k) {
        EXPECT_EQ(c().Picture2[k], initialControls().Picture2[k]);
    }
}

// Every season of the table, however many there are, has a button that loads its own colours.
TEST_F(FreshGame, EverySeasonOfTheTableIsLoadedByItsButton) {
    for (const SeasonFacts& season : Seasons) {
        clickButton(season.button);
        EXPECT_EQ(seasonShown(c()), season.season) << season.key;
    }
}

TEST(SeasonPalettes, HoldNineDistinctColoursNoneOfThemBlank) {
    for (const Palette& palette : SeasonPalettes) {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            EXPECT_NE(palette[i], BlankColour);
            EXPECT_EQ(palette[i] & 0xFF000000U, 0U);
            // Starting at i + 1 compares each pair once and never a colour with itself. Two equal
            // colours would make two different answers look and match alike.
            for (std::size_t j = i + 1; j < palette.size(); ++j) {
                EXPECT_NE(palette[i], palette[j]);
            }
        }
    }
}

TEST_F(FreshGame, AnswerButtonTogglesEveryChipTogether) {
    Command2_Click(game);  // chips start shown, so the first press hides them
    for (const ColourBox& chip : c().Picture3) {
        EXPECT_FALSE(chip.visible);
    }
    // Setting a problem must leave the chips hidden; if it showed them, the next press would hide
    // them and the check below would fail.
    setProblem(1);
    Command2_Click(game);
    for (const ColourBox& chip : c().Picture3) {
        EXPECT_TRUE(chip.visible);
    }
    Command2_Click(game);
    for (const ColourBox& chip : c().Picture3) {
        EXPECT_FALSE(chip.visible);
    }
}

TEST_F(GameInPlay, RevealingTheAnswersLeavesThePlayAlone) {
    Timer1_Timer(game);
    const Game before = game;
    Command2_Click(game);
    // Two presses bring the chips back to where they started, so the whole window can be compared
    // with the copy.
    Command2_Click(game);
    EXPECT_EQ(c(), before.controls);
    EXPECT_EQ(game.beeps, 0U);
    EXPECT_EQ(game.ElapsedSeconds, 1);
}

TEST_F(FreshGame, HelpButtonTogglesThePanelAndSaysWhatTheNextPressDoes) {
    EXPECT_TRUE(c().Label10Visible);
    // The start-up caption has a wide space, U+3000, while the caption written by a toggle has an
    // ordinary one.
    EXPECT_EQ(c().Command10Caption, "遊び方\u3000閉じる");
    Command10_Click(game);
    EXPECT_FALSE(c().Label10Visible);
    EXPECT_EQ(c().Command10Caption, "遊び方");
    Command10_Click(game);
    EXPECT_TRUE(c().Label10Visible);
    EXPECT_EQ(c().Command10Caption, "遊び方 閉じる");
    setProblem(1);
    EXPECT_TRUE(c().Label10Visible);
    EXPECT_EQ(c().Command10Caption, "遊び方 閉じる");
}

}  // namespace
}  // namespace ayatile::testing
