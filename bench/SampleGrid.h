#pragma once
// The samples that every per-sample benchmark evaluates, so that their times compare: x and y
// over [-3, 3] × [-3, 3] on a 16 × 16 grid, row by row, both varying from sample to sample.
#include <benchmark/benchmark.h>

#include <array>

struct SampleGrid {
    static constexpr int size = 16 * 16;
    std::array<double, size> x{};
    std::array<double, size> y{};
};

inline const SampleGrid& sampleGrid()
{
    static const SampleGrid grid = [] {
        SampleGrid g;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                g.x[row * 16 + column] = -3.0 + 6.0 * column / 15;
                g.y[row * 16 + column] = -3.0 + 6.0 * row / 15;
            }
        }
        return g;
    }();
    return grid;
}

// Reports the time per sample as the counter "per_sample", beside the time per pass over the grid.
inline void reportPerSample(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        SampleGrid::size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
