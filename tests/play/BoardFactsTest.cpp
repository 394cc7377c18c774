#include "play/BoardFacts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "play/Events.h"
#include "tests/support/KeptColour.h"
#include "tests/support/RowNames.h"

namespace ayatile::testing {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;

// The click handler receives only the game, so the number has to be in Text1 before the click.
void setProblem(Game& game, int number) {
    game.controls.Text1 = std::to_string(number);
    Command1_Click(game);
}

// The first cell that `problem` leaves blank, or the first it gives.
int firstCell(const Game& game, int problem, bool blank) {
    // The table entry is dereferenced unchecked, so `problem` must be an index the bank has
    // filled.
    const Record& givens = *game.Bank.GivenTable[static_cast<std::size_t>(problem)];
    int k = 0;
    // A zero marks a blank cell. With givens 0, 0, 5 and so on, `blank` true stops at cell 0,
    // while `blank` false passes the two zeros and stops at cell 2.
    while (k < CellCount && (givens[static_cast<std::size_t>(k)] == 0) != blank) {
        ++k;
    }
    // This is CellCount when no cell matches, one past the last valid cell.
    return k;
}

// Values count from 1 but palette boxes from 0, so value 4 is picked from box 3. The colour is
// picked before the board cell is clicked, because the cell click carries no colour of its own.
void place(Game& game, int cell, std::int16_t value) {
    Picture2_MouseDown(game, value - 1);
    Picture2_Click(game, value - 1);
    Picture1_Click(game, cell);
}

// Each row brings a loaded window to some state and names the cell it asks about.
struct ContentCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It returns
    // the cell to ask about, or -1 when the state could not be reached.
    int (*arrange)(Game&);
    CellContent content;
    bool boardSet;
};

class CellContentAfter : public ::testing::TestWithParam<ContentCase> {};

TEST_P(CellContentAfter, TellsGivenPlacedAndBlankCellsApart) {
    Game game;
    Form1_Load(game);
    const int cell = GetParam().arrange(game);
    // Ends the test here for a -1 or CellCount from the arrangement, before cellContent is asked
    // about a cell off the board.
    ASSERT_TRUE(cell >= 0 && cell < CellCount);
    EXPECT_EQ(cellContent(game, cell), GetParam().content);
    EXPECT_EQ(boardIsSet(game), GetParam().boardSet);
}

INSTANTIATE_TEST_SUITE_P(
    States, CellContentAfter,
    ::testing::Values(
        ContentCase{"before_any_set", [](Game&) { return 40; }, CellContent::NotYetSet, false},
        ContentCase{"refused_first_set",
                    [](Game& game) {
                        // The click on "0" must leave the board unset, so cell 0 reads the same as
                        // if no set had been tried.
                        game.controls.Text1 = "0";
                        Command1_Click(game);
                        return 0;
                    },
                    CellContent::NotYetSet, false},
        ContentCase{"blank_cell",
                    [](Game& game) {
                        setProblem(game, 1);
                        return firstCell(game, 1, true);
                    },
                    CellContent::Blank, true},
        ContentCase{"given_cell",
                    [](Game& game) {
                        setProblem(game, 1);
                        return firstCell(game, 1, false);
                    },
                    CellContent::Given, true},
        ContentCase{"placed_colour",
                    [](Game& game) {
                        setProblem(game, 1);
                        const int cell = firstCell(game, 1, true);
                        // The value comes from the answer to problem 1, so this row places the
                        // colour that solves the cell.
                        place(game, cell, (*game.Bank.AnswerTable[1])[static_cast<std::size_t>(cell)]);
                        return cell;
                    },
                    CellContent::Placed, true},
        // The colour of the cell stays through the second set; only the given flag tells it now.
        ContentCase{"placed_colour_given_by_the_next_set",
                    [](Game& game) {
                        const std::optional<KeptColour> kept = keptColourAcrossASet();
                        if (!kept) {
                            // ADD_FAILURE records the failure without leaving the lambda. The
                            // fatal ASSERT macros return void and would not compile in a function
                            // returning int, hence the separate return of -1.
                            ADD_FAILURE() << "no two built-in problems keep a placed colour across a set";
                            return -1;
                        }
                        setProblem(game, kept->first);
                        place(game, kept->cell, kept->value);
                        // Copied before the second set, so the comparison below shows that the set
                        // left the colour alone and Given cannot have been read from a colour
                        // change.
                        const Colour placed =
                            game.controls.Picture1[static_cast<std::size_t>(kept->cell)].backColour;
                        setProblem(game, kept->second);
                        EXPECT_EQ(game.controls.Picture1[static_cast<std::size_t>(kept->cell)].backColour,
                                  placed);
                        return kept->cell;
                    },
                    CellContent::Given, true}),
    rowName<ContentCase>);

