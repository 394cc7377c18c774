/*
 * Times solution counting, grading, the bank check and bank generation. Puzzles and banks used as
 * input are built before the timed loop, so their cost stays out of the figures, and DoNotOptimize
 * keeps the compiler from dropping calls whose results go unused. Values given to Arg arrive
 * through state.range(0).
 */
#include <benchmark/benchmark.h>

#include "bank/ProblemBank.h"
#include "tools/BankCheck.h"
#include "tools/Generator.h"
#include "tools/Solver.h"

namespace {

using namespace ayatile;
using namespace ayatile::tools;

// The number must be 1 to 100: slot 0 of a freshly filled bank is empty, and dereferencing it
// would be undefined.
Board BankProblem(int number) {
    ProblemBank bank;
    FillProblemBank(bank);
    return *BoardFromRecord(*bank.GivenTable[number]);
}

// Counting to two on the bank's 22-given problems (34, 71, 74, 79), the work the check does per problem.
void BM_CountSolutions22Givens(benchmark::State& state) {
    const Board puzzle = BankProblem(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A limit of two is enough to tell a single solution from several.
        benchmark::DoNotOptimize(CountSolutions(puzzle, 2));
    }
}
// Each problem runs five times, and only the statistics over those runs are printed.
BENCHMARK(BM_CountSolutions22Givens)
    ->Arg(34)
    ->Arg(71)
    ->Arg(74)
    ->Arg(79)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A puzzle that forces the search to branch deeply.
void BM_CountSolutionsDeepSearch(benchmark::State& state) {
    const Board puzzle =
        *BoardFromText("800000000003600000070090200050007000000045700000100030001000068008500010090000400");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountSolutions(puzzle, 2));
    }
}
BENCHMARK(BM_CountSolutionsDeepSearch)->Unit(benchmark::kMicrosecond);

void BM_GradeProblem(benchmark::State& state) {
    const Board puzzle = BankProblem(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Grade(puzzle));
    }
}
BENCHMARK(BM_GradeProblem)->Arg(1)->Arg(34)->Arg(85)->Unit(benchmark::kMicrosecond);

void BM_CheckWholeBank(benchmark::State& state) {
    ProblemBank bank;
    FillProblemBank(bank);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckBank(bank));
    }
}
BENCHMARK(BM_CheckWholeBank)->Unit(benchmark::kMillisecond);

void BM_GenerateWholeBank(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateBank(static_cast<std::uint64_t>(state.range(0))));
    }
}
// Three iterations are fixed for each argument, instead of letting the library choose a count from
// the running time.
BENCHMARK(BM_GenerateWholeBank)->Arg(2718)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
