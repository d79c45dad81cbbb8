#pragma once
// The nodes of a filled surface: heights over a grid whose columns lie at `xs` and rows at
// `zs`, both growing; NaN where the surface has no height (a hole).
#include <span>
#include <vector>

struct FilledNodes {
    std::vector<float> xs, zs;
    std::span<const float> heights; // heights[row * xs.size() + column]
    std::vector<float> heightStorage; // the heights, where the nodes own them
    // The mesh lines drawn over the fill: every rowStep-th row and columnStep-th column.
    int rowStep = 1, columnStep = 1;
};
