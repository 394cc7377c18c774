#pragma once

// Every name that assistive technology reads out for a control whose look or caption alone does not tell
// what it is: the cells with their place, content and colour, the chips with the answer they show, the
// palette boxes with their colour, the block lines, and the controls whose caption does not say what they
// hold; and the words for what an event told the player. The facts behind the words come from the rules;
// this file only words them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "app/window/LayoutTypes.h"
#include "palette/Colour.h"
#include "palette/SeasonPalettes.h"
#include "play/BoardFacts.h"
#include "play/Controls.h"
#include "play/Outcome.h"

namespace ayatile::app {

QString qstringOf(std::string_view text);

// A colour as the player is told it: its number in the palette row shown now and its word ("3番 黄色"),
// its word alone when no box of the row holds it, nothing for the default box colour.
QString colourPhrase(const Controls& controls, Colour colour);

// "1行3列", "1行3列、空き", "1行3列、3番 黄色、問題の色", "1行3列、3番 黄色、置いた色".
QString cellName(int cell, CellContent content, const QString& colour);

// "1行3列の答え", and the answer's colour after it while the chip shows one.
QString chipName(int cell, const QString& colour);

// Boxes 0 to 8 by their colour; box 9, the selected-colour window, as 選択色 with its colour.
QString paletteBoxName(int box, const QString& colour);

// The group of palette boxes, by the season they hold.
QString paletteGroupName(std::optional<Season> season);

// What the screen reader says after an event: the miss and its count, then the status line; empty when
// the event told nothing.
QString outcomeText(const Outcome& outcome, std::int16_t missCount, const std::string& status);

// The name a control keeps all game long; empty for one that goes by its caption or whose name follows
// the game (the cells, the chips and the palette boxes).
QString standingName(ControlId id);

}  // namespace ayatile::app
