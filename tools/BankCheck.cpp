#include "tools/BankCheck.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "tools/Solver.h"

namespace ayatile::tools {
namespace {

// to_chars writes no terminating zero, so the string ends at the pointer it returns. Sixteen
// characters hold a 32-bit int with its sign, which takes at most 11.
std::string Num(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Appends `item` to a list of items separated by `separator`.
void Join(std::string& list, char separator, const std::string& item) {
    if (!list.empty()) {
        list += separator;
    }
    list += item;
}

std::string Problem(int number) {
    return "problem " + Num(number) + ": ";
}

// Two decimals are kept even when they are zero: 24.9 becomes "24.90".
std::string Fixed2(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

// "0,4" for bits 0 and 4; values start at `first`.
std::string ListOf(std::uint16_t mask, int first) {
    if (mask == 0) {
        return "-";
    }
    std::string text;
    for (int i = 0; i < 9; ++i) {
        if ((mask >> i) & 1u) {
            Join(text, ',', Num(i + first));
        }
    }
    return text;
}

// Adds spaces after the text, or before it when `right` is set so that numbers line up at their
// last digit. Longer text is not cut and pushes the later columns along.
std::string Padded(std::string text, std::size_t width, bool right = false) {
    if (text.size() < width) {
        text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    }
    return text;
}

std::string LevelCounts(const std::array<int, LevelCount>& counts) {
    std::string text;
    for (const int c : counts) {
        Join(text, '/', Num(c));
    }
    return text;
}

std::string NumberList(const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers) {
        Join(text, ' ', Num(n));
    }
    return text.empty() ? "none" : text;
}

// What the checks gather over all the problems, beside the report.
struct Gathered {
    std::map<Board, int> firstWithForm;
    std::vector<int> lateBlock;
    std::vector<int> elimination;
};

// The checks of problem n, whose givens and answer both read as boards.
void CheckBoards(int n, const Board& givens, const Board& answer, BankReport& report, Gathered& gathered) {
    ProblemReport& p = report.problems[n - 1];
    auto& failures = report.failures;
    p.present = true;

    for (int cell = 0; cell < CellCount; ++cell) {
        if (givens[cell] != 0 && givens[cell] != answer[cell]) {
            failures.push_back(Problem(n) + "the given at cell " + Num(cell) + " differs from the answer");
            break;
        }
    }
    Board solution{};
    p.solutions = CountSolutions(givens, 2, &solution);
    if (p.solutions != 1) {
        failures.push_back(Problem(n) + Num(p.solutions) + (p.solutions == 2 ? " or more" : "") +
                           " completions, needs exactly one");
    } else if (solution != answer) {
        failures.push_back(Problem(n) + "its one completion is not the answer");
    }
    p.givens = GivenCount(givens);
    if (p.givens != GivenCounts[n - 1]) {
        failures.push_back(Problem(n) + Num(p.givens) + " givens, the list says " + Num(GivenCounts[n - 1]));
    }
    for (const auto& fixed : FixedProblems) {
        if (fixed.number == n && (TextOf(givens) != fixed.givens || TextOf(answer) != fixed.answer)) {
            failures.push_back(Problem(n) + "differs from its fixed records");
        }
    }

    p.level = Grade(givens);
    if (p.level == Level::None) {
        failures.push_back(Problem(n) + "no rule set completes it: it needs guessing");
    }
    if (n > GroupSize && p.level == Level::Block) {
        gathered.lateBlock.push_back(n);
    }
    if (p.level == Level::Elimination) {
        gathered.elimination.push_back(n);
    }
    const int group = (n - 1) / GroupSize;
    ++report.levels[group][static_cast<int>(p.level)];
    report.givensPerGroup[group] += p.givens;

    p.symmetry = PatternSymmetry(givens);
    if (p.symmetry) {
        failures.push_back(Problem(n) + "its given cells are symmetric under the " +
                           std::string(NameOf(*p.symmetry)));
    }
    p.features = FeaturesOf(givens);
    report.features.emptyBlock += p.features.emptyBlocks != 0 ? 1 : 0;
    report.features.emptyRow += p.features.emptyRows != 0 ? 1 : 0;
    report.features.emptyColumn += p.features.emptyColumns != 0 ? 1 : 0;
    report.features.missingColour += p.features.missingColours != 0 ? 1 : 0;

    if (IsCompleteBoard(answer)) {
        const auto [at, inserted] = gathered.firstWithForm.emplace(CanonicalForm(answer), n);
        if (!inserted) {
            failures.push_back("problems " + Num(at->second) + " and " + Num(n) +
                               ": the same answer, up to colours and a rotation or reflection");
        }
    }
}

}  // namespace

BankReport CheckBank(const ProblemBank& bank) {
    BankReport report;
    auto& failures = report.failures;

    if (bank.GivenTable[0].has_value() || bank.AnswerTable[0].has_value()) {
        failures.emplace_back("slot 0: holds a record, but belongs to no problem");
    }

    Gathered gathered;
    for (int n = 1; n <= ProblemCount; ++n) {
        ProblemReport& p = report.problems[n - 1];
        p.number = n;
        const auto& givenRecord = bank.GivenTable[n];
        const auto& answerRecord = bank.AnswerTable[n];
        if (!givenRecord || !answerRecord) {
            failures.push_back(Problem(n) + "slot is empty");
            continue;
        }
        const auto givens = BoardFromRecord(*givenRecord);
        const auto answer = BoardFromRecord(*answerRecord);
        if (!givens) {
            failures.push_back(Problem(n) + "a given value lies outside 0 to 9");
        }
        if (!answer || !IsCompleteBoard(*answer)) {
            failures.push_back(Problem(n) + "the answer is not a complete board");
        }
        if (givens && answer) {
            CheckBoards(n, *givens, *answer, report, gathered);
        }
    }

    for (int group = 0; group < GroupCount; ++group) {
        std::array<int, LevelCount> got{};
        std::copy(report.levels[group].begin() + 1, report.levels[group].end(), got.begin());
        if (got != LevelProfile[group]) {
            failures.push_back("problems " + Num(group * GroupSize + 1) + "-" + Num((group + 1) * GroupSize) +
                               ": levels " + LevelCounts(got) + ", the profile says " +
                               LevelCounts(LevelProfile[group]));
        }
    }
    const std::vector<int> wantLateBlock(LateBlockProblems.begin(), LateBlockProblems.end());
    if (gathered.lateBlock != wantLateBlock) {
        failures.push_back("block-only problems beyond 20: " + NumberList(gathered.lateBlock) +
                           ", should be " + NumberList(wantLateBlock));
    }
    if (gathered.elimination != std::vector<int>{EliminationProblem}) {
        failures.push_back("problems that need elimination: " + NumberList(gathered.elimination) +
                           ", should be " + Num(EliminationProblem) + " alone");
    }
    const auto count = [&](std::string_view what, int got, int want) {
        if (got != want) {
            failures.push_back("problems with " + std::string(what) + ": " + Num(got) + ", should be " +
                               Num(want));
        }
    };
    count("an empty block", report.features.emptyBlock, FeatureTargets.emptyBlock);
    count("an empty row", report.features.emptyRow, FeatureTargets.emptyRow);
    count("an empty column", report.features.emptyColumn, FeatureTargets.emptyColumn);
    count("a colour without givens", report.features.missingColour, FeatureTargets.missingColour);
    return report;
}

void PrintReport(std::ostream& out, const BankReport& report) {
    out << "  No  givens  solutions  level          empty blocks  empty rows  empty columns  missing "
           "colours\n";
    for (const auto& p : report.problems) {
        out << Padded(Num(p.number), 4, true);
        if (!p.present) {
            out << "  (no record)\n";
            continue;
        }
        // The widths match the header line above, so a change to one needs a change to the other.
        out << Padded(Num(p.givens), 8, true) << Padded(Num(p.solutions), 11, true) << "  "
            << Padded(std::string(NameOf(p.level)), 15) << Padded(ListOf(p.features.emptyBlocks, 0), 14)
            << Padded(ListOf(p.features.emptyRows, 0), 12) << Padded(ListOf(p.features.emptyColumns, 0), 15)
            << ListOf(p.features.missingColours, 1) << "\n";
    }

    out << "\nproblems  block  row/column  single-colour  elimination  none  mean givens\n";
    for (int group = 0; group < GroupCount; ++group) {
        const auto& levels = report.levels[group];
        // Index 0, the "none" column, is printed after the four levels. The mean divides by the
        // full group size: 498 givens in a group give 24.90.
        out << Padded(Num(group * GroupSize + 1) + "-" + Num((group + 1) * GroupSize), 8)
            << Padded(Num(levels[1]), 7, true) << Padded(Num(levels[2]), 12, true)
            << Padded(Num(levels[3]), 15, true) << Padded(Num(levels[4]), 13, true)
            << Padded(Num(levels[0]), 6, true)
            << Padded(Fixed2(report.givensPerGroup[group] / static_cast<double>(GroupSize)), 13, true)
            << "\n";
    }
    out << "\nproblems with an empty block " << report.features.emptyBlock << ", an empty row "
        << report.features.emptyRow << ", an empty column " << report.features.emptyColumn
        << ", a colour without givens " << report.features.missingColour << "\n";

    if (report.failures.empty()) {
        out << "\nall requirements met\n";
    } else {
        out << "\n" << report.failures.size() << " requirement(s) fail:\n";
        for (const auto& failure : report.failures) {
            out << "FAIL " << failure << "\n";
        }
    }
}

}  // namespace ayatile::tools
