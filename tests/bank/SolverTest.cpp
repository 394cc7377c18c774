#include "tools/Solver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "BankBoards.h"
#include "tests/support/RowNames.h"

namespace ayatile::tools {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;
using testing::Parse;

// The expected count is the smaller of the true count and the limit: the rectangle with two
// completions gives 1, 2 and 2 for limits 1, 2 and 5.
struct SolverCase {
    const char* name;
    Board puzzle;
    int limit;
    int expected;
};

class SolverCount : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverCount, CountsCompletionsUpToTheLimit) {
    const SolverCase& c = GetParam();
    EXPECT_EQ(CountSolutions(c.puzzle, c.limit), c.expected);
}

Board ClashInRow() {
    Board board = Parse(testing::Problem1Givens);
    board[2] = 7;  // row 0 already holds 7 at index 0
    return board;
}

// Row 0 holds 1 to 8 and column 0 holds 9 lower down: nothing fits the top-left cell, though no two givens
// clash.
Board DeadCell() {
    Board board{};
    for (int column = 1; column < 9; ++column) {
        board[column] = static_cast<std::uint8_t>(column);
    }
    board[std::size_t{5} * 9] = 9;
    return board;
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, SolverCount,
    ::testing::Values(SolverCase{"problem 1", Parse(testing::Problem1Givens), 2, 1},
                      SolverCase{"problem 85", Parse(testing::Problem85Givens), 2, 1},
                      SolverCase{"full answer", Parse(testing::Problem1Answer), 2, 1},
                      SolverCase{"swappable rectangle", testing::TwoSolutions(), 2, 2},
                      SolverCase{"swappable rectangle, limit 1", testing::TwoSolutions(), 1, 1},
                      SolverCase{"swappable rectangle, limit 5", testing::TwoSolutions(), 5, 2},
                      SolverCase{"empty board", Board{}, 2, 2},
                      // A puzzle that no chain of forced moves cracks: the search must branch.
                      SolverCase{"deep search",
                                 Parse("800000000003600000070090200050007000000045700"
                                       "000100030001000068008500010090000400"),
                                 2, 1},
                      SolverCase{"clashing givens", ClashInRow(), 2, 0},
                      SolverCase{"cell with no possible value", DeadCell(), 2, 0}),
    rowName<SolverCase>);

TEST(Solver, ReportsTheCompletionItFinds) {
    Board solution{};
    // With limit 2 a result of 1 means there is no second completion; limit 1 could not tell. The
    // check is fatal because the board is worth comparing only if one was found.
    ASSERT_EQ(CountSolutions(Parse(testing::Problem1Givens), 2, &solution), 1);
    EXPECT_EQ(solution, Parse(testing::Problem1Answer));
}

}  // namespace
}  // namespace ayatile::tools
