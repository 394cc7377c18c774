#include "tools/Generator.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/BankTargets.h"
#include "tools/Random.h"
#include "tools/Solver.h"

namespace ayatile::tools {
namespace {

// A board of the fixed problems' table, which holds 81 digits a board.
Board FixedBoard(std::string_view text) {
    const std::optional<Board> board = BoardFromText(text);
    if (!board) {
        throw std::logic_error("a fixed problem's board is not 81 digits: " + std::string(text));
    }
    return *board;
}

// Spreads `weights[k]` picks of each kind k over sum(weights) slots as evenly as possible (smooth weighted
// round robin): returns the kind of each slot in order.
template <std::size_t Kinds>
std::vector<int> Interleave(const std::array<int, Kinds>& weights) {
    int total = 0;
    for (const int w : weights) {
        total += w;
    }
    std::array<int, Kinds> current{};
    std::vector<int> order;
    for (int slot = 0; slot < total; ++slot) {
        std::size_t pick = 0;
        for (std::size_t k = 0; k < Kinds; ++k) {
            current[k] += weights[k];
            if (current[k] > current[pick]) {
                pick = k;
            }
        }
        current[pick] -= total;
        order.push_back(static_cast<int>(pick));
    }
    return order;
}

// A full board drawn at random: fill the cell with fewest options, trying its values in random order.
bool FillRandomly(Board& board, std::array<ValueSet, std::size_t{3} * 9>& used, Random& random) {
    int best = -1;
    ValueSet bestOptions = 0;
    int bestSize = 10;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (board[cell] != 0) {
            continue;
        }
        const ValueSet options = static_cast<ValueSet>(
            AllValues & ~(used[RowOf(cell)] | used[9 + ColumnOf(cell)] | used[18 + BlockOf(cell)]));
        const int size = SizeOf(options);
        if (size < bestSize) {
            best = cell;
            bestOptions = options;
            bestSize = size;
        }
    }
    if (best < 0) {
        return true;
    }
    int values[9];
    int n = 0;
    for (int v = 1; v <= 9; ++v) {
        if (bestOptions & BitOf(v)) {
            values[n++] = v;
        }
    }
    random.Shuffle(values, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const ValueSet bit = BitOf(values[i]);
        board[best] = static_cast<std::uint8_t>(values[i]);
        used[RowOf(best)] |= bit;
        used[9 + ColumnOf(best)] |= bit;
        used[18 + BlockOf(best)] |= bit;
        if (FillRandomly(board, used, random)) {
            return true;
        }
        used[RowOf(best)] &= static_cast<ValueSet>(~bit);
        used[9 + ColumnOf(best)] &= static_cast<ValueSet>(~bit);
        used[18 + BlockOf(best)] &= static_cast<ValueSet>(~bit);
    }
    board[best] = 0;
    return false;
}

Board RandomAnswer(Random& random) {
    Board board{};
    std::array<ValueSet, std::size_t{3} * 9> used{};
    FillRandomly(board, used, random);
    return board;
}

// Givens per block, row, column and colour, so that a removal never empties one the target keeps.
struct Spread {
    std::array<int, std::size_t{4} * 9> count{};

    static int BlockSlot(int cell) { return BlockOf(cell); }
    static int RowSlot(int cell) { return 9 + RowOf(cell); }
    static int ColumnSlot(int cell) { return 18 + ColumnOf(cell); }
    static int ColourSlot(int value) { return 27 + value - 1; }

