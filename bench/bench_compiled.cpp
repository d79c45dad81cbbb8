// The compiled form of each demonstration formula over the sample grid in one run, beside the same
// formula written by hand in C++ (the floor). Both are checked against evaluate before they are
// timed, so that they compute what the plot needs.
#include "CompiledFormula.h"
#include "DemonstrationFormulas.h"
#include "NativeFormulas.h"
#include "SampleGrid.h"
#include "evaluate.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <utility>

namespace {

using surflix::evaluation::CompiledFormula;
using surflix::evaluation::Variables;

const char* const names[] = {"x", "y"};

struct GridResults {
    std::array<long double, SampleGrid::size> values{};
    std::array<int, SampleGrid::size> codes{};
    std::array<int, SampleGrid::size> positions{};
};

// True when every sample has the value bits and the code that evaluate gives.
bool sameAsEvaluate(const char* formula, const GridResults& results)
{
    const SampleGrid& grid = sampleGrid();
    for (int i = 0; i < SampleGrid::size; ++i) {
        const double values[] = {grid.x[i], grid.y[i]};
        int code = 0;
        int pos = 0;
        const long double expected = evaluate(formula, code, pos, 2, values, names, 0);
        if (std::memcmp(&expected, &results.values[i], 10) != 0 || code != results.codes[i])
            return false;
    }
    return true;
}

void BM_Sample(benchmark::State& state)
{
    const SampleGrid& grid = sampleGrid();
    const char* const formula = demonstrationFormulas[state.range(0)];
    CompiledFormula compiled(formula, evalseparator, Variables{2, nullptr, names});
    const double* const variables[] = {grid.x.data(), grid.y.data()};
    GridResults results;
    const auto run = [&] {
        compiled.run(SampleGrid::size, variables, results.values.data(), results.codes.data(),
                     results.positions.data());
    };
    run();
    if (!sameAsEvaluate(formula, results))
        state.SkipWithError("the compiled form differs from evaluate");
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(results);
    }
    reportPerSample(state);
    state.SetLabel(formula);
}
BENCHMARK(BM_Sample)->DenseRange(0, 8);

template <int formula>
void runNative(benchmark::State& state)
{
    const SampleGrid& grid = sampleGrid();
    GridResults results;
    const auto run = [&] {
        for (int i = 0; i < SampleGrid::size; ++i) {
            results.codes[i] = 0;
            results.values[i] = native::evaluate<formula>(grid.x[i], grid.y[i], results.codes[i]);
        }
    };
    run();
    if (!sameAsEvaluate(demonstrationFormulas[formula], results))
        state.SkipWithError("the hand-written formula differs from evaluate");
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(results);
    }
    reportPerSample(state);
    state.SetLabel(demonstrationFormulas[formula]);
}

template <int... formula>
void runNative(benchmark::State& state, std::integer_sequence<int, formula...>)
{
    ((state.range(0) == formula ? runNative<formula>(state) : void()), ...);
}

void BM_Native(benchmark::State& state)
{
    runNative(state, std::make_integer_sequence<int, std::size(demonstrationFormulas)>());
}
BENCHMARK(BM_Native)->DenseRange(0, 8);

} // namespace
