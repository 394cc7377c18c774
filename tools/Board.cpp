/*
 * Converts boards between text, bank records and the array the tools work on, counts and checks
 * their cells, and turns or reflects them. BoardFromText and BoardFromRecord refuse values outside
 * 0 to 9, and TextOf relies on that range without checking it again. Transformed gets its cell
 * mapping from SourceCell.
 */
#include "tools/Board.h"

namespace ayatile::tools {

std::optional<Board> BoardFromText(std::string_view text) {
    if (text.size() != CellCount) {
        return std::nullopt;
    }
    Board board{};
    for (int cell = 0; cell < CellCount; ++cell) {
        const char c = text[cell];
        if (c == '.') {
            board[cell] = 0;
        } else if (c >= '0' && c <= '9') {
            board[cell] = static_cast<std::uint8_t>(c - '0');
        } else {
            return std::nullopt;
        }
    }
    return board;
}

std::string TextOf(const Board& board) {
    std::string text(CellCount, '0');
    for (int cell = 0; cell < CellCount; ++cell) {
        // A blank comes out as '0', even if it was read from a '.'.
        text[cell] = static_cast<char>('0' + board[cell]);
    }
    return text;
}

std::optional<Board> BoardFromRecord(const Record& record) {
    Board board{};
    for (int cell = 0; cell < CellCount; ++cell) {
        // Tested before the cast, which would wrap a -1 to 255.
        if (record[cell] < 0 || record[cell] > 9) {
            return std::nullopt;
        }
        board[cell] = static_cast<std::uint8_t>(record[cell]);
    }
    return board;
}

Record RecordOf(const Board& board) {
    Record record{};
    for (int cell = 0; cell < CellCount; ++cell) {
        record[cell] = board[cell];
    }
    return record;
}

int GivenCount(const Board& board) {
    int count = 0;
    for (const auto value : board) {
        count += value != 0 ? 1 : 0;
    }
    return count;
}

bool IsCompleteBoard(const Board& board) {
    // Nine cells can set all nine bits only if no value repeats: a row with two 5s sets at most
    // eight.
    for (const auto& unit : Cells.unitCells) {
        ValueSet seen = 0;
        for (const auto cell : unit) {
            const int value = board[cell];
            // BitOf(0) would shift by -1, so blanks must be turned away first.
            if (value < 1 || value > 9) {
                return false;
            }
            seen |= BitOf(value);
        }
        if (seen != AllValues) {
            return false;
        }
    }
    return true;
}

// Tells where a result cell is taken from, not where a source cell goes. Under a quarter turn cell
// 0 gives (8 - 0) * 9 + 0 = 72, so the bottom left corner ends up at the top left.
int SourceCell(Symmetry symmetry, int cell) {
    const int r = RowOf(cell);
    const int c = ColumnOf(cell);
    switch (symmetry) {
        case Symmetry::Identity:
            return cell;
        case Symmetry::QuarterTurn:  // clockwise: result (r, c) comes from (8 - c, r)
            return (8 - c) * 9 + r;
        case Symmetry::HalfTurn:
            return (8 - r) * 9 + (8 - c);
        case Symmetry::ThreeQuarterTurn:
            return c * 9 + (8 - r);
        case Symmetry::MiddleRow:
            return (8 - r) * 9 + c;
        case Symmetry::MiddleColumn:
            return r * 9 + (8 - c);
        case Symmetry::MainDiagonal:
            return c * 9 + r;
        case Symmetry::AntiDiagonal:
            return (8 - c) * 9 + (8 - r);
    }
    // Reached only for a value that is no enumerator; the cell then stays in place.
    return cell;
}

std::string_view NameOf(Symmetry symmetry) {
    switch (symmetry) {
        case Symmetry::Identity:
            return "identity";
        case Symmetry::QuarterTurn:
            return "quarter turn";
        case Symmetry::HalfTurn:
            return "half turn";
        case Symmetry::ThreeQuarterTurn:
            return "three-quarter turn";
        case Symmetry::MiddleRow:
            return "reflection in the middle row";
        case Symmetry::MiddleColumn:
            return "reflection in the middle column";
        case Symmetry::MainDiagonal:
            return "reflection in the main diagonal";
        case Symmetry::AntiDiagonal:
            return "reflection in the anti-diagonal";
    }
    return "";
}

Board Transformed(const Board& board, Symmetry symmetry) {
    // Filled apart from `board`, since writing in place would overwrite cells still to be read.
    Board result{};
    for (int cell = 0; cell < CellCount; ++cell) {
        result[cell] = board[SourceCell(symmetry, cell)];
    }
    return result;
}

}  // namespace ayatile::tools