    void Add(int cell, int value, int delta) {
        count[BlockSlot(cell)] += delta;
        count[RowSlot(cell)] += delta;
        count[ColumnSlot(cell)] += delta;
        count[ColourSlot(value)] += delta;
    }
    bool CanRemove(int cell, int value) const {
        return count[BlockSlot(cell)] > 1 && count[RowSlot(cell)] > 1 && count[ColumnSlot(cell)] > 1 &&
               count[ColourSlot(value)] > 1;
    }
};

bool InFeature(Feature feature, int which, int cell, int value) {
    switch (feature) {
        case Feature::None:
            return false;
        case Feature::EmptyBlock:
            return BlockOf(cell) == which;
        case Feature::EmptyRow:
            return RowOf(cell) == which;
        case Feature::EmptyColumn:
            return ColumnOf(cell) == which;
        case Feature::MissingColour:
            return value == which + 1;
    }
    return false;
}

bool MeetsTarget(const ProblemTarget& target, const Board& givens) {
    if (Grade(givens) != target.level || PatternSymmetry(givens).has_value()) {
        return false;
    }
    const Features f = FeaturesOf(givens);
    const auto has = [](std::uint16_t mask) { return mask != 0; };
    return has(f.emptyBlocks) == (target.feature == Feature::EmptyBlock) &&
           has(f.emptyRows) == (target.feature == Feature::EmptyRow) &&
           has(f.emptyColumns) == (target.feature == Feature::EmptyColumn) &&
           has(f.missingColours) == (target.feature == Feature::MissingColour) &&
           GivenCount(givens) == target.givens && CountSolutions(givens, 2) == 1;
}

// One try on a fresh answer: take away the feature's cells, then as many others as the target level still
// completes, in random order, and put back cells (never making it easier than its level) up to the count.
bool TryOnce(const ProblemTarget& target, Random& random, Board& givens, Board& answer) {
    answer = RandomAnswer(random);
    givens = answer;
    const RuleSet rules = RulesOf(target.level);
    const RuleSet easier =
        target.level == Level::Block ? 0 : RulesOf(static_cast<Level>(static_cast<int>(target.level) - 1));
    const int which = static_cast<int>(random.Below(9));

    Spread spread;
    int cells[CellCount];
    int n = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (InFeature(target.feature, which, cell, answer[cell])) {
            givens[cell] = 0;
        } else {
            spread.Add(cell, answer[cell], 1);
            cells[n++] = cell;
        }
    }
    if (!Completes(givens, rules)) {
        return false;
    }
    random.Shuffle(cells, static_cast<std::size_t>(n));
    int count = n;
    for (int i = 0; i < n && (easier != 0 || count > target.givens); ++i) {
        const int cell = cells[i];
        if (!spread.CanRemove(cell, answer[cell])) {
            continue;
        }
        givens[cell] = 0;
        if (Completes(givens, rules)) {
            spread.Add(cell, answer[cell], -1);
            --count;
        } else {
            givens[cell] = answer[cell];
        }
    }
    if (count > target.givens) {
        return false;
    }
    for (int i = 0; i < n && count < target.givens; ++i) {
        const int cell = cells[i];
        if (givens[cell] != 0) {
            continue;
        }
        givens[cell] = answer[cell];
        if (easier != 0 && Completes(givens, easier)) {
            givens[cell] = 0;
        } else {
            ++count;
        }
    }
    return count == target.givens && MeetsTarget(target, givens);
}

}  // namespace

std::string_view NameOf(Feature feature) {
    switch (feature) {
        case Feature::None:
            return "none";
        case Feature::EmptyBlock:
            return "empty block";
        case Feature::EmptyRow:
            return "empty row";
        case Feature::EmptyColumn:
            return "empty column";
        case Feature::MissingColour:
            return "missing colour";
    }
    return "";
}

