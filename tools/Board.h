#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bank/ProblemBank.h"

namespace ayatile::tools {

// A board in cell order (index = row * 9 + column): 0 for an empty cell, 1 to 9 for a colour value.
using Board = std::array<std::uint8_t, CellCount>;

// A set of colour values: bit v - 1 stands for value v.
using ValueSet = std::uint16_t;
inline constexpr ValueSet AllValues = 0x1FF;

constexpr ValueSet BitOf(int value) {
    return static_cast<ValueSet>(1u << (value - 1));
}
constexpr int ValueOf(ValueSet single) {
    return std::countr_zero(static_cast<unsigned>(single)) + 1;
}
constexpr int SizeOf(ValueSet set) {
    return std::popcount(static_cast<unsigned>(set));
}

constexpr int RowOf(int cell) {
    return cell / 9;
}
constexpr int ColumnOf(int cell) {
    return cell % 9;
}
constexpr int BlockOf(int cell) {
    return cell / 27 * 3 + cell % 9 / 3;
}

// The 27 units: rows 0 to 8, then columns (9 to 17), then blocks (18 to 26), each listing its nine cells.
inline constexpr int UnitCount = 27;
inline constexpr int FirstColumnUnit = 9;
inline constexpr int FirstBlockUnit = 18;

struct Geometry {
    std::array<std::array<std::uint8_t, 9>, UnitCount> unitCells{};
    std::array<std::array<std::uint8_t, 20>, CellCount> peers{};
};

constexpr Geometry MakeGeometry() {
    Geometry g;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            g.unitCells[i][j] = static_cast<std::uint8_t>(i * 9 + j);
            g.unitCells[FirstColumnUnit + i][j] = static_cast<std::uint8_t>(j * 9 + i);
            g.unitCells[FirstBlockUnit + i][j] =
                static_cast<std::uint8_t>((i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3);
        }
    }
    for (int cell = 0; cell < CellCount; ++cell) {
        int n = 0;
        for (int other = 0; other < CellCount; ++other) {
            if (other != cell && (RowOf(other) == RowOf(cell) || ColumnOf(other) == ColumnOf(cell) ||
                                  BlockOf(other) == BlockOf(cell))) {
                g.peers[cell][n++] = static_cast<std::uint8_t>(other);
            }
        }
    }
    return g;
}

inline constexpr Geometry Cells = MakeGeometry();

// 81 digits, '0' (or '.') for an empty cell. Returns nothing for any other text.
std::optional<Board> BoardFromText(std::string_view text);
std::string TextOf(const Board& board);

std::optional<Board> BoardFromRecord(const Record& record);
Record RecordOf(const Board& board);

int GivenCount(const Board& board);

// True when every row, column and block holds each value from 1 to 9 exactly once.
bool IsCompleteBoard(const Board& board);

// The eight rotations and reflections of the board. Transform t maps each cell of the result to the cell
// of the source it is taken from; 0 is the identity.
enum class Symmetry : std::uint8_t {
    Identity,
    QuarterTurn,
    HalfTurn,
    ThreeQuarterTurn,
    MiddleRow,     // reflection in the horizontal middle line
    MiddleColumn,  // reflection in the vertical middle line
    MainDiagonal,
    AntiDiagonal,
};
inline constexpr int SymmetryCount = 8;
int SourceCell(Symmetry symmetry, int cell);
std::string_view NameOf(Symmetry symmetry);

Board Transformed(const Board& board, Symmetry symmetry);

}  // namespace ayatile::tools
