/*
 * Builds the start-up controls, painting spring over the default box colours.
 */
#include "play/Controls.h"

#include "palette/SeasonPalettes.h"

namespace ayatile {

Controls initialControls() {
    Controls controls;
    const Palette& spring = paletteOf(Season::Spring);
    for (std::size_t k = 0; k < spring.size(); ++k) {
        controls.Picture2[k].backColour = spring[k];
    }
    // The loop ends at box 8, leaving box 9.
    controls.Picture2[SelectedColourWindow].backColour = spring[8];
    return controls;
}

}  // namespace ayatile
