#include "tools/Grader.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "BankBoards.h"

namespace ayatile::tools {
namespace {

using testing::Parse;

// No block placement is open at the start; row placements finish it, column placements do not.
const Board RowsNeeded = Parse(R"(
    7 . . 4 . . . . .
    6 9 . . 3 7 5 . .
    4 3 . 6 8 . 9 . .
    5 4 3 . 7 8 . . 9
    . 8 7 . 6 . 4 5 3
    9 . . 5 4 3 7 8 .
    . . . 3 9 . 1 7 4
    3 . . 7 . 6 8 9 5
    . . 9 . . 4 . 3 .)");

// Placements in blocks, rows and columns stall; cells that see eight colours finish it.
const Board SingleColourNeeded = Parse(R"(
    . 5 . 4 2 . 3 6 1
    6 9 2 1 3 7 5 4 8
    4 3 1 . 8 5 9 . 7
    5 4 . 2 7 . 6 . .
    2 . 7 . . . 4 . 3
    9 1 6 . 4 . 7 . 2
    8 6 5 3 9 2 . 7 4
    3 2 . 7 1 . . . .
    1 7 . . . . 2 . .)");

Board OneBlank() {
    Board board = Parse(testing::Problem1Answer);
    board[40] = 0;
    return board;
}

struct GradeCase {
    const char* name;
    Board puzzle;
    Level expected;
};

TEST(Grader, LevelIsTheFirstRuleSetThatCompletesThePuzzle) {
    const GradeCase cases[] = {
        {"problem 1", Parse(testing::Problem1Givens), Level::Block},
        {"problem 85", Parse(testing::Problem85Givens), Level::Elimination},
        {"a single empty cell", OneBlank(), Level::Block},
        {"row placements needed", RowsNeeded, Level::RowColumn},
        // Turning rows into columns keeps blocks as blocks: now column placements are needed.
        {"column placements needed", Transformed(RowsNeeded, Symmetry::MainDiagonal), Level::RowColumn},
        {"single-colour cells needed", SingleColourNeeded, Level::SingleColour},
        {"two completions", testing::TwoSolutions(), Level::None},
        {"needs guessing",
         Parse("800000000003600000070090200050007000000045700000100030001000068008500010090000400"),
         Level::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grade(c.puzzle), c.expected) << c.name;
    }
}

TEST(Grader, RowAndColumnPlacementsAreSeparateRules) {
    const RuleSet blocksAndRows = BlockPlacement | RowPlacement;
    const RuleSet blocksAndColumns = BlockPlacement | ColumnPlacement;
    EXPECT_TRUE(Completes(RowsNeeded, blocksAndRows));
    EXPECT_FALSE(Completes(RowsNeeded, blocksAndColumns));
    const Board columnsNeeded = Transformed(RowsNeeded, Symmetry::MainDiagonal);
    EXPECT_TRUE(Completes(columnsNeeded, blocksAndColumns));
    EXPECT_FALSE(Completes(columnsNeeded, blocksAndRows));
}

TEST(Grader, AUnitWithOneEmptyCellFillsItByItsOwnPlacementRule) {
    for (const RuleSet rules : {BlockPlacement, RowPlacement, ColumnPlacement, SingleColourCell}) {
        EXPECT_TRUE(Completes(OneBlank(), rules)) << rules;
    }
}

TEST(Grader, ProblemEightyFiveYieldsToLockedCandidates) {
    const Board puzzle = Parse(testing::Problem85Givens);
    EXPECT_FALSE(Completes(puzzle, RulesOf(Level::SingleColour)));
    EXPECT_TRUE(Completes(puzzle, RulesOf(Level::SingleColour) | Pointing | Claiming));
}

TEST(Grader, ClashingGivensNeverComplete) {
    Board puzzle = OneBlank();
    puzzle[41] = puzzle[39];  // the same colour twice in row 4
    EXPECT_FALSE(Completes(puzzle, RulesOf(Level::Elimination)));
    EXPECT_EQ(Grade(puzzle), Level::None);
}

// The elimination rules on positions built by hand: every cell empty and open to every value except where
// a case narrows it.
class Elimination : public ::testing::Test {
  protected:
    Elimination() {
        p.candidates.fill(AllValues);
        p.empty = CellCount;
    }
    static int Cell(int row, int column) { return row * 9 + column; }
    void Strike(int value, std::initializer_list<int> cells) {
        for (const int cell : cells) {
            p.candidates[cell] &= static_cast<ValueSet>(~BitOf(value));
        }
    }
    bool Has(int cell, int value) const { return (p.candidates[cell] & BitOf(value)) != 0; }

