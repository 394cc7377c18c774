#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bank/ProblemBank.h"
#include "tools/Analysis.h"
#include "tools/BankTargets.h"
#include "tools/Grader.h"

namespace ayatile::tools {

struct ProblemReport {
    int number = 0;
    bool present = false;  // both slots hold a record with values in range
    int givens = 0;
    int solutions = 0;  // counted up to two
    Level level = Level::None;
    Features features;
    std::optional<Symmetry> symmetry;
};

struct BankReport {
    std::array<ProblemReport, ProblemCount> problems{};
    // Problems per level in each group of twenty; index 0 counts those no rule set completes.
    std::array<std::array<int, LevelCount + 1>, GroupCount> levels{};
    std::array<int, GroupCount> givensPerGroup{};
    FeatureCounts features;
    // One line for each requirement that fails; empty when the bank meets them all.
    std::vector<std::string> failures;
};

// Grades every problem of a filled bank and holds the bank to all of its requirements.
BankReport CheckBank(const ProblemBank& bank);

// A line per problem, the profile by groups of twenty, the feature counts and the failures.
void PrintReport(std::ostream& out, const BankReport& report);

}  // namespace ayatile::tools
