#include <cstddef>
#include <utility>

#include "play/Beep.h"
#include "play/BoardFacts.h"
#include "play/Clock.h"
#include "play/Events.h"
#include "play/Messages.h"
#include "play/NumberText.h"

namespace ayatile {

namespace {

void judge(Game& game, std::size_t cell) {
    Controls& c = game.controls;
    const Colour answer = c.Picture3[cell].backColour;
    const Colour selected = c.Picture2[SelectedColourWindow].backColour;
    const Colour shown = c.Picture1[cell].backColour;
    if (answer == selected && shown == BlankColour) {
        // The cell takes the colour of the box pressed last, as that box holds it now.
        c.Picture1[cell].backColour =
            c.Picture2[static_cast<std::size_t>(game.SelectedPaletteIndex)].backColour;
        return;
    }
    beep(game);
    ++game.MissCount;
    c.Text2 = countText(game.MissCount);
    if (game.MissCount >= MissLimit) {
        c.Label3 = messages::TooManyMisses;
        stopClock(game);
        c.Text3.clear();
    }
}

void announceIfComplete(Game& game) {
    Controls& c = game.controls;
    game.BlankCount = 0;
    for (const ColourBox& cell : c.Picture1) {
        if (cell.backColour == BlankColour) {
            ++game.BlankCount;
        }
    }
    if (game.BlankCount != 0) {
        return;
    }
    refreshTimeText(game);
    c.Label3 = std::string(messages::SolvedBefore) + game.TimeText + std::string(messages::SolvedAfter);
    stopClock(game);
    c.Text3.clear();
    beep(game);
}

bool isPaletteBox(int index) {
    return index >= 0 && std::cmp_less_equal(index, SelectedColourWindow);
}

}  // namespace

void Picture2_MouseDown(Game& game, int index) {
    if (isPaletteBox(index)) {
        game.SelectedPaletteIndex = static_cast<std::int16_t>(index);
    }
}

void Picture2_Click(Game& game, int /*index: the box pressed at MouseDown decides*/) {
    Controls& c = game.controls;
    c.Picture2[SelectedColourWindow].backColour =
        c.Picture2[static_cast<std::size_t>(game.SelectedPaletteIndex)].backColour;
}

void Picture1_Click(Game& game, int index) {
    if (index < 0 || index >= CellCount || !boardIsSet(game)) {
        return;
    }
    // Both boxes are written before the click is judged, whatever follows: after a loss this is what shows
    // the count of 10 and the frozen time again. Keep them first.
    game.controls.Text2 = countText(game.MissCount);
    game.controls.Text3 = game.TimeText;
    if (game.MissCount < MissLimit) {
        judge(game, static_cast<std::size_t>(index));
    }
    announceIfComplete(game);
}

}  // namespace ayatile
