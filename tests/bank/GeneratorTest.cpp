/*
 * Checks the generator at three stages: making one problem to a target, planning the targets for
 * the whole bank, and writing the finished content as source text. Generated boards are judged by
 * the solver, the grader and the feature finder, not by the generator's own word. The plan is
 * checked by adding it up and comparing the sums with the profile and the feature targets, without
 * generating anything.
 */
#include "tools/Generator.h"

#include <gtest/gtest.h>

#include "tools/BankTargets.h"
#include "tools/Solver.h"

namespace ayatile::tools {
namespace {

// True only when the wanted feature is present and the other three are absent, so a problem that
// gains a second feature by chance does not pass. For None the features must equal a default
// Features.
bool Has(Feature feature, const Features& f) {
    switch (feature) {
        case Feature::None:
            return f == Features{};
        case Feature::EmptyBlock:
            return f.emptyBlocks != 0 && f.emptyRows == 0 && f.emptyColumns == 0 && f.missingColours == 0;
        case Feature::EmptyRow:
            return f.emptyRows != 0 && f.emptyBlocks == 0 && f.emptyColumns == 0 && f.missingColours == 0;
        case Feature::EmptyColumn:
            return f.emptyColumns != 0 && f.emptyBlocks == 0 && f.emptyRows == 0 && f.missingColours == 0;
        case Feature::MissingColour:
            return f.missingColours != 0 && f.emptyBlocks == 0 && f.emptyRows == 0 && f.emptyColumns == 0;
    }
    // Reached only by a value that is none of the enumerators; without it the function could end
    // without returning.
    return false;
}

TEST(Generator, MakesAProblemToEachKindOfTarget) {
    const ProblemTarget targets[] = {
        {0, 23, Level::Block, Feature::MissingColour},     {0, 23, Level::Block, Feature::EmptyRow},
        {0, 22, Level::RowColumn, Feature::EmptyColumn},   {0, 22, Level::SingleColour, Feature::None},
        {0, 27, Level::SingleColour, Feature::EmptyBlock},
    };
    for (const auto& target : targets) {
        Board givens{};
        Board answer{};
        // A fatal check, because the boards mean nothing after a failed run; it also ends the
        // loop, leaving the later targets untried.
        ASSERT_TRUE(GenerateProblem(target, 99, givens, answer, 100000)) << target.givens;
        EXPECT_TRUE(IsCompleteBoard(answer));
        // Each given must agree with the answer. Together with the single solution checked next,
        // this makes the answer the puzzle's only completion.
        for (int cell = 0; cell < CellCount; ++cell) {
            EXPECT_TRUE(givens[cell] == 0 || givens[cell] == answer[cell]) << cell;
        }
        EXPECT_EQ(CountSolutions(givens), 1);
        EXPECT_EQ(GivenCount(givens), target.givens);
        EXPECT_EQ(Grade(givens), target.level) << target.givens;
        EXPECT_TRUE(Has(target.feature, FeaturesOf(givens))) << NameOf(target.feature);
        EXPECT_FALSE(PatternSymmetry(givens).has_value());

        // The second run gets blank boards, so an equal result comes from the target and the seed
        // and not from what the first run left behind.
        Board again{};
        Board againAnswer{};
        ASSERT_TRUE(GenerateProblem(target, 99, again, againAnswer, 100000));
        EXPECT_EQ(again, givens) << "the same seed must make the same problem";
    }
}

TEST(Generator, PlanAddsUpToTheProfileAndTheFeatureCounts) {
    const auto plan = PlanTargets();
    std::array<std::array<int, LevelCount>, GroupCount> levels{};
    FeatureCounts features;
    for (const auto& target : plan) {
        // Must stay fatal and come before the count: Level::None has no column in the table, and
        // the minus 1 below would index in front of it.
        ASSERT_NE(target.level, Level::None) << target.number;
        // Numbers run from 1, so 1 is taken off before dividing: with groups of twenty, 80 falls
        // in group 3 (79 / 20) and 81 in group 4 (80 / 20).
        ++levels[(target.number - 1) / GroupSize][static_cast<int>(target.level) - 1];
        Features f;
        // A fixed problem's board is known beforehand, so its features are read from the givens
        // themselves and may be more than one.
        if (target.fixed) {
            for (const auto& fixed : FixedProblems) {
                if (fixed.number == target.number) {
                    f = FeaturesOf(*BoardFromText(fixed.givens));
                }
            }
        }
        // Either source counts, but a problem adds at most 1 to each feature even when its board
        // and its target both name it.
        features.emptyBlock += (f.emptyBlocks != 0 || target.feature == Feature::EmptyBlock) ? 1 : 0;
        features.emptyRow += (f.emptyRows != 0 || target.feature == Feature::EmptyRow) ? 1 : 0;
        features.emptyColumn += (f.emptyColumns != 0 || target.feature == Feature::EmptyColumn) ? 1 : 0;
        features.missingColour += (f.missingColours != 0 || target.feature == Feature::MissingColour) ? 1 : 0;
    }
    EXPECT_EQ(levels, LevelProfile);
    EXPECT_EQ(features.emptyBlock, FeatureTargets.emptyBlock);
    EXPECT_EQ(features.emptyRow, FeatureTargets.emptyRow);
    EXPECT_EQ(features.emptyColumn, FeatureTargets.emptyColumn);
    EXPECT_EQ(features.missingColour, FeatureTargets.missingColour);
    for (const int n : LateBlockProblems) {
        EXPECT_EQ(plan[n - 1].level, Level::Block) << n;
    }
}

TEST(Generator, SourceHoldsEveryProblemAsDigits) {
    BankContent content;
    // The first givens slot and the last answers slot are filled to test both ends: index 0 must
    // be labelled 1 and index 99 labelled 100.
    content.givens[0] = *BoardFromText(FixedProblems[0].givens);
    content.answers[99] = *BoardFromText(FixedProblems[0].answer);
    const std::string source = ContentSource(content, 42);
    EXPECT_NE(source.find("--seed 42 --out bank/ProblemBankContent.cpp\n"), std::string::npos);
    EXPECT_NE(source.find("    \"" + std::string(FixedProblems[0].givens) + "\",  // 1\n"),
              std::string::npos);
    // The closing brace in the expected text shows that entry 100 is the last of its table.
    EXPECT_NE(source.find("    \"" + std::string(FixedProblems[0].answer) + "\",  // 100\n};"),
              std::string::npos);
}

}  // namespace
}  // namespace ayatile::tools
