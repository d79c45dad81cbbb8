// One evaluation of each formula of the demonstration's formula box, walking a grid of x and y
// so that the values vary as they do over a drawn surface.
#include "DemonstrationFormulas.h"
#include "evaluate.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace {

constexpr int gridSide = 16;

// x and y over [-3, 3] × [-3, 3], row by row.
std::array<std::array<double, 2>, gridSide * gridSide> makeGrid()
{
    std::array<std::array<double, 2>, gridSide * gridSide> grid{};
    for (int row = 0; row < gridSide; ++row) {
        for (int column = 0; column < gridSide; ++column)
            grid[row * gridSide + column] = {-3.0 + 6.0 * column / (gridSide - 1),
                                             -3.0 + 6.0 * row / (gridSide - 1)};
    }
    return grid;
}

void BM_Evaluate(benchmark::State& state)
{
    static const auto grid = makeGrid();
    const char* const formula = demonstrationFormulas[state.range(0)];
    const char* const names[] = {"x", "y"};
    std::size_t cell = 0;
    for (auto _ : state) {
        int code = 0;
        int pos = 0;
        benchmark::DoNotOptimize(evaluate(formula, code, pos, 2, grid[cell].data(), names, 0));
        cell = (cell + 1) % grid.size();
    }
    state.SetLabel(formula);
}
BENCHMARK(BM_Evaluate)->DenseRange(0, 8);

} // namespace
