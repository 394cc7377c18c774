#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "palette/SeasonPalettes.h"
#include "play/Game.h"

// Facts about the board and the palette row that the window reads out to the player (and to assistive
// technology) but that only the rules know how to tell.
namespace ayatile {

inline constexpr int BoardSide = 9;
inline constexpr int BlockSide = 3;
static_assert(BoardSide * BoardSide == CellCount);

// Cell k lies in row k / 9 and column k % 9, both from 0, counted from the top-left cell.
constexpr int cellRow(int cell) {
    return cell / BoardSide;
}
constexpr int cellColumn(int cell) {
    return cell % BoardSide;
}

// Until the first problem is set every cell still shows the default box colour; afterwards each one shows
// either BlankColour or a palette colour.
bool boardIsSet(const Game& game);

enum class CellContent { NotYetSet, Blank, Given, Placed };

CellContent cellContent(const Game& game, int cell);

// The season whose nine colours palette boxes 0 to 8 hold now, box for box; none when the row matches no
// season (the selected-colour window plays no part).
std::optional<Season> seasonShown(const Controls& controls);

// The vertical block lines Picture5 from left to right: Picture5(1) is the leftmost, Picture5(0) the one
// between the first and second block columns.
inline constexpr std::array<int, 4> VerticalLinesFromLeft{1, 0, 2, 3};

// Where vertical line `line` stands, 1 to 4 from the left.
constexpr int verticalLinePlace(int line) {
    for (std::size_t place = 0; place < VerticalLinesFromLeft.size(); ++place) {
        if (VerticalLinesFromLeft[place] == line) {
            return static_cast<int>(place) + 1;
        }
    }
    return 0;
}
static_assert(verticalLinePlace(1) == 1 && verticalLinePlace(0) == 2 && verticalLinePlace(3) == 4);

}  // namespace ayatile
