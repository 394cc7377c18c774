#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "GameFixture.h"
#include "play/Messages.h"

namespace ayatile::testing {
namespace {

const std::string Lost{messages::TooManyMisses};

std::string solvedAfter(const char* time) {
    return std::string(messages::SolvedBefore) + time + std::string(messages::SolvedAfter);
}

TEST_F(GameInPlay, RightColourOnABlankCellPaintsItSilently) {
    const std::size_t cell = firstBlankCell();
    placeRight(cell);
    EXPECT_EQ(c().Picture1[cell].backColour, c().Picture2[answers[cell] - 1].backColour);
    EXPECT_EQ(game.beeps, 0U);
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Text2, "0");
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
}

TEST_F(GameInPlay, MissesBeepCountAndLeaveTheCell) {
    const std::size_t blank = firstBlankCell();
    const std::size_t given = 0;
    pick(answers[given] - 1);
    Picture1_Click(game, static_cast<int>(given));  // right colour, but the cell is a given
    // The right box is answer - 1, so answer % 9 is the box after it: answer 4 gives box 4 instead
    // of 3, and answer 9 wraps to box 0 instead of 8. The box is wrong but in range for each
    // answer.
    pick(answers[blank] % 9);                       // a wrong colour on a blank cell
    Picture1_Click(game, static_cast<int>(blank));
    placeRight(blank);
    placeRight(blank);  // right colour on a cell already filled

    EXPECT_EQ(game.MissCount, 3);
    EXPECT_EQ(c().Text2, "3");
    EXPECT_EQ(game.beeps, 3U);
    EXPECT_EQ(c().Picture1[blank].backColour, c().Picture2[answers[blank] - 1].backColour);
    EXPECT_EQ(c().Picture1[given].backColour, c().Picture2[givens[given] - 1].backColour);
}

TEST_F(GameInPlay, TheTenthMissEndsTheGameAndLaterClicksAreIgnored) {
    // Three ticks give the clock a reading other than zero, so the frozen time checked below can
    // be told from a reset one.
    for (int i = 0; i < 3; ++i) {
        Timer1_Timer(game);
    }
    missTimes(9);
    EXPECT_EQ(c().Label3, messages::MissesAllowed);
    missTimes(1);
    EXPECT_EQ(c().Label3, Lost);
    EXPECT_EQ(c().Text2, "10");
    EXPECT_EQ(c().Text3, "");
    EXPECT_FALSE(c().Timer1.running());
    EXPECT_EQ(game.beeps, 10U);

    // Copied by value, since the reference from c() would follow the later click.
    const Controls board = c();
    placeRight(firstBlankCell());
    EXPECT_EQ(c().Text2, "10");
    EXPECT_EQ(c().Text3, " 0: 0: 3");  // the frozen reading of the loss
    EXPECT_EQ(c().Picture1, board.Picture1);
    EXPECT_EQ(c().Label3, Lost);
    EXPECT_EQ(game.beeps, 10U);
    EXPECT_EQ(game.MissCount, 10);
}

TEST_F(GameInPlay, FillingTheLastBlankCellAnnouncesTheTime) {
    // 205 seconds is 3 * 60 + 25, so minutes and seconds both show.
    for (int i = 0; i < 205; ++i) {
        Timer1_Timer(game);
    }
    for (std::size_t k = 0; k < CellCount; ++k) {
        if (givens[k] == 0) {
            // Checked before each placement, so an announcement made while blanks remain fails
            // here.
            EXPECT_EQ(c().Label3, messages::MissesAllowed);
            placeRight(k);
        }
    }
    EXPECT_EQ(c().Label3, solvedAfter(" 0: 3: 25"));
    EXPECT_EQ(game.BlankCount, 0);
    EXPECT_EQ(c().Text3, "");
    EXPECT_FALSE(c().Timer1.running());
    EXPECT_EQ(game.beeps, 1U);
    for (std::size_t k = 0; k < CellCount; ++k) {
        EXPECT_EQ(c().Picture1[k].backColour, c().Picture3[k].backColour) << "cell " << k;
    }
}

TEST_F(GameInPlay, ClicksAfterCompletionCountAMissAndRepeatTheAnnouncement) {
    for (std::size_t k = 0; k < CellCount; ++k) {
        if (givens[k] == 0) {
            placeRight(k);
        }
    }
    const std::string solved = c().Label3;
    ASSERT_EQ(solved, solvedAfter(" 0: 0: 0"));

    missTimes(9);
    // Completion beeped once, and each miss after it beeps twice, for the miss and for the
    // repeated announcement: 1 + 2 * 9 = 19.
    EXPECT_EQ(game.beeps, 1U + 2 * 9);
    EXPECT_EQ(c().Text2, "9");
    EXPECT_EQ(c().Label3, solved);

    missTimes(1);  // the tenth miss: the loss message is replaced at once by the completion
    EXPECT_EQ(c().Label3, solved);
    EXPECT_EQ(c().Text2, "10");
    EXPECT_EQ(game.beeps, 1U + 2 * 10);

    // The eleventh miss adds one beep, not two, taking the total from 21 to 22.
    missTimes(1);
    EXPECT_EQ(game.beeps, 1U + 2 * 10 + 1);
    EXPECT_EQ(c().Label3, solved);
    EXPECT_EQ(c().Text3, "");
}

TEST_F(FreshGame, ClickOnACellBeforeAnyProblemIsSetDoesNothing) {
    pick(3);
    // Taken after pick, which itself changes the window colour and the index.
    const Game before = game;
    for (int k = 0; k < CellCount; ++k) {
        Picture1_Click(game, k);
    }
    EXPECT_EQ(c(), before.controls);
    EXPECT_EQ(game.beeps, 0U);
    EXPECT_EQ(game.MissCount, 0);
}

TEST_F(GameInPlay, ClicksOutsideTheBoardOrPaletteAreIgnored) {
    const Game before = game;
    Picture1_Click(game, -1);
    Picture1_Click(game, 81);
    Picture2_MouseDown(game, 10);
    Picture2_MouseDown(game, -1);
    EXPECT_EQ(c(), before.controls);
    EXPECT_EQ(game.SelectedPaletteIndex, before.SelectedPaletteIndex);
}

TEST_F(GameInPlay, UntouchedSelectionMatchesBoxEightButPaintsBoxZero) {
    // Before any box is pressed the index is 0 while the window shows the colour of spring box 8.
    const std::size_t cell = blankCellWithAnswer(9);
    Picture1_Click(game, static_cast<int>(cell));
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Picture1[cell].backColour, c().Picture2[0].backColour);
}