    Position p;
};

TEST_F(Elimination, PointingClearsTheRestOfTheLine) {
    // In block 0, 5 can only lie in row 0 and 6 only in column 2.
    Strike(5, {Cell(1, 0), Cell(1, 1), Cell(1, 2), Cell(2, 0), Cell(2, 1), Cell(2, 2)});
    Strike(6, {Cell(0, 0), Cell(0, 1), Cell(1, 0), Cell(1, 1), Cell(2, 0), Cell(2, 1)});
    EXPECT_EQ(ApplyPointing(p), 6 + 6);
    for (int column = 3; column < 9; ++column) {
        EXPECT_FALSE(Has(Cell(0, column), 5)) << column;
        EXPECT_TRUE(Has(Cell(1, column), 5)) << column;
    }
    for (int row = 3; row < 9; ++row) {
        EXPECT_FALSE(Has(Cell(row, 2), 6)) << row;
        EXPECT_TRUE(Has(Cell(row, 1), 6)) << row;
    }
    EXPECT_TRUE(Has(Cell(0, 0), 5));
    EXPECT_TRUE(Has(Cell(2, 2), 6));
}

TEST_F(Elimination, ClaimingClearsTheRestOfTheBlock) {
    // In row 4, 3 can only lie in block 5 (columns 6 to 8).
    Strike(3, {Cell(4, 0), Cell(4, 1), Cell(4, 2), Cell(4, 3), Cell(4, 4), Cell(4, 5)});
    EXPECT_EQ(ApplyClaiming(p), 6);
    for (const int cell : {Cell(3, 6), Cell(3, 7), Cell(3, 8), Cell(5, 6), Cell(5, 7), Cell(5, 8)}) {
        EXPECT_FALSE(Has(cell, 3)) << cell;
    }
    EXPECT_TRUE(Has(Cell(4, 7), 3));
    EXPECT_TRUE(Has(Cell(3, 0), 3));
    EXPECT_EQ(ApplyPointing(p), 0) << "3 in block 5 now lies in row 4 only, and row 4 has it nowhere else";
}

TEST_F(Elimination, NakedPairAndTripleClearTheirValuesFromTheUnit) {
    // Row 4: two cells in different blocks hold only {2, 7}.
    p.candidates[Cell(4, 0)] = BitOf(2) | BitOf(7);
    p.candidates[Cell(4, 5)] = BitOf(2) | BitOf(7);
    // Column 8: three cells hold {1, 2}, {2, 3} and {1, 3}; no two of them make a pair.
    p.candidates[Cell(0, 8)] = BitOf(1) | BitOf(2);
    p.candidates[Cell(3, 8)] = BitOf(2) | BitOf(3);
    p.candidates[Cell(6, 8)] = BitOf(1) | BitOf(3);

    EXPECT_EQ(ApplyNakedSubsets(p, 2), 7 * 2);
    EXPECT_FALSE(Has(Cell(4, 3), 2));
    EXPECT_FALSE(Has(Cell(4, 8), 7));
    EXPECT_TRUE(Has(Cell(3, 0), 2)) << "the pair's cells share no block";
    EXPECT_TRUE(Has(Cell(8, 8), 1)) << "a triple is not a pair";

    EXPECT_GT(ApplyNakedSubsets(p, 3), 0);
    for (const int row : {1, 2, 4, 5, 7, 8}) {
        for (const int value : {1, 2, 3}) {
            EXPECT_FALSE(Has(Cell(row, 8), value)) << row << " " << value;
        }
    }
    EXPECT_EQ(p.candidates[Cell(3, 8)], BitOf(2) | BitOf(3));
}

TEST_F(Elimination, HiddenPairAndTripleClearTheOtherValuesFromTheirCells) {
    // Block 8: 4 and 9 can only lie in two of its cells.
    const int a = Cell(6, 6);
    const int b = Cell(8, 8);
    for (const int cell :
         {Cell(6, 7), Cell(6, 8), Cell(7, 6), Cell(7, 7), Cell(7, 8), Cell(8, 6), Cell(8, 7)}) {
        Strike(4, {cell});
        Strike(9, {cell});
    }
    // Row 1: 1, 2 and 3 can only lie in three of its cells.
    for (const int column : {0, 1, 3, 5, 7, 8}) {
        Strike(1, {Cell(1, column)});
        Strike(2, {Cell(1, column)});
        Strike(3, {Cell(1, column)});
    }

    EXPECT_EQ(ApplyHiddenSubsets(p, 2), 7 * 2);
    EXPECT_EQ(p.candidates[a], BitOf(4) | BitOf(9));
    EXPECT_EQ(p.candidates[b], BitOf(4) | BitOf(9));
    EXPECT_EQ(p.candidates[Cell(1, 2)], AllValues) << "a hidden triple is not a pair";

    EXPECT_EQ(ApplyHiddenSubsets(p, 3), 3 * 6);
    for (const int column : {2, 4, 6}) {
        EXPECT_EQ(p.candidates[Cell(1, column)], BitOf(1) | BitOf(2) | BitOf(3)) << column;
    }
}

}  // namespace
}  // namespace ayatile::tools
