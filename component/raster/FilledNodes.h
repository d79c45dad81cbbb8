#pragma once
// The nodes of a filled surface: heights over a grid whose columns lie at `xs` and rows at
// `zs`, both growing; NaN where the surface has no height (a hole).
#include <cstddef>
#include <span>
#include <vector>

// A filled surface holds its nodes in memory: some 64 MB at most.
inline constexpr std::size_t mostFilledNodes = std::size_t(1) << 21;

struct FilledNodes {
    std::vector<float> xs, zs;
    std::span<const float> heights; // heights[row * xs.size() + column]
    std::vector<float> heightStorage; // the heights, where the nodes own them
    // The mesh lines drawn over the fill: every rowStep-th row and columnStep-th column.
    int rowStep = 1, columnStep = 1;
};
