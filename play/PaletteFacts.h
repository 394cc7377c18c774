#pragma once

#include <optional>

#include "palette/Colour.h"
#include "play/Controls.h"

// Where a colour stands in the palette row the window shows now: what a player who cannot see the row is
// told of every colour on the board.
namespace ayatile {

// The palette box, 0 to 8, that holds exactly `colour` now; none when no box of the row holds it (a colour
// of an earlier season, or no colour of the game's at all).
std::optional<int> paletteBoxHolding(const Controls& controls, Colour colour);

// The palette box that holds the colour of the selected-colour window: the colour a placement is judged
// against, as the row shows it.
inline std::optional<int> chosenPaletteBox(const Controls& controls) {
    return paletteBoxHolding(controls, controls.Picture2[SelectedColourWindow].backColour);
}

}  // namespace ayatile
