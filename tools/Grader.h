#pragma once

#include <cstdint>
#include <string_view>

#include "tools/Board.h"

namespace ayatile::tools {

// The rules a player applies again and again until the board is full.
enum Rule : unsigned {
    BlockPlacement = 1u << 0,    // a value missing from a block fits only one of its empty cells
    RowPlacement = 1u << 1,      // a value missing from a row fits only one of its empty cells
    ColumnPlacement = 1u << 2,   // a value missing from a column fits only one of its empty cells
    SingleColourCell = 1u << 3,  // an empty cell that sees eight different values takes the ninth
    Pointing = 1u << 4,  // a value confined to one row (column) of a block leaves the rest of that line
    Claiming = 1u << 5,  // a value confined to one block within a line leaves the rest of that block
    NakedPair = 1u << 6,
    NakedTriple = 1u << 7,
    HiddenPair = 1u << 8,
    HiddenTriple = 1u << 9,
};
using RuleSet = unsigned;

inline constexpr RuleSet EliminationRules =
    Pointing | Claiming | NakedPair | NakedTriple | HiddenPair | HiddenTriple;

// A problem's level: the first of these rule sets that completes it.
enum class Level : std::uint8_t {
    None = 0,  // no rule set completes it: it needs guessing, or has no unique completion
    Block = 1,
    RowColumn = 2,
    SingleColour = 3,
    Elimination = 4,
};
inline constexpr int LevelCount = 4;

RuleSet RulesOf(Level level);
std::string_view NameOf(Level level);

// A position as a player sees it: the placed values and, for each empty cell, the values still possible.
// Until an elimination runs, a cell's possible values are exactly those that stand nowhere in its row, column
// or block, so the placement rules below judge on placed values; after eliminations they judge on what is
// left.
struct Position {
    Board cells{};
    std::array<ValueSet, CellCount> candidates{};
    int empty = 0;
    bool broken = false;  // a placement clashed: the givens contradict each other
};

Position PositionOf(const Board& puzzle);

// Each Apply function makes every deduction of its rule that the position offers at the time of the call and
// returns how many placements (or, for eliminations, removed candidates) it made.
int ApplyBlockPlacements(Position& position);
int ApplyRowPlacements(Position& position);
int ApplyColumnPlacements(Position& position);
int ApplySingleColourCells(Position& position);
int ApplyPointing(Position& position);
int ApplyClaiming(Position& position);
int ApplyNakedSubsets(Position& position, int size);
int ApplyHiddenSubsets(Position& position, int size);

// Applies the rules of `rules` until the board is full or nothing more follows. Placements come first; the
// eliminations only run when no placement is left.
void ApplyRules(Position& position, RuleSet rules);

bool Completes(const Board& puzzle, RuleSet rules);
Level Grade(const Board& puzzle);

}  // namespace ayatile::tools
