#pragma once

// The names that assistive technology reads out for controls whose look alone tells what they are: the
// cells with their place and content, the palette boxes with their season, the chips and block lines, and
// the controls whose caption does not say what they hold.

#include <array>
#include <optional>

#include <QString>

#include "palette/SeasonPalettes.h"
#include "play/Controls.h"

namespace ayatile::app {

enum class CellContent { NotYetSet, Blank, Given, Placed };

QString cellName(int cell, CellContent content);
QString chipName(int cell);

// The season whose nine colours the palette row holds, box for box.
std::optional<Season> seasonOf(const std::array<ColourBox, 10>& paletteRow);

// Boxes 0 to 8 by season and place; box 9 is the selected-colour window.
QString paletteBoxName(int box, std::optional<Season> season);

QString verticalLineName(int line);
QString horizontalLineName(int line);

}  // namespace ayatile::app
