#pragma once
// sin(x)·sin(z) on an n × n grid over the demonstration's ranges, row after row (z growing from
// row to row, x from column to column), as the filled benchmarks and their peers plot it.
#include <cmath>
#include <cstddef>
#include <vector>

inline double sineGridCoordinate(int index, int n)
{
    return -3.14 + 6.28 * index / (n - 1);
}

inline std::vector<float> sineGrid(int n)
{
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            heights[static_cast<std::size_t>(row) * n + column] =
                static_cast<float>(std::sin(sineGridCoordinate(column, n)) * std::sin(sineGridCoordinate(row, n)));
    return heights;
}