// Each row recolours the palette row of a loaded window (spring, box 9 in spring box 8's colour).
struct PaletteCase {
    const char* name;
    void (*recolour)(Controls&);
    // Empty when the nine colours are not exactly those of one season.
    std::optional<Season> shown;
};

class PaletteRow : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteRow, NamesTheSeasonWhoseNineColoursItHolds) {
    Game game;
    Form1_Load(game);
    GetParam().recolour(game.controls);
    EXPECT_EQ(seasonShown(game.controls), GetParam().shown);
}

// Writes only the first PaletteSize boxes and leaves the selected colour window as it was.
void load(Controls& c, Season season) {
    for (std::size_t k = 0; k < PaletteSize; ++k) {
        c.Picture2[k].backColour = paletteOf(season)[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PaletteRow,
    ::testing::Values(
        PaletteCase{"at_start", [](Controls&) {}, Season::Spring},
        PaletteCase{"summer", [](Controls& c) { load(c, Season::Summer); }, Season::Summer},
        PaletteCase{"autumn", [](Controls& c) { load(c, Season::Autumn); }, Season::Autumn},
        PaletteCase{"winter", [](Controls& c) { load(c, Season::Winter); }, Season::Winter},
        PaletteCase{"spring_again",
                    [](Controls& c) {
                        // Loading winter first shows that the answer follows the colours now in
                        // the boxes, not the season the window started with.
                        load(c, Season::Winter);
                        load(c, Season::Spring);
                    },
                    Season::Spring},
        PaletteCase{"box_8_differs",
                    [](Controls& c) { c.Picture2[8].backColour = paletteOf(Season::Winter)[8]; },
                    std::nullopt},
        PaletteCase{"summer_but_box_8_of_autumn",
                    [](Controls& c) {
                        load(c, Season::Summer);
                        c.Picture2[8].backColour = paletteOf(Season::Autumn)[8];
                    },
                    std::nullopt},
        PaletteCase{"box_0_differs", [](Controls& c) { c.Picture2[0].backColour = BlankColour; },
                    std::nullopt},
        PaletteCase{"winter_with_a_spring_colour_selected",
                    [](Controls& c) {
                        load(c, Season::Winter);
                        // The selected colour window has no part in the comparison, so a spring
                        // colour there leaves the row winter.
                        c.Picture2[SelectedColourWindow].backColour = paletteOf(Season::Spring)[3];
                    },
                    Season::Winter},
        PaletteCase{"selected_colour_window_blank",
                    [](Controls& c) { c.Picture2[SelectedColourWindow].backColour = BlankColour; },
                    Season::Spring}),
    rowName<PaletteCase>);

TEST(CellPlace, CountsRowsAndColumnsFromTheTopLeftCell) {
    // Rows are nine cells long, so cell 40 = 4 * 9 + 4 is row 4, column 4. Cells 8 and 9 sit on
    // either side of the first row break.
    const std::array<std::pair<int, std::pair<int, int>>, 6> places{{
        {0, {0, 0}},
        {8, {0, 8}},
        {9, {1, 0}},
        {40, {4, 4}},
        {72, {8, 0}},
        {80, {8, 8}},
    }};
    for (const auto& [cell, place] : places) {
        EXPECT_EQ(cellRow(cell), place.first) << "cell " << cell;
        EXPECT_EQ(cellColumn(cell), place.second) << "cell " << cell;
    }
}

// Picture5(1) stands leftmost, then Picture5(0), Picture5(2) and Picture5(3); no other line has a place.
TEST(VerticalLines, StandInTheirOrderFromTheLeft) {
    const std::array<std::pair<int, int>, 6> places{{{1, 1}, {0, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}}};
    for (const auto& [line, place] : places) {
        EXPECT_EQ(verticalLinePlace(line), place) << "Picture5(" << line << ")";
    }
}

}  // namespace
}  // namespace ayatile::testing
