/*
 * Recolours the palette boxes from a season's palette, leaving the board's cells and chips in the
 * colours already painted.
 */
#include <cstddef>

#include "play/Events.h"

namespace ayatile {

void LoadSeason(Game& game, Season season) {
    const Palette& palette = paletteOf(season);
    for (std::size_t k = 0; k < palette.size(); ++k) {
        game.controls.Picture2[k].backColour = palette[k];
    }
}

}  // namespace ayatile
