#include "play/Events.h"
#include "play/Messages.h"

namespace ayatile {

void Command2_Click(Game& game) {
    // All chips are always shown or hidden together, so the chip of cell 1 speaks for them all.
    const bool show = !game.controls.Picture3[1].visible;
    for (ColourBox& chip : game.controls.Picture3) {
        chip.visible = show;
    }
}

void Command10_Click(Game& game) {
    Controls& c = game.controls;
    c.Label10Visible = !c.Label10Visible;
    c.Command10Caption = c.Label10Visible ? messages::HelpClose : messages::HelpOpen;
}

}  // namespace ayatile
