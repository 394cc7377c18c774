#pragma once

#include <array>
#include <string_view>

#include "tools/Grader.h"

namespace ayatile::tools {

// What the built-in bank must hold. The generator makes the free problems to these targets and the check
// holds the whole bank to them.

// Given cells of problem n at index n - 1.
inline constexpr std::array<int, ProblemCount> GivenCounts = {
    24, 25, 26, 26, 25, 26, 24, 24, 24, 24,  // 1-10
    24, 26, 24, 26, 25, 27, 24, 23, 25, 26,  // 11-20
    25, 25, 24, 24, 26, 27, 23, 25, 24, 23,  // 21-30
    25, 23, 24, 22, 25, 25, 25, 23, 25, 26,  // 31-40
    25, 24, 26, 24, 24, 25, 26, 26, 24, 24,  // 41-50
    25, 25, 23, 26, 25, 24, 26, 24, 26, 24,  // 51-60
    24, 24, 23, 23, 24, 24, 26, 26, 24, 24,  // 61-70
    22, 24, 25, 22, 25, 25, 24, 27, 22, 24,  // 71-80
    24, 26, 24, 25, 24, 24, 24, 24, 24, 25,  // 81-90
    25, 23, 23, 24, 24, 24, 25, 23, 23, 25,  // 91-100
};

// The bank is ordered by difficulty in five groups of twenty problems.
inline constexpr int GroupSize = 20;
inline constexpr int GroupCount = ProblemCount / GroupSize;

// Problems per level in each group: block, row/column, single-colour, elimination.
inline constexpr std::array<std::array<int, LevelCount>, GroupCount> LevelProfile = {{
    {20, 0, 0, 0},
    {4, 9, 7, 0},
    {3, 10, 7, 0},
    {0, 12, 8, 0},
    {3, 11, 5, 1},
}};

// Beyond the first group these alone complete by block placements; problem 85 alone needs elimination.
inline constexpr std::array<int, 10> LateBlockProblems = {25, 27, 37, 39, 49, 52, 55, 81, 89, 92};
inline constexpr int EliminationProblem = 85;

// How many problems leave a whole block, row or column without givens, or give no cell of some colour.
struct FeatureCounts {
    int emptyBlock = 0;
    int emptyRow = 0;
    int emptyColumn = 0;
    int missingColour = 0;
};
inline constexpr FeatureCounts FeatureTargets = {18, 14, 12, 14};

// Problems fixed as they are: 81 digits each, 0 for a blank cell.
struct FixedProblem {
    int number;
    std::string_view givens;
    std::string_view answer;
};
inline constexpr std::array<FixedProblem, 2> FixedProblems = {{
    {1, "750000060600000000000080920000008000200060403000003702060090004300710005079000000",
     "758429361692137548431685927543278619287961453916543782865392174324716895179854236"},
    {85, "070000004000000008060705100304008061098004000000501000900080052001020800000000000",
     "273816594415392678869745123354978261198264735627531489946187352531629847782453916"},
}};

}  // namespace ayatile::tools
