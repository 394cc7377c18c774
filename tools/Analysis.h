#pragma once

#include <cstdint>
#include <optional>

#include "tools/Board.h"

namespace ayatile::tools {

// How unevenly a problem spreads its givens: bit i of each mask is block (row, column) i without a given,
// bit v - 1 of missingColours a colour with no given cell.
struct Features {
    std::uint16_t emptyBlocks = 0;
    std::uint16_t emptyRows = 0;
    std::uint16_t emptyColumns = 0;
    std::uint16_t missingColours = 0;

    bool operator==(const Features&) const = default;
};

Features FeaturesOf(const Board& givens);

// The first rotation or reflection (other than the identity) that maps the pattern of given cells onto
// itself, if any.
std::optional<Symmetry> PatternSymmetry(const Board& givens);

// One representative of all boards that differ from `board` only by a relabelling of the colours combined
// with a rotation or reflection: two boards are the same puzzle in disguise exactly when these agree.
Board CanonicalForm(const Board& board);

}  // namespace ayatile::tools
