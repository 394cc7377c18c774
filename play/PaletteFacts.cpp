#include "play/PaletteFacts.h"

#include <cstddef>

#include "palette/SeasonPalettes.h"

namespace ayatile {

std::optional<int> paletteBoxHolding(const Controls& controls, Colour colour) {
    if (colour == DefaultBoxColour) {
        return std::nullopt;
    }
    for (std::size_t box = 0; box < PaletteSize; ++box) {
        if (controls.Picture2[box].backColour == colour) {
            return static_cast<int>(box);
        }
    }
    return std::nullopt;
}

}  // namespace ayatile
