// Whole plots with the demonstration's property values on a control of the size the
// demonstration window gives it: formula surfaces, point files and a wheel zoom.
#include "BandsAhead.h"
#include "CanvasRecord.h"
#include "DemonstrationFormulas.h"
#include "Presets.h"
#include "RandomPointFile.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"
#include "TurnSteps.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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
    surflix.set_slx_colorbyheight(state.range(1) != 0);
    const char* formula = demonstrationFormulas[state.range(0)];
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(formula));
    }
    state.SetLabel(formula);
}
// The second argument colours the mesh by height.
BENCHMARK(BM_Plot)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Unit(benchmark::kMillisecond);

// A surface from an n x n grid of heights in memory (a ripple) over the demonstration's ranges:
// 63 is the demonstration's count of lines per pass, 126 its samples per line; 500 is the grid
// that examples/python/bench_grid.py plots from Python, to compare with. The time includes the
// copy the control keeps for a redraw.
void BM_GridPlot(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    const int n = static_cast<int>(state.range(0));
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            const double x = -3.14 + 6.28 * column / (n - 1), z = -3.14 + 6.28 * row / (n - 1);
            heights[row * n + column] = static_cast<float>(std::sin(std::hypot(x, z) * 2) / (1 + std::hypot(x, z)) * 3);
        }
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromgrid(heights, n, n));
    }
    state.counters["samples"] = 2.0 * n * n;
}
BENCHMARK(BM_GridPlot)->Arg(63)->Arg(126)->Arg(252)->Arg(500)->Unit(benchmark::kMillisecond);

// The same plots in a turned view: the projection turns every point, and the passes walk the
// ground from the ends the view needs (here both from their minimum up).
void BM_PlotTurned(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    surflix.set_slx_azimuth(150);
    surflix.set_slx_tilt(15);
    const char* formula = demonstrationFormulas[state.range(0)];
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(formula));
    }
    state.SetLabel(formula);
}
BENCHMARK(BM_PlotTurned)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The same plots while the canvas keeps a record of its shapes, as on a high-density
// screen or for SVG, PDF and scaled pictures.
void BM_PlotRecorded(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    surflix.Canvas()->StartRecording();
    const char* formula = demonstrationFormulas[state.range(0)];
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(formula));
    }
    state.counters["shapes"] = double(surflix.Canvas()->Record()->Shapes().size());
    state.SetLabel(formula);
}
BENCHMARK(BM_PlotRecorded)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// How the cost grows with the picture and with the mesh: the first formula on a control of
// width x height, with every step of the mesh divided by `finer` (finer^2 times the samples).
void plotScaled(benchmark::State& state, float azimuth, float tilt)
{
    TSurflix surflix;
    surflix.resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    ApplyDemonstrationValues(surflix);
    surflix.set_slx_azimuth(azimuth);
    surflix.set_slx_tilt(tilt);
    const auto finer = static_cast<float>(state.range(3));
    surflix.set_slx_fun_xlinestep(surflix.slx_fun_xlinestep() / finer);
    surflix.set_slx_fun_zlinestep(surflix.slx_fun_zlinestep() / finer);
    surflix.set_slx_fun_step(surflix.slx_fun_step() / finer);
    const char* formula = demonstrationFormulas[state.range(0)];
    for (auto _ : state) {
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromfunction(formula));
    }
    state.SetLabel(formula);
}

void BM_PlotScaled(benchmark::State& state)
{
    plotScaled(state, 0, 0);
}
BENCHMARK(BM_PlotScaled)
    ->ArgNames({"formula", "width", "height", "finer"})
    ->Args({0, 559, 340, 1})
    ->Args({0, 1920, 1080, 1})
    ->Args({0, 559, 340, 4})
    ->Args({0, 1920, 1080, 4})
    ->UseRealTime() // the finest meshes are evaluated by worker threads too
    ->Unit(benchmark::kMillisecond);

// The same turned as BM_PlotTurned is, as one step of turning a fine mesh on a large screen.
void BM_PlotScaledTurned(benchmark::State& state)
{
    plotScaled(state, 150, 15);
}
BENCHMARK(BM_PlotScaledTurned)
    ->ArgNames({"formula", "width", "height", "finer"})
    ->Args({0, 1920, 1080, 4})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// BM_PlotScaled's large picture with the samples evaluated by up to this many worker threads
// ahead of the passes (0: by the passes themselves), whatever the plot's size, in the time the
// plot takes to appear.
void BM_PlotWorkers(benchmark::State& state)
{
    surflix::EvaluationThreading& threading = surflix::evaluationThreading();
    const surflix::EvaluationThreading saved = threading;
    threading = {static_cast<int>(state.range(4)), 0};
    BM_PlotScaled(state);
    threading = saved;
}
BENCHMARK(BM_PlotWorkers)
    ->ArgNames({"formula", "width", "height", "finer", "workers"})
    ->ArgsProduct({{0, 3}, {1920}, {1080}, {1, 2, 4}, {0, 1, 2, 4}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
// Ten million triples (about 300 MB of text) are more than automatic sizing keeps in memory,
// so that case reads the file twice.
BENCHMARK(BM_PointFile)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The same files plotted as data files: read as rows of x, depth and height, then fitted.
void BM_DataFile(benchmark::State& state)
{
    static const QTemporaryDir dir;
    const std::string path = RandomPointFile(dir, static_cast<int>(state.range(0)));
    TSurflix surflix;
    prepare(surflix);
    for (auto _ : state) {
        ApplyDemonstrationValues(surflix);
        surflix.slx_cleargraph();
        benchmark::DoNotOptimize(surflix.slx_drawfromdatafile(path.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DataFile)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One wheel notch over the middle of the plot to the finished picture, alternately in and
// out so that the view stays the same size.
void BM_WheelZoom(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    surflix.slx_drawfromfunction(demonstrationFormulas[0]);
    SurfaceExplorer explorer(&surflix);
    const QPointF middle((surflix.Fleft + surflix.Fright) / 2, (surflix.Ftop + surflix.Fbottom) / 2);
    double notches = 1;
    for (auto _ : state) {
        explorer.Zoom(middle, notches);
        explorer.Redraw();
        notches = -notches;
    }
}
BENCHMARK(BM_WheelZoom)->Unit(benchmark::kMillisecond);

// One step of a right-button drag to the finished picture (TurnSteps.h).
void BM_TurnStep(benchmark::State& state)
{
    TSurflix surflix;
    prepare(surflix);
    RunTurnSteps(state, surflix);
}
BENCHMARK(BM_TurnStep)->Unit(benchmark::kMillisecond);
} // namespace
