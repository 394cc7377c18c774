// ayatile-bank: prints, checks and remakes the game's built-in problem bank.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bank/ProblemBank.h"
#include "tools/BankCheck.h"
#include "tools/Board.h"
#include "tools/Generator.h"

namespace {

using namespace ayatile;
using namespace ayatile::tools;

constexpr std::string_view Usage =
    "usage: ayatile-bank dump\n"
    "       ayatile-bank check\n"
    "       ayatile-bank generate --seed S --out FILE\n";

int Dump() {
    ProblemBank bank;
    FillProblemBank(bank);
    for (int n = 1; n <= ProblemCount; ++n) {
        std::string line = std::to_string(n);
        for (const auto* table : {&bank.GivenTable, &bank.AnswerTable}) {
            line += ' ';
            const auto& record = (*table)[n];
            if (!record) {
                std::cerr << "ayatile-bank: the bank has no problem " << n << '\n';
                return 1;
            }
            for (const auto value : *record) {
                line += static_cast<char>('0' + value);
            }
        }
        std::cout << line << '\n';
    }
    return 0;
}

// The exit status carries the result, so a script can tell a bank with failures (1) from one
// without (0).
int Check() {
    ProblemBank bank;
    FillProblemBank(bank);
    const BankReport report = CheckBank(bank);
    PrintReport(std::cout, report);
    return report.failures.empty() ? 0 : 1;
}

// Expects the arguments after the command word, as name and value pairs in either order. Returns 2
// for bad usage, 1 when the file cannot be written and 0 on success.
int Generate(const std::vector<std::string_view>& args) {
    std::uint64_t seed = 0;
    bool haveSeed = false;
    std::string out;
    // Stops before a trailing name without a value; the odd count is rejected after the loop.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seed") {
            const auto text = args[i + 1];
            const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
            // The whole text must be consumed: "12x" parses as 12 but stops at the x, so it is
            // refused.
            haveSeed = result.ec == std::errc{} && result.ptr == text.data() + text.size();
            if (!haveSeed) {
                std::cerr << "ayatile-bank: the seed must be a whole number from 0 to 2^64 - 1\n";
                return 2;
            }
        } else if (args[i] == "--out") {
            out = std::string(args[i + 1]);
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    if (!haveSeed || out.empty() || args.size() % 2 != 0) {
        std::cerr << Usage;
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // The bank is built before the output is opened, so an existing file is not truncated until
    // the new text is ready.
    const std::string source = ContentSource(GenerateBank(seed), seed);
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << source;
    // Closing flushes the buffered text, so the test below also catches errors that appear only at
    // that point, such as a full disk.
    file.close();
    if (!file) {
        std::cerr << "ayatile-bank: cannot write " << out << "\n";
        return 1;
    }
    std::cerr << "ayatile-bank: wrote " << out << " in " << static_cast<long>(took.count()) << " ms\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "dump") {
        return Dump();
    }
    if (args.size() == 1 && args[0] == "check") {
        return Check();
    }
    if (!args.empty() && args[0] == "generate") {
        // Drops the command word, leaving only the options.
        return Generate({args.begin() + 1, args.end()});
    }
    std::cerr << Usage;
    return 2;
}
