// muParser's Eval on each demonstration formula at every sample of the grid, for comparison. It
// computes in double precision and squares by multiplying, so its values differ from evaluate's in
// the last bits; only its speed is of interest.
#include "DemonstrationFormulas.h"
#include "SampleGrid.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

namespace {

void BM_MuParser(benchmark::State& state)
{
    const SampleGrid& grid = sampleGrid();
    const char* const formula = demonstrationFormulas[state.range(0)];
    double x = 0;
    double y = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.DefineConst("pi", 3.141592653589793);
    parser.DefineConst("e", 2.71828182845905);
    parser.SetExpr(formula);
    for (auto _ : state) {
        for (int i = 0; i < SampleGrid::size; ++i) {
            x = grid.x[i];
            y = grid.y[i];
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    reportPerSample(state);
    state.SetLabel(formula);
}
BENCHMARK(BM_MuParser)->DenseRange(0, 8);

} // namespace
