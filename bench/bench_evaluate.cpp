// evaluate, the interpreter of the formula text, on each formula of the demonstration's formula box
// at every sample of the grid.
#include "DemonstrationFormulas.h"
#include "SampleGrid.h"
#include "evaluate.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Evaluate(benchmark::State& state)
{
    const SampleGrid& grid = sampleGrid();
    const char* const formula = demonstrationFormulas[state.range(0)];
    const char* const names[] = {"x", "y"};
    for (auto _ : state) {
        for (int i = 0; i < SampleGrid::size; ++i) {
            const double values[] = {grid.x[i], grid.y[i]};
            int code = 0;
            int pos = 0;
            benchmark::DoNotOptimize(evaluate(formula, code, pos, 2, values, names, 0));
        }
    }
    reportPerSample(state);
    state.SetLabel(formula);
}
BENCHMARK(BM_Evaluate)->DenseRange(0, 8);

} // namespace
