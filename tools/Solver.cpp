/*
 * Counts grid completions by filling forced cells and then guessing. CountSolutions loads the
 * givens through Assign, and Run alternates Propagate with a guess on an open cell with few
 * candidates. Each guess works on its own copy of the state, while the found count lives in Search
 * and is shared by the whole recursion, so every level stops once the limit is reached.
 */
#include "tools/Solver.h"

namespace ayatile::tools {
namespace {

// Candidates per cell with placed values propagated to their peers. The search copies the whole state at
// each branch; it is small enough that copying beats undoing.
struct SearchState {
    // A filled cell has an empty set here, so the unit scans in Propagate see candidates of open
    // cells only.
    std::array<ValueSet, CellCount> candidates;
    Board cells;
    int empty = 0;
};

struct Search {
    int limit;
    int found = 0;
    Board* solution;

    // Places value at cell and strikes it from the peers. False when a peer is left with no candidate.
    static bool Assign(SearchState& s, int cell, int value) {
        const ValueSet bit = BitOf(value);
        s.cells[cell] = static_cast<std::uint8_t>(value);
        s.candidates[cell] = 0;
        --s.empty;
        for (const auto peer : Cells.peers[cell]) {
            if (s.cells[peer] == 0 && (s.candidates[peer] & bit) != 0) {
                s.candidates[peer] &= static_cast<ValueSet>(~bit);
                if (s.candidates[peer] == 0) {
                    return false;
                }
            }
        }
        return true;
    }

    // Forced moves until none is left: cells with one candidate, and values with one place in a unit.
    static bool Propagate(SearchState& s) {
        bool changed = true;
        while (changed && s.empty > 0) {
            changed = false;
            for (int cell = 0; cell < CellCount; ++cell) {
                if (s.cells[cell] == 0 && SizeOf(s.candidates[cell]) == 1) {
                    if (!Assign(s, cell, ValueOf(s.candidates[cell]))) {
                        return false;
                    }
                    changed = true;
                }
            }
            for (const auto& unit : Cells.unitCells) {
                ValueSet once = 0;
                ValueSet twice = 0;
                // Filled cells hold no candidates, so their values are gathered separately for the
                // completeness test below.
                ValueSet placed = 0;
                for (const auto cell : unit) {
                    const ValueSet c = s.candidates[cell];
                    // Must run before once is updated, or each value would count as seen twice.
                    // Cells {1,2} and {2,3} give once {1,2,3} and twice {2}, leaving 1 and 3 as
                    // singles.
                    twice |= once & c;
                    once |= c;
                    if (s.cells[cell] != 0) {
                        placed |= BitOf(s.cells[cell]);
                    }
                }
                if ((once | placed) != AllValues) {
                    return false;  // some value has nowhere to go in this unit
                }
                ValueSet singles = once & static_cast<ValueSet>(~twice);
                while (singles != 0) {
                    // Isolates the lowest set bit, which the next line clears: 0110 gives 0010 and
                    // leaves 0100.
                    const ValueSet bit = singles & static_cast<ValueSet>(-singles);
                    singles &= static_cast<ValueSet>(singles - 1);
                    // If two singles share one cell, the first empties its set and the second
                    // matches nothing; the next pass then finds that value missing and fails.
                    for (const auto cell : unit) {
                        if ((s.candidates[cell] & bit) != 0) {
                            if (!Assign(s, cell, ValueOf(bit))) {
                                return false;
                            }
                            changed = true;
                            break;
                        }
                    }
                }
            }
        }
        return true;
    }

    void Run(SearchState& s) {
        if (!Propagate(s)) {
            return;
        }
        if (s.empty == 0) {
            if (found++ == 0 && solution != nullptr) {
                *solution = s.cells;
            }
            return;
        }
        int best = -1;
        // Above the largest possible count of 9, so the first open cell is always taken.
        int bestSize = 10;
        for (int cell = 0; cell < CellCount; ++cell) {
            if (s.cells[cell] == 0) {
                const int size = SizeOf(s.candidates[cell]);
                if (size < bestSize) {
                    best = cell;
                    bestSize = size;
                    // Propagate leaves no open cell with fewer than two candidates, so no later
                    // cell can beat this one.
                    if (size == 2) {
                        break;
                    }
                }
            }
        }
        ValueSet options = s.candidates[best];
        while (options != 0 && found < limit) {
            const ValueSet bit = options & static_cast<ValueSet>(-options);
            options &= static_cast<ValueSet>(options - 1);
            SearchState next = s;
            if (Assign(next, best, ValueOf(bit))) {
                Run(next);
            }
        }
    }
};

}  // namespace

int CountSolutions(const Board& puzzle, int limit, Board* solution) {
    SearchState s;
    s.candidates.fill(AllValues);
    s.cells.fill(0);
    s.empty = CellCount;
    for (int cell = 0; cell < CellCount; ++cell) {
        const int value = puzzle[cell];
        if (value == 0) {
            continue;
        }
        // The range test comes first so that BitOf gets only 1 to 9. With two 5s in a row, the
        // first strikes 5 from the second cell, whose own test then fails.
        if (value > 9 || (s.candidates[cell] & BitOf(value)) == 0 || !Search::Assign(s, cell, value)) {
            return 0;
        }
    }
    Search search{limit, 0, solution};
    search.Run(s);
    return search.found;
}

}  // namespace ayatile::tools
