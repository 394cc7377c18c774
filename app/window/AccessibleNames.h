#pragma once

// Every name that assistive technology reads out for a control whose look or caption alone does not tell
// what it is: the cells with their place and content, the palette boxes with their season, the chips and
// block lines, and the controls whose caption does not say what they hold. The facts behind the names come
// from the rules; this file only words them.

#include <optional>

#include <QString>

#include "app/window/LayoutTypes.h"
#include "palette/SeasonPalettes.h"
#include "play/BoardFacts.h"

namespace ayatile::app {

QString cellName(int cell, CellContent content);

// Boxes 0 to 8 by season and place; box 9 is the selected-colour window.
QString paletteBoxName(int box, std::optional<Season> season);

// The name a control keeps all game long; empty for one that goes by its caption or whose name follows
// the game (the cells and the palette boxes).
QString standingName(ControlId id);

}  // namespace ayatile::app
