#include <cstddef>
#include <optional>

#include "play/Beep.h"
#include "play/Clock.h"
#include "play/Events.h"
#include "play/Messages.h"
#include "play/NumberText.h"

namespace ayatile {

namespace {

// Colour value v (1 to 9) shows the colour that palette box v - 1 holds now.
Colour paletteColourOf(const Game& game, std::int16_t value) {
    return game.controls.Picture2[static_cast<std::size_t>(value - 1)].backColour;
}

void paintBoard(Game& game, const Record& givens, const Record& answers) {
    Controls& c = game.controls;
    for (ColourBox& line : c.Picture6) {
        line.backColour = BlockLineColour;
    }
    for (ColourBox& line : c.Picture5) {
        line.backColour = BlockLineColour;
    }
    for (ColourBox& chip : c.Picture3) {
        chip.visible = false;
    }
    for (std::size_t k = 0; k < CellCount; ++k) {
        c.Picture3[k].backColour = paletteColourOf(game, answers[k]);
    }
    for (std::size_t k = 0; k < CellCount; ++k) {
        c.Picture1[k].backColour = givens[k] == 0 ? BlankColour : paletteColourOf(game, givens[k]);
        game.Given[k] = givens[k] != 0;
    }
}

}  // namespace

void Command1_Click(Game& game) {
    // The number is checked before anything changes, so a mistyped number never throws away the game in
    // progress.
    const std::optional<int> problem = problemNumberOf(game.controls.Text1);
    if (!problem) {
        beep(game);
        game.controls.Label3 = messages::BadProblemNumber;
        return;
    }

    FillProblemBank(game.Bank);
    game.MissCount = 0;
    game.controls.Text2 = countText(game.MissCount);
    game.controls.Label3 = messages::MissesAllowed;
    startClock(game);
    refreshTimeText(game);
    game.controls.Text3 = game.TimeText;

    // FillProblemBank fills every number the reader accepts, 1 to 100, as the bank's tests check.
    const auto n = static_cast<std::size_t>(*problem);
    paintBoard(game, game.Bank.GivenTable[n].value(),  // NOLINT(bugprone-unchecked-optional-access)
               game.Bank.AnswerTable[n].value());      // NOLINT(bugprone-unchecked-optional-access)
}

}  // namespace ayatile
