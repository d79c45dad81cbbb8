// Whole plots with the demonstration's property values on a control of the size the
// demonstration window gives it: formula surfaces, point files and a wheel zoom.
#include "DemonstrationFormulas.h"
#include "Presets.h"
#include "RandomPointFile.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"

#include <benchmark/benchmark.h>

namespace {
void prepare(TSurflix& surflix)
{
    surflix.resize(559, 340);
    ApplyDemonstrationValues(surflix);
    surflix.slx_cleargraph();
}

void BM_Plot(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    const char* formula = demonstrationFormulas[state.range(0)];
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(formula));
    }
    state.SetLabel(formula);
}
BENCHMARK(BM_Plot)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_PointFile(benchmark::State& state)
{
    static const QTemporaryDir dir;
    const std::string path = RandomPointFile(dir, static_cast<int>(state.range(0)));
    TSurflix surflix;
    prepare(surflix);
    for (auto _ : state) {
        ApplyDemonstrationValues(surflix); // automatic sizing changes the ranges
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfrompoints(path.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointFile)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One wheel notch over the middle of the plot to the finished picture, alternately in and
// out so that the view stays the same size.
void BM_WheelZoom(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    surflix.slx_drawfromfunction(demonstrationFormulas[0]);
    SurfaceExplorer explorer(&surflix, &surflix);
    const QPointF middle((surflix.Fleft + surflix.Fright) / 2, (surflix.Ftop + surflix.Fbottom) / 2);
    double notches = 1;
    for (auto _ : state) {
        explorer.Zoom(middle, notches);
        explorer.Redraw();
        notches = -notches;
    }
}
BENCHMARK(BM_WheelZoom)->Unit(benchmark::kMillisecond);
} // namespace
