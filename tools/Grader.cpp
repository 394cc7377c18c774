/*
 * Solves a 9x9 board by human-style deduction and rates it by the weakest rule set that completes
 * it. PositionOf places the givens, and ApplyRules then repeats the chosen rules on that shared
 * Position until a round changes nothing. Placement rules go through Place, which also strikes the
 * value from the cell's peers, while eliminations go through Remove and only narrow candidates.
 * The counts they return are what keeps the loop going. Completes tests one rule set, and Grade
 * climbs through them on a single position.
 */
#include "tools/Grader.h"

namespace ayatile::tools {
namespace {

constexpr ValueSet LowestBit(ValueSet set) {
    // Keeps just the lowest set bit, so 0b0110 gives 0b0010, and an empty set gives 0.
    return set & static_cast<ValueSet>(-set);
}

// Expects a value from 1 to 9. On a clash it marks the position broken and leaves the cell and the
// empty count as they were.
bool Place(Position& p, int cell, int value) {
    const ValueSet bit = BitOf(value);
    // The rules in this file only pass values that are still candidates, so it is the givens that
    // can fail here: with two 5s in one row, the second finds its 5 already struck.
    if (p.cells[cell] != 0 || (p.candidates[cell] & bit) == 0) {
        p.broken = true;
        return false;
    }
    p.cells[cell] = static_cast<std::uint8_t>(value);
    // A filled cell holds no candidates, so the unit scans below pass over it without checking
    // whether it is filled.
    p.candidates[cell] = 0;
    --p.empty;
    // A peer may be left with no candidates. That is not marked broken, but such a cell can never
    // be filled, so the empty count never reaches zero.
    for (const auto peer : Cells.peers[cell]) {
        p.candidates[peer] &= static_cast<ValueSet>(~bit);
    }
    return true;
}

// Values that are possible in exactly one empty cell of the unit, each placed there.
int HiddenSinglesIn(Position& p, int unit) {
    ValueSet once = 0;
    ValueSet twice = 0;
    for (const auto cell : Cells.unitCells[unit]) {
        const ValueSet c = p.candidates[cell];
        // A value goes into twice when an earlier cell already had it, so this must run before
        // once is updated. Cells with {1,2}, {2,3} and {2} give once {1,2,3} and twice {2},
        // leaving 1 and 3 as singles.
        twice |= once & c;
        once |= c;
    }
    ValueSet singles = once & static_cast<ValueSet>(~twice);
    int placed = 0;
    while (singles != 0) {
        const ValueSet bit = LowestBit(singles);
        singles &= static_cast<ValueSet>(~bit);
        // The cell is looked up in the current candidates, since a placement made earlier in this
        // loop may have changed them. If 1 and 3 both fit only the same cell, placing 1 clears it,
        // and 3 is then found nowhere and skipped.
        for (const auto cell : Cells.unitCells[unit]) {
            if ((p.candidates[cell] & bit) != 0) {
                placed += Place(p, cell, ValueOf(bit)) ? 1 : 0;
                break;
            }
        }
    }
    return placed;
}

int HiddenSinglesInRange(Position& p, int firstUnit) {
    int placed = 0;
    for (int unit = firstUnit; unit < firstUnit + 9 && !p.broken; ++unit) {
        placed += HiddenSinglesIn(p, unit);
    }
    return placed;
}

int Remove(Position& p, int cell, ValueSet values) {
    // Counts only candidates that were really there. Counting values already gone would report
    // progress forever and keep ApplyRules from ending.
    const ValueSet hit = p.candidates[cell] & values;
    p.candidates[cell] &= static_cast<ValueSet>(~hit);
    return SizeOf(hit);
}

// Where each value may still go within a unit: bit i of where[v - 1] is the unit's i-th cell.
std::array<std::uint16_t, 9> PlacesIn(const Position& p, int unit) {
    std::array<std::uint16_t, 9> where{};
    for (int i = 0; i < 9; ++i) {
        ValueSet c = p.candidates[Cells.unitCells[unit][i]];
        while (c != 0) {
            const ValueSet bit = LowestBit(c);
            c &= static_cast<ValueSet>(~bit);
            where[ValueOf(bit) - 1] |= static_cast<std::uint16_t>(1u << i);
        }
    }
    return where;
}

// Strikes `value` from the cells of `target` that lie outside `source`.
int RemoveOutside(Position& p, int target, int source, int value) {
    int removed = 0;
    for (const auto cell : Cells.unitCells[target]) {
        // Units are numbered rows first, then columns, then blocks, so the range that source falls
        // in decides which coordinate to compare.
        const bool inSource = source < FirstColumnUnit  ? RowOf(cell) == source
                              : source < FirstBlockUnit ? ColumnOf(cell) == source - FirstColumnUnit
                                                        : BlockOf(cell) == source - FirstBlockUnit;
        if (!inSource) {
            removed += Remove(p, cell, BitOf(value));
        }
    }
    return removed;
}

// Calls visit(mask) for every mask of `size` bits drawn from the bits of `pool`.
template <typename Visit>
void ForEachSubset(std::uint16_t pool, int size, Visit visit) {
    // The size may be at most 3, as pick has three entries. A pool with too few bits gives no
    // visits.
    const int n = SizeOf(pool);
    if (n < size) {
        return;
    }
    std::array<std::uint16_t, 9> bits{};
    for (int i = 0; pool != 0; ++i) {
        bits[i] = LowestBit(pool);
        pool &= static_cast<std::uint16_t>(~bits[i]);
    }
    std::array<int, 3> pick{0, 1, 2};
    while (true) {
        std::uint16_t mask = 0;
        for (int k = 0; k < size; ++k) {
            mask |= bits[pick[k]];
        }
        visit(mask);
        // Finds the rightmost index that can still move up, then restarts those after it just
        // behind it. With 4 bits and size 2 the picks run 01, 02, 03, 12, 13, 23: at 03 the second
        // index is at its limit of 3, so the first becomes 1 and the second 2.
        int k = size - 1;
        while (k >= 0 && pick[k] == n - size + k) {
            --k;
        }
        if (k < 0) {
            return;
        }
        ++pick[k];
        for (int j = k + 1; j < size; ++j) {
            pick[j] = pick[j - 1] + 1;
        }
    }
}

}  // namespace

// Each level's set must contain the one before it, because Grade carries a position from one level
// on to the next.
RuleSet RulesOf(Level level) {
    switch (level) {
        case Level::None:
            return 0;
        case Level::Block:
            return BlockPlacement;
        case Level::RowColumn:
            return BlockPlacement | RowPlacement | ColumnPlacement;
        case Level::SingleColour:
            return BlockPlacement | RowPlacement | ColumnPlacement | SingleColourCell;
        case Level::Elimination:
            return BlockPlacement | RowPlacement | ColumnPlacement | SingleColourCell | EliminationRules;
    }
    return 0;
}

std::string_view NameOf(Level level) {
    switch (level) {
        case Level::None:
            return "none";
        case Level::Block:
            return "block";
        case Level::RowColumn:
            return "row/column";
        case Level::SingleColour:
            return "single-colour";
        case Level::Elimination:
            return "elimination";
    }
    return "";
}

Position PositionOf(const Board& puzzle) {
    Position p;
    p.candidates.fill(AllValues);
    p.empty = CellCount;
    for (int cell = 0; cell < CellCount; ++cell) {
        // A number above 9 has no candidate bit, so it is caught here before it reaches Place.
        if (puzzle[cell] > 9) {
            p.broken = true;
        } else if (puzzle[cell] != 0) {
            Place(p, cell, puzzle[cell]);
        }
    }
    return p;
}

int ApplyBlockPlacements(Position& p) {
    return HiddenSinglesInRange(p, FirstBlockUnit);
}
int ApplyRowPlacements(Position& p) {
    return HiddenSinglesInRange(p, 0);
}
int ApplyColumnPlacements(Position& p) {
    return HiddenSinglesInRange(p, FirstColumnUnit);
}

int ApplySingleColourCells(Position& p) {
    int placed = 0;
    // Each placement narrows later cells at once, so a chain can run on within one pass. A cell
    // already passed waits for the next call.
    for (int cell = 0; cell < CellCount && !p.broken; ++cell) {
        if (p.cells[cell] == 0 && SizeOf(p.candidates[cell]) == 1) {
            placed += Place(p, cell, ValueOf(p.candidates[cell])) ? 1 : 0;
        }
    }
    return placed;
}

int ApplyPointing(Position& p) {
    int removed = 0;
    for (int block = 0; block < 9; ++block) {
        const int unit = FirstBlockUnit + block;
        const auto where = PlacesIn(p, unit);
        for (int value = 1; value <= 9; ++value) {
            const std::uint16_t w = where[value - 1];
            // Without this check an empty mask would pass every line test below, and the value
            // would be struck from all three rows and columns through the block.
            if (w == 0) {
                continue;
            }
            // Unit cells 0-2, 3-5, 6-8 of a block are its three rows; 0,3,6 / 1,4,7 / 2,5,8 its columns.
            for (int line = 0; line < 3; ++line) {
                const std::uint16_t rowMask = static_cast<std::uint16_t>(0x7u << (3 * line));
                const std::uint16_t columnMask = static_cast<std::uint16_t>(0x49u << line);
                if ((w & ~rowMask) == 0) {
                    removed += RemoveOutside(p, block / 3 * 3 + line, unit, value);
                }
                if ((w & ~columnMask) == 0) {
                    removed += RemoveOutside(p, FirstColumnUnit + block % 3 * 3 + line, unit, value);
                }
            }
        }
    }
    return removed;
}

int ApplyClaiming(Position& p) {
    int removed = 0;
    for (int unit = 0; unit < FirstBlockUnit; ++unit) {
        const auto where = PlacesIn(p, unit);
        for (int value = 1; value <= 9; ++value) {
            const std::uint16_t w = where[value - 1];
            if (w == 0) {
                continue;
            }
            // A line's cells 0-2, 3-5, 6-8 lie in three different blocks.
            for (int third = 0; third < 3; ++third) {
                if ((w & ~(0x7u << (3 * third))) == 0) {
                    // The first cell of the third is enough to name the block that all three cells
                    // share.
                    const int cell = Cells.unitCells[unit][std::size_t{3} * static_cast<std::size_t>(third)];
                    removed += RemoveOutside(p, FirstBlockUnit + BlockOf(cell), unit, value);
                }
            }
        }
    }
    return removed;
}

// When as many cells as size share exactly that many values, those cells use them all up, so the
// values leave the rest of the unit. For size 3, {1,2}, {2,3} and {1,3} qualify although no cell
// holds all three.
int ApplyNakedSubsets(Position& p, int size) {
    int removed = 0;
    for (int unit = 0; unit < UnitCount; ++unit) {
        const auto& cells = Cells.unitCells[unit];
        std::uint16_t pool = 0;  // empty cells with 2 to `size` candidates
        for (int i = 0; i < 9; ++i) {
            const int n = SizeOf(p.candidates[cells[i]]);
            if (n >= 2 && n <= size) {
                pool |= static_cast<std::uint16_t>(1u << i);
            }
        }
        ForEachSubset(pool, size, [&](std::uint16_t subset) {
            ValueSet values = 0;
            for (int i = 0; i < 9; ++i) {
                if ((subset >> i) & 1u) {
                    values |= p.candidates[cells[i]];
                }
            }
            // The union is taken from current candidates, which an earlier subset may have
            // narrowed since the pool was built, so a pooled cell is judged again here.
            if (SizeOf(values) != size) {
                return;
            }
            for (int i = 0; i < 9; ++i) {
                if (((subset >> i) & 1u) == 0) {
                    removed += Remove(p, cells[i], values);
                }
            }
        });
    }
    return removed;
}

// The mirror image of the naked subsets: when as many values as size have exactly that many places
// between them, those cells can hold nothing else.
int ApplyHiddenSubsets(Position& p, int size) {
    int removed = 0;
    for (int unit = 0; unit < UnitCount; ++unit) {
        const auto& cells = Cells.unitCells[unit];
        // Not refreshed while subsets are visited. Outdated places can only hide a deduction, and
        // since something was removed, ApplyRules makes another round that can find it.
        const auto where = PlacesIn(p, unit);
        std::uint16_t pool = 0;  // values still to place here that have 2 to `size` places
        for (int v = 0; v < 9; ++v) {
            const int n = SizeOf(where[v]);
            if (n >= 2 && n <= size) {
                pool |= static_cast<std::uint16_t>(1u << v);
            }
        }
        ForEachSubset(pool, size, [&](std::uint16_t values) {
            std::uint16_t places = 0;
            for (int v = 0; v < 9; ++v) {
                if ((values >> v) & 1u) {
                    places |= where[v];
                }
            }
            if (SizeOf(places) != size) {
                return;
            }
            for (int i = 0; i < 9; ++i) {
                if ((places >> i) & 1u) {
                    // The mask of value indexes is used directly as a value set, which relies on
                    // value v + 1 owning bit v.
                    removed += Remove(p, cells[i], static_cast<ValueSet>(AllValues & ~values));
                }
            }
        });
    }
    return removed;
}

void ApplyRules(Position& p, RuleSet rules) {
    // This ends because every further round needs at least one placement or one removed candidate,
    // and both can run out.
    while (p.empty > 0 && !p.broken) {
        int progress = 0;
        if (rules & BlockPlacement) {
            progress += ApplyBlockPlacements(p);
        }
        if (rules & RowPlacement) {
            progress += ApplyRowPlacements(p);
        }
        if (rules & ColumnPlacement) {
            progress += ApplyColumnPlacements(p);
        }
        if (rules & SingleColourCell) {
            progress += ApplySingleColourCells(p);
        }
        // Once entered, all the chosen eliminations run in this round, and the next round tries
        // the cheaper placements again.
        if (progress == 0 && (rules & EliminationRules) != 0) {
            if (rules & Pointing) {
                progress += ApplyPointing(p);
            }
            if (rules & Claiming) {
                progress += ApplyClaiming(p);
            }
            if (rules & NakedPair) {
                progress += ApplyNakedSubsets(p, 2);
            }
            if (rules & HiddenPair) {
                progress += ApplyHiddenSubsets(p, 2);
            }
            if (rules & NakedTriple) {
                progress += ApplyNakedSubsets(p, 3);
            }
            if (rules & HiddenTriple) {
                progress += ApplyHiddenSubsets(p, 3);
            }
        }
        if (progress == 0) {
            return;
        }
    }
}

bool Completes(const Board& puzzle, RuleSet rules) {
    Position p = PositionOf(puzzle);
    ApplyRules(p, rules);
    // A full board without clashes completes under any rule set, even an empty one, as the loop is
    // never entered.
    return !p.broken && p.empty == 0;
}

Level Grade(const Board& puzzle) {
    // Each rule set contains the one before, and every rule only adds to what a position shows, so the
    // position where one set stops is a fair start for the next.
    Position p = PositionOf(puzzle);
    for (const Level level : {Level::Block, Level::RowColumn, Level::SingleColour, Level::Elimination}) {
        ApplyRules(p, RulesOf(level));
        if (p.broken) {
            return Level::None;
        }
        // Tested after the first rule set has run, so a board that is already full and consistent
        // grades as Block.
        if (p.empty == 0) {
            return level;
        }
    }
    return Level::None;
}

}  // namespace ayatile::tools
