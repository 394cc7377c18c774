/*
 * Checks what FillProblemBank writes into a bank and what it leaves alone. A new bank has every
 * slot empty; filling sets slots 1 to ProblemCount, so a problem's number is its index, and slot 0
 * stays empty. Two problems are compared cell by cell with copies typed here as rows, which ties
 * the flat record index to rows and columns. The last test fills banks that already hold something
 * and expects the same content as a first fill.
 */
#include "bank/ProblemBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "BankBoards.h"

namespace ayatile {
namespace {

using Rows = std::array<std::array<std::int16_t, 9>, 9>;

// A problem as rows and columns. It is kept in this shape so that the comparison with the bank's
// flat records also tests the order of the cells.
struct PrintedProblem {
    int number;
    Rows givens;
    Rows answer;
};

// The two problems whose records are fixed, typed row by row apart from the bank's content file.
const PrintedProblem Problem1 = {1,
                                 {{{7, 5, 0, 0, 0, 0, 0, 6, 0},
                                   {6, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 8, 0, 9, 2, 0},
                                   {0, 0, 0, 0, 0, 8, 0, 0, 0},
                                   {2, 0, 0, 0, 6, 0, 4, 0, 3},
                                   {0, 0, 0, 0, 0, 3, 7, 0, 2},
                                   {0, 6, 0, 0, 9, 0, 0, 0, 4},
                                   {3, 0, 0, 7, 1, 0, 0, 0, 5},
                                   {0, 7, 9, 0, 0, 0, 0, 0, 0}}},
                                 {{{7, 5, 8, 4, 2, 9, 3, 6, 1},
                                   {6, 9, 2, 1, 3, 7, 5, 4, 8},
                                   {4, 3, 1, 6, 8, 5, 9, 2, 7},
                                   {5, 4, 3, 2, 7, 8, 6, 1, 9},
                                   {2, 8, 7, 9, 6, 1, 4, 5, 3},
                                   {9, 1, 6, 5, 4, 3, 7, 8, 2},
                                   {8, 6, 5, 3, 9, 2, 1, 7, 4},
                                   {3, 2, 4, 7, 1, 6, 8, 9, 5},
                                   {1, 7, 9, 8, 5, 4, 2, 3, 6}}}};

const PrintedProblem Problem85 = {85,
                                  {{{0, 7, 0, 0, 0, 0, 0, 0, 4},
                                    {0, 0, 0, 0, 0, 0, 0, 0, 8},
                                    {0, 6, 0, 7, 0, 5, 1, 0, 0},
                                    {3, 0, 4, 0, 0, 8, 0, 6, 1},
                                    {0, 9, 8, 0, 0, 4, 0, 0, 0},
                                    {0, 0, 0, 5, 0, 1, 0, 0, 0},
                                    {9, 0, 0, 0, 8, 0, 0, 5, 2},
                                    {0, 0, 1, 0, 2, 0, 8, 0, 0},
                                    {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
                                  {{{2, 7, 3, 8, 1, 6, 5, 9, 4},
                                    {4, 1, 5, 3, 9, 2, 6, 7, 8},
                                    {8, 6, 9, 7, 4, 5, 1, 2, 3},
                                    {3, 5, 4, 9, 7, 8, 2, 6, 1},
                                    {1, 9, 8, 2, 6, 4, 7, 3, 5},
                                    {6, 2, 7, 5, 3, 1, 4, 8, 9},
                                    {9, 4, 6, 1, 8, 7, 3, 5, 2},
                                    {5, 3, 1, 6, 2, 9, 8, 4, 7},
                                    {7, 8, 2, 4, 5, 3, 9, 1, 6}}}};

using tools::testing::FilledBank;

TEST(ProblemBank, EverySlotIsEmptyBeforeTheFirstFill) {
    const ProblemBank bank;
    // The upper bound is included: the tables have one slot more than there are problems, because
    // slot 0 belongs to none.
    for (int n = 0; n <= ProblemCount; ++n) {
        EXPECT_FALSE(bank.GivenTable[n].has_value()) << n;
        EXPECT_FALSE(bank.AnswerTable[n].has_value()) << n;
    }
}

TEST(ProblemBank, FillsProblemsOneToHundredAndNeverSlotZero) {
    ProblemBank bank;
    // Filling the same bank three times shows that slot 0 stays empty on repeated fills as well as
    // on the first.
    for (int fill = 0; fill < 3; ++fill) {
        FillProblemBank(bank);
        EXPECT_FALSE(bank.GivenTable[0].has_value());
        EXPECT_FALSE(bank.AnswerTable[0].has_value());
    }
    for (int n = 1; n <= ProblemCount; ++n) {
        EXPECT_TRUE(bank.GivenTable[n].has_value()) << n;
        EXPECT_TRUE(bank.AnswerTable[n].has_value()) << n;
    }
}

TEST(ProblemBank, FixedProblemsMatchThePrintedRecordsIndexByIndex) {
    const ProblemBank bank = FilledBank();
    for (const auto* printed : {&Problem1, &Problem85}) {
        // Dereferencing relies on the slot being filled; on an empty slot it would be undefined
        // behaviour rather than a failed check.
        const Record& givens = *bank.GivenTable[printed->number];
        const Record& answer = *bank.AnswerTable[printed->number];
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                // Cells run row by row. Row 2, column 4 is index 2 * 9 + 4 = 22, where problem 1
                // has the given 8.
                const int k = row * 9 + column;
                EXPECT_EQ(givens[k], printed->givens[row][column]) << printed->number << " given " << k;
                EXPECT_EQ(answer[k], printed->answer[row][column]) << printed->number << " answer " << k;
            }
        }
    }
}

TEST(ProblemBank, IndexesZeroEightSeventyTwoAndEightyAreTheCorners) {
    const ProblemBank bank = FilledBank();
    // The index is written out beside its row and column, not computed, so that the formula used
    // in the test above is checked against fixed numbers.
    struct Corner {
        int index;
        int row;
        int column;
    };
    // Problem 1's answer has 1 at both index 8 and index 72, so it could not show rows and columns
    // being exchanged. Problem 85 can: its corners are 2, 4, 7 and 6, all different. Answers are
    // used because givens may be blank in a corner.
    for (const Corner corner : {Corner{0, 0, 0}, Corner{8, 0, 8}, Corner{72, 8, 0}, Corner{80, 8, 8}}) {
        for (const auto* printed : {&Problem1, &Problem85}) {
            EXPECT_EQ((*bank.AnswerTable[printed->number])[corner.index],
                      printed->answer[corner.row][corner.column])
                << "problem " << printed->number << " index " << corner.index;
        }
    }
}

TEST(ProblemBank, EveryFillWritesTheSameContentWhateverTheBankHeld) {
    // The first half refills a bank that already holds the right content, and compares whole
    // tables, slot 0 included.
    const ProblemBank first = FilledBank();
    ProblemBank again = first;
    FillProblemBank(again);
    EXPECT_EQ(again.GivenTable, first.GivenTable);
    EXPECT_EQ(again.AnswerTable, first.AnswerTable);

    ProblemBank scribbled;
    Record junk{};
    // No cell of a real record is -1, so a cell that the fill skipped would keep a value that
    // cannot match. This catches a fill that writes only the givens and trusts the blanks to be 0
    // already.
    junk.fill(-1);
    scribbled.GivenTable.fill(junk);
    scribbled.AnswerTable.fill(junk);
    FillProblemBank(scribbled);
    // Starts at 1 because the junk was put in slot 0 too, and this test expects nothing of that
    // slot.
    for (int n = 1; n <= ProblemCount; ++n) {
        EXPECT_EQ(scribbled.GivenTable[n], first.GivenTable[n]) << n;
        EXPECT_EQ(scribbled.AnswerTable[n], first.AnswerTable[n]) << n;
    }
}

}  // namespace
}  // namespace ayatile
