#pragma once

// How the window appears to assistive technology: the board as a table of 81 cells with their row and
// column, the answer chips as a group of pictures beside it that answer nothing, the palette row as a group
// of buttons with the chosen one checked, cells and palette boxes pressed by the standard press action, and
// the block lines, which are drawing only, out of the tree. A notification object beside them speaks what an
// event told the player, without moving the focus.

#include <QString>

namespace ayatile::app {

class Form1;

// Puts the window's own accessible objects in place of the toolkit's; once per process, before the first
// window is asked for its accessible object.
void installAccessibleControls();

// The name of the group of palette boxes follows the season they show.
void setPaletteGroupName(const Form1& form, const QString& name);

// Speaks `text` through the window's notification object, whatever has the focus.
void announce(const Form1& form, const QString& text);

}  // namespace ayatile::app
