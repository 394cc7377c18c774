#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/Analysis.h"
#include "tools/Grader.h"

namespace ayatile::tools {

// The one way a generated problem spreads its givens unevenly, if any.
enum class Feature : std::uint8_t { None, EmptyBlock, EmptyRow, EmptyColumn, MissingColour };
std::string_view NameOf(Feature feature);

struct ProblemTarget {
    int number = 0;
    int givens = 0;
    Level level = Level::None;
    Feature feature = Feature::None;
    bool fixed = false;  // taken as it is, not generated
};

// The target of every problem, problem n at index n - 1. The levels and features of the fixed problems are
// what they are; the free problems make up the rest of the profile and the feature counts, spread evenly
// over the problem numbers.
std::array<ProblemTarget, ProblemCount> PlanTargets();

struct BankContent {
    std::array<Board, ProblemCount> givens{};
    std::array<Board, ProblemCount> answers{};
};

// Makes every free problem to its target and takes the fixed problems as they are. The result depends on
// the seed alone. The game's own problems are what seed 2718 makes (the content file names its seed in its
// first lines); that seed is fixed on purpose, since another one makes a different bank for every player.
BankContent GenerateBank(std::uint64_t seed);

// Makes one problem to its target. Gives up (returns false) after `maxAttempts` boards.
bool GenerateProblem(const ProblemTarget& target, std::uint64_t seed, Board& givens, Board& answer,
                     int maxAttempts = 1000000);

// The C++ source that holds `content` as the game's built-in bank.
std::string ContentSource(const BankContent& content, std::uint64_t seed);

// The file the content lives in, relative to the repository root.
inline constexpr std::string_view ContentFile = "bank/ProblemBankContent.cpp";

}  // namespace ayatile::tools
