/*
 * Runs the bank checker over the built-in bank and over damaged copies of it. CheckBank turns a
 * bank into a report of failure lines, facts per problem and totals; the tests read these
 * directly, joined into one text by Failures, or as printed by PrintReport. The built-in bank must
 * give no failure line, while each entry of the fault table must give the lines it names. Failure
 * wording and column widths are matched literally, so a change to either has to be made here too.
 */
#include "tools/BankCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "BankBoards.h"

namespace ayatile::tools {
namespace {

using testing::FilledBank;

std::string Failures(const BankReport& report) {
    std::string text;
    for (const auto& failure : report.failures) {
        text += failure + "\n";
    }
    return text;
}

TEST(BuiltInBank, MeetsEveryRequirementAndTheProfile) {
    const BankReport report = CheckBank(FilledBank());
    EXPECT_TRUE(report.failures.empty()) << Failures(report);
    // An empty failure list alone would also come from a checker that skips a requirement, so the
    // report's own figures are compared with the tables again. Problem numbers start at 1 and
    // GivenCounts at index 0, hence the minus 1.
    for (const auto& p : report.problems) {
        EXPECT_EQ(p.solutions, 1) << p.number;
        EXPECT_EQ(p.givens, GivenCounts[p.number - 1]) << p.number;
        EXPECT_NE(p.level, Level::None) << p.number;
        EXPECT_FALSE(p.symmetry.has_value()) << p.number;
    }
    for (int group = 0; group < GroupCount; ++group) {
        // Column 0 lies outside the profile and must stay 0; level 1 in the report belongs to
        // entry 0 of LevelProfile.
        EXPECT_EQ(report.levels[group][0], 0) << group;
        for (int level = 1; level <= LevelCount; ++level) {
            EXPECT_EQ(report.levels[group][level], LevelProfile[group][level - 1]) << group << " " << level;
        }
    }
    EXPECT_EQ(report.problems[0].level, Level::Block);
    EXPECT_EQ(report.problems[84].level, Level::Elimination);
    EXPECT_EQ(report.features.emptyBlock, 18);
    EXPECT_EQ(report.features.emptyRow, 14);
    EXPECT_EQ(report.features.emptyColumn, 12);
    EXPECT_EQ(report.features.missingColour, 14);
}

Record Turned(const Record& record) {
    Record turned{};
    for (int cell = 0; cell < CellCount; ++cell) {
        turned[cell] = record[SourceCell(Symmetry::QuarterTurn, cell)];
    }
    return turned;
}

Record Relabelled(Record record) {
    for (auto& value : record) {
        // Blanks stay 0 and the colours move round by one: 1 becomes 2, 8 becomes 9, and 9 wraps
        // to 9 % 9 + 1 = 1. No two colours merge, so a complete board stays complete.
        value = value == 0 ? 0 : static_cast<std::int16_t>(value % 9 + 1);
    }
    return record;
}

// One way to damage a good bank. Every line in expected must turn up, but others may too, since
// one fault can break several requirements.
struct Fault {
    const char* name;
    std::function<void(ProblemBank&)> inflict;
    std::vector<std::string> expected;  // failure lines that must appear, in part
};

TEST(BankCheck, NamesEveryRequirementThatFails) {
    const std::vector<Fault> faults = {
        {"slot 0 filled", [](ProblemBank& b) { b.GivenTable[0] = b.GivenTable[1]; }, {"slot 0"}},
        {"slot left empty", [](ProblemBank& b) { b.AnswerTable[50].reset(); }, {"problem 50: slot is empty"}},
        {"answer broken",
         [](ProblemBank& b) { std::swap((*b.AnswerTable[7])[0], (*b.AnswerTable[7])[1]); },
         {"problem 7: the answer is not a complete board"}},
        {"given out of range",
         [](ProblemBank& b) { (*b.GivenTable[8])[3] = 10; },
         {"problem 8: a given value lies outside 0 to 9"}},
        {"given disagrees with the answer",
         [](ProblemBank& b) {
             auto& g = *b.GivenTable[1];
             g[0] = 5;  // the answer has 7 there
         },
         {"problem 1: the given at cell 0 differs from the answer",
          "problem 1: differs from its fixed records"}},
        {"given removed",
         [](ProblemBank& b) {
             auto& g = *b.GivenTable[30];
             // Only the first given goes, so the count drops by exactly one, from 23 to 22.
             for (auto& v : g) {
                 if (v != 0) {
                     v = 0;
                     break;
                 }
             }
         },
         {"problem 30: 22 givens, the list says 23"}},
        {"many givens removed",
         [](ProblemBank& b) { (*b.GivenTable[12]).fill(0); },
         {"problem 12: 2 or more completions", "problem 12: no rule set completes it"}},
        {"two problems trade places",
         [](ProblemBank& b) {
             // Givens and answers move together, so each puzzle still fits its answer; the
             // expected lines come from the given counts, which are listed by problem number.
             std::swap(b.GivenTable[2], b.GivenTable[3]);
             std::swap(b.AnswerTable[2], b.AnswerTable[3]);
         },
         {"problem 2: 26 givens, the list says 25", "problem 3: 25 givens, the list says 26"}},
        {"the same puzzle in disguise",
         [](ProblemBank& b) {
             // Both records get the same turn and the same relabelling, so slot 40 still holds a
             // matching pair. The checker has to see through both changes to call the answers the
             // same.
             b.GivenTable[40] = Relabelled(Turned(*b.GivenTable[39]));
             b.AnswerTable[40] = Relabelled(Turned(*b.AnswerTable[39]));
         },
         {"problems 39 and 40: the same answer"}},
        {"elimination elsewhere",
         [](ProblemBank& b) {
             // Copying 85 over 86 breaks three rules at once: the level counts of the last group,
             // the place where elimination is allowed, and the ban on repeated problems.
             b.GivenTable[86] = b.GivenTable[85];
             b.AnswerTable[86] = b.AnswerTable[85];
         },
         {"problems 81-100: levels", "problems that need elimination: 85 86", "problems 85 and 86"}},
        {"symmetric givens",
         [](ProblemBank& b) {
             auto& g = *b.GivenTable[10];
             const auto& a = *b.AnswerTable[10];
             // The half turn takes cell k to 80 - k, so a given at cell 3 adds one at cell 77.
             // Values come from the answer, which keeps the givens in agreement with it. Cells
             // added on the way are visited later and only write back what is already there.
             for (int cell = 0; cell < CellCount; ++cell) {
                 if (g[cell] != 0) {
                     g[80 - cell] = a[80 - cell];
                 }
             }
         },
         {"problem 10: its given cells are symmetric under the half turn"}},
    };
    const ProblemBank good = FilledBank();
    for (const auto& fault : faults) {
        // A fresh copy for each fault, so that damage from one entry cannot cause the lines
        // expected of the next.
        ProblemBank bank = good;
        fault.inflict(bank);
        const std::string failures = Failures(CheckBank(bank));
        for (const auto& expected : fault.expected) {
            EXPECT_NE(failures.find(expected), std::string::npos)
                << fault.name << ": no \"" << expected << "\" in\n"
                << failures;
        }
    }
}

TEST(BankCheck, FeatureCountsFollowTheGivens) {
    ProblemBank bank = FilledBank();
    const BankReport before = CheckBank(bank);
    // Problem 1 has givens in every row; emptying its row 0 adds one problem with an empty row.
    ASSERT_EQ(before.problems[0].features.emptyRows, 0);
    // Row 0 is cells 0 to 8, so the column alone is the index.
    for (int column = 0; column < 9; ++column) {
        (*bank.GivenTable[1])[column] = 0;
    }
    const BankReport after = CheckBank(bank);
    EXPECT_EQ(after.problems[0].features.emptyRows, 1);
    // The total counts problems, so one more problem with an empty row takes it from 14 to 15.
    EXPECT_EQ(after.features.emptyRow, before.features.emptyRow + 1);
    EXPECT_NE(Failures(after).find("problems with an empty row: 15, should be 14"), std::string::npos)
        << Failures(after);
}

TEST(BankCheck, ReportPrintsEveryProblemTheProfileAndTheVerdict) {
    std::ostringstream out;
    PrintReport(out, CheckBank(FilledBank()));
    const std::string text = out.str();
    // The line breaks at both ends pin the whole row, spacing included. Problem 85 has 24 givens
    // and one solution, and the 8 is its empty bottom row, counted from 0.
    EXPECT_NE(
        text.find("\n  85      24          1  elimination    -             8           -              -\n"),
        std::string::npos)
        << text;
    // The level counts 3, 11, 5 and 1 add up to the twenty problems of the group.
    EXPECT_NE(text.find("\n81-100        3          11              5            1     0        24.15\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("all requirements met"), std::string::npos);
}

}  // namespace
}  // namespace ayatile::tools
