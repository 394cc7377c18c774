/*
 * Describes a board by the layout of its givens and colours: which units are left empty, whether
 * the pattern is symmetric, and a form shared by disguised copies. The last two run through the
 * symmetries of Board.h. No function keeps state or changes its argument.
 */
#include "tools/Analysis.h"

namespace ayatile::tools {

Features FeaturesOf(const Board& givens) {
    std::uint16_t blocks = 0;
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    ValueSet colours = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (givens[cell] != 0) {
            blocks |= static_cast<std::uint16_t>(1u << BlockOf(cell));
            rows |= static_cast<std::uint16_t>(1u << RowOf(cell));
            columns |= static_cast<std::uint16_t>(1u << ColumnOf(cell));
            colours |= BitOf(givens[cell]);
        }
    }
    // The masks so far mark what is occupied; the complement, cut to nine bits, marks what is
    // missing: blocks 0x1FE becomes 0x001, so block 0 is empty.
    return {static_cast<std::uint16_t>(AllValues & ~blocks), static_cast<std::uint16_t>(AllValues & ~rows),
            static_cast<std::uint16_t>(AllValues & ~columns),
            static_cast<std::uint16_t>(AllValues & ~colours)};
}

std::optional<Symmetry> PatternSymmetry(const Board& givens) {
    // Starts at 1, since the identity would match every pattern.
    for (int s = 1; s < SymmetryCount; ++s) {
        const auto symmetry = static_cast<Symmetry>(s);
        bool same = true;
        for (int cell = 0; cell < CellCount && same; ++cell) {
            same = (givens[cell] != 0) == (givens[SourceCell(symmetry, cell)] != 0);
        }
        if (same) {
            return symmetry;
        }
    }
    return std::nullopt;
}

Board CanonicalForm(const Board& board) {
    Board best{};
    // 10 exceeds every label, so the first candidate replaces it.
    best.fill(10);
    for (int s = 0; s < SymmetryCount; ++s) {
        const Board turned = Transformed(board, static_cast<Symmetry>(s));
        // Name the colours 1, 2, 3... in the order they first appear in cell order.
        std::array<std::uint8_t, 10> label{};
        // label[0] stays 0, so blanks remain blank: 5 3 0 5 becomes 1 2 0 1.
        std::uint8_t next = 1;
        Board relabelled{};
        for (int cell = 0; cell < CellCount; ++cell) {
            const int value = turned[cell];
            if (value != 0 && label[value] == 0) {
                label[value] = next++;
            }
            relabelled[cell] = label[value];
        }
        if (relabelled < best) {
            best = relabelled;
        }
    }
    return best;
}

}  // namespace ayatile::tools
