// Filled surfaces: grids of heights filled and lit through the depth buffer, at the
// demonstration's size and at a full-HD one, and a turn of a filled formula surface.
#include "DemonstrationFormulas.h"
#include "Presets.h"
#include "SineGrid.h"
#include "Surflix.h"
#include "TurnSteps.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// 126 × 126 at 559 × 340 (the demonstration's mesh and picture), 500 × 500 at 1920 × 1080;
// coloured by height and lit.
void BM_FilledGrid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TSurflix surflix;
    if (n <= 126)
        surflix.resize(559, 340);
    else
        surflix.resize(1920, 1080);
    ApplyDemonstrationValues(surflix);
    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    surflix.set_slx_colorbyheight(true);
    surflix.set_slx_azimuth(30);
    surflix.set_slx_tilt(20);
    surflix.slx_cleargraph();
    const std::vector<float> heights = sineGrid(n);
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromgrid(heights, n, n));
    }
    state.counters["cells"] = double(n - 1) * (n - 1);
}
BENCHMARK(BM_FilledGrid)->Arg(126)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demonstration's first formula filled (its samples 0.05 apart, 126 × 126), as BM_Plot
// draws its wire.
void BM_FilledPlot(benchmark::State& state)
{
    TSurflix surflix;
    surflix.resize(559, 340);
    ApplyDemonstrationValues(surflix);
    surflix.set_slx_surfacestyle(state.range(0) ? SurfaceStyles::ssFilledWire : SurfaceStyles::ssFilled);
    surflix.slx_cleargraph();
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(demonstrationFormulas[0]));
    }
}
BENCHMARK(BM_FilledPlot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// BM_TurnStep of a filled surface: one step of a right-button drag to the finished picture.
void BM_FilledTurnStep(benchmark::State& state)
{
    TSurflix surflix;
    surflix.resize(559, 340);
    ApplyDemonstrationValues(surflix);
    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    surflix.slx_cleargraph();
    RunTurnSteps(state, surflix);
}
BENCHMARK(BM_FilledTurnStep)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
