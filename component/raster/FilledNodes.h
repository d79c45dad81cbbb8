#pragma once
// The nodes of a filled surface: heights over a grid whose columns lie at `xs` and rows at
// `zs`, both growing; NaN where the surface has no height (a hole). A grid read from a data
// file need not be rectilinear: each of its nodes has an x and a depth of its own.
#include <cstddef>
#include <span>
#include <vector>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::raster {
struct FilledNodes {
    std::vector<float> xs, zs;
    std::span<const float> heights; // heights[row * columns() + column]
    std::vector<float> heightStorage; // the heights, where the nodes own them
    // The mesh lines drawn over the fill: every rowStep-th row and columnStep-th column.
    int rowStep = 1, columnStep = 1;
    // Where each node lies, row after row, in a grid of `nodeColumns` columns; empty where the
    // nodes lie at xs and zs.
    std::span<const float> nodeXs, nodeZs;
    int nodeColumns = 0;

    bool perNode() const { return !nodeXs.empty(); }
    int columns() const { return perNode() ? nodeColumns : static_cast<int>(xs.size()); }
    int rows() const { return perNode() ? static_cast<int>(heights.size() / nodeColumns) : static_cast<int>(zs.size()); }
    std::size_t index(int row, int column) const { return static_cast<std::size_t>(row) * columns() + column; }
    float x(int row, int column) const { return perNode() ? nodeXs[index(row, column)] : xs[column]; }
    float z(int row, int column) const { return perNode() ? nodeZs[index(row, column)] : zs[row]; }
};
} // namespace surflix::raster
using surflix::raster::FilledNodes;

// A filled surface holds its nodes in memory: some 64 MB at most.
inline constexpr std::size_t mostFilledNodes = std::size_t(1) << 21;