std::array<ProblemTarget, ProblemCount> PlanTargets() {
    std::array<ProblemTarget, ProblemCount> plan{};
    for (int n = 1; n <= ProblemCount; ++n) {
        plan[n - 1].number = n;
        plan[n - 1].givens = GivenCounts[n - 1];
    }

    // Fixed problems first: they count towards the profile and the features as they are.
    FeatureCounts left = FeatureTargets;
    for (const auto& fixed : FixedProblems) {
        auto& target = plan[fixed.number - 1];
        const Board givens = FixedBoard(fixed.givens);
        target.fixed = true;
        target.level = Grade(givens);
        const Features f = FeaturesOf(givens);
        left.emptyBlock -= f.emptyBlocks != 0 ? 1 : 0;
        left.emptyRow -= f.emptyRows != 0 ? 1 : 0;
        left.emptyColumn -= f.emptyColumns != 0 ? 1 : 0;
        left.missingColour -= f.missingColours != 0 ? 1 : 0;
    }

    // Levels: the block-only and elimination problems are named; within each group the row/column and
    // single-colour problems alternate as evenly as their numbers allow.
    for (const int n : LateBlockProblems) {
        plan[n - 1].level = Level::Block;
    }
    for (int group = 0; group < GroupCount; ++group) {
        std::array<int, LevelCount> wanted = LevelProfile[group];
        std::vector<int> open;
        for (int n = group * GroupSize + 1; n <= (group + 1) * GroupSize; ++n) {
            auto& target = plan[n - 1];
            if (group == 0 && !target.fixed) {
                target.level = Level::Block;
            }
            if (target.level != Level::None) {
                --wanted[static_cast<int>(target.level) - 1];
            } else {
                open.push_back(n);
            }
        }
        const std::array<int, 2> weights = {wanted[1], wanted[2]};
        const auto kinds = Interleave(weights);
        if (wanted[0] != 0 || wanted[3] != 0 || kinds.size() != open.size()) {
            throw std::logic_error("the level profile does not fit the named problems");
        }
        for (std::size_t i = 0; i < open.size(); ++i) {
            plan[open[i] - 1].level = kinds[i] == 0 ? Level::RowColumn : Level::SingleColour;
        }
    }

    // Features: each free problem has at most one, spread evenly over the numbers.
    std::vector<int> free;
    for (const auto& target : plan) {
        if (!target.fixed) {
            free.push_back(target.number);
        }
    }
    const int none = static_cast<int>(free.size()) - left.emptyBlock - left.emptyRow - left.emptyColumn -
                     left.missingColour;
    const std::array<int, 5> weights = {none, left.emptyBlock, left.emptyRow, left.emptyColumn,
                                        left.missingColour};
    const auto kinds = Interleave(weights);
    for (std::size_t i = 0; i < free.size(); ++i) {
        plan[free[i] - 1].feature = static_cast<Feature>(kinds[i]);
    }
    return plan;
}

bool GenerateProblem(const ProblemTarget& target, std::uint64_t seed, Board& givens, Board& answer,
                     int maxAttempts) {
    Random random(seed);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (TryOnce(target, random, givens, answer)) {
            return true;
        }
    }
    return false;
}

BankContent GenerateBank(std::uint64_t seed) {
    BankContent content;
    std::set<Board> seen;
    for (const auto& fixed : FixedProblems) {
        content.givens[fixed.number - 1] = FixedBoard(fixed.givens);
        content.answers[fixed.number - 1] = FixedBoard(fixed.answer);
        seen.insert(CanonicalForm(content.answers[fixed.number - 1]));
    }
    for (const auto& target : PlanTargets()) {
        if (target.fixed) {
            continue;
        }
        // Each problem draws from its own stream, so one problem's search does not shift the others.
        for (std::uint64_t round = 0;; ++round) {
            const std::uint64_t problemSeed =
                seed * 0x100000001B3ull + static_cast<std::uint64_t>(target.number) * 1000003ull + round;
            Board givens{};
            Board answer{};
            if (!GenerateProblem(target, problemSeed, givens, answer)) {
                throw std::runtime_error("no problem found for number " + std::to_string(target.number));
            }
            if (seen.insert(CanonicalForm(answer)).second) {
                content.givens[target.number - 1] = givens;
                content.answers[target.number - 1] = answer;
                break;
            }
        }
    }
    return content;
}

std::string ContentSource(const BankContent& content, std::uint64_t seed) {
    std::string out;
    out +=
        "// The built-in problems of the game. Made by the bank generator; do not edit by hand. To remake "
        "it:\n";
    out += "//   ayatile-bank generate --seed " + std::to_string(seed) + " --out " +
           std::string(ContentFile) + "\n";
    out += "#include \"bank/ProblemBankContent.h\"\n\nnamespace ayatile {\n\n";
    const auto table = [&](std::string_view name, const std::array<Board, ProblemCount>& boards) {
        out += "const char ";
        out += name;
        out += "[ProblemCount][CellCount + 1] = {\n";
        for (int n = 1; n <= ProblemCount; ++n) {
            out += "    \"" + TextOf(boards[n - 1]) + "\",  // " + std::to_string(n) + "\n";
        }
        out += "};\n";
    };
    table("ProblemGivens", content.givens);
    out += "\n";
    table("ProblemAnswers", content.answers);
    out += "\n}  // namespace ayatile\n";
    return out;
}

}  // namespace ayatile::tools
