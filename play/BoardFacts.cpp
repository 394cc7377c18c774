#include "play/BoardFacts.h"

namespace ayatile {

bool boardIsSet(const Game& game) {
    return game.controls.Picture1[0].backColour != DefaultBoxColour;
}

CellContent cellContent(const Game& game, int cell) {
    // A negative cell becomes a huge index here, so at() throws std::out_of_range for it too.
    const auto k = static_cast<std::size_t>(cell);
    const Colour colour = game.controls.Picture1.at(k).backColour;
    if (colour == DefaultBoxColour) {
        return CellContent::NotYetSet;
    }
    // Tested before Given, so a blank cell reads as Blank whatever its flag.
    if (colour == BlankColour) {
        return CellContent::Blank;
    }
    return game.Given.at(k) ? CellContent::Given : CellContent::Placed;
}

std::optional<Season> seasonShown(const Controls& controls) {
    for (const SeasonFacts& season : Seasons) {
        const Palette& palette = season.palette;
        bool same = true;
        for (std::size_t k = 0; k < PaletteSize && same; ++k) {
            same = controls.Picture2[k].backColour == palette[k];
        }
        if (same) {
            return season.season;
        }
    }
    return std::nullopt;
}

}  // namespace ayatile