TEST_F(GameInPlay, APressThatEndsElsewhereMovesTheIndexButNotTheWindow) {
    const std::size_t cell = firstBlankCell();
    pick(answers[cell] - 1);
    Picture2_MouseDown(game, 0);  // released outside the box: no Click
    EXPECT_EQ(c().Picture2[9].backColour, c().Picture2[answers[cell] - 1].backColour);
    // The match goes by the window, which still shows the right colour, while the paint comes from
    // box 0, where the index now points.
    Picture1_Click(game, static_cast<int>(cell));
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Picture1[cell].backColour, c().Picture2[0].backColour);
}

TEST_F(GameInPlay, PressingTheWindowItselfPaintsItsOwnColour) {
    const std::size_t cell = firstBlankCell();
    pick(answers[cell] - 1);
    const Colour chosen = c().Picture2[9].backColour;
    pick(9);
    EXPECT_EQ(game.SelectedPaletteIndex, 9);
    clickButton(6);  // the window keeps its colour through a season change
    Picture1_Click(game, static_cast<int>(cell));
    EXPECT_EQ(c().Picture1[cell].backColour, chosen);
}

TEST_F(GameInPlay, AfterASeasonChangeOnlySharedColoursMatchTheOldChips) {
    clickButton(7);  // autumn; the board keeps its spring chips
    const Palette& autumn = paletteOf(Season::Autumn);
    const std::size_t yellowCell = blankCellWithAnswer(3);  // spring box 2 yellow is autumn box 1
    const std::size_t otherCell = blankCellWithAnswer(1);
    pick(1);
    Picture1_Click(game, static_cast<int>(yellowCell));
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Picture1[yellowCell].backColour, autumn[1]);
    pick(0);
    Picture1_Click(game, static_cast<int>(otherCell));
    EXPECT_EQ(game.MissCount, 1);
    EXPECT_EQ(c().Picture1[otherCell].backColour, BlankColour);
}

TEST_F(GameInPlay, AnOldSelectionStillMatchesAndPaintsTheNewColourOfItsBox) {
    const std::size_t cell = blankCellWithAnswer(4);
    pick(3);
    clickButton(8);  // winter
    Picture1_Click(game, static_cast<int>(cell));
    EXPECT_EQ(game.MissCount, 0);
    EXPECT_EQ(c().Picture1[cell].backColour, paletteOf(Season::Winter)[3]);
}

}  // namespace
}  // namespace ayatile::testing
