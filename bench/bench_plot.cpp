// Whole plots with the demonstration's property values on a control of the size the
// demonstration window gives it: formula surfaces and point files.
#include "DemonstrationFormulas.h"
#include "Presets.h"
#include "Surflix.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <random>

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

// n random triples in the demonstration's ranges, written once per size.
std::string pointFile(const QTemporaryDir& dir, int n)
{
    const std::string path = dir.filePath(QString("points-%1.txt").arg(n)).toStdString();
    if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
        std::mt19937 random(n);
        std::uniform_real_distribution<float> range(-3.14f, 3.14f);
        for (int i = 0; i < n; ++i)
            std::fprintf(file, "%.6g %.6g %.6g\n", range(random), range(random), range(random));
        std::fclose(file);
    }
    return path;
}

void BM_PointFile(benchmark::State& state)
{
    static const QTemporaryDir dir;
    const std::string path = pointFile(dir, static_cast<int>(state.range(0)));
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
} // namespace
