#pragma once
// Where the nodes of a surface lie along one ground axis, in growing order: a grid's spread
// evenly between the ends of its range, a formula's at the samples of a walk through it.
#include "FormulaPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The world coordinates of `count` nodes spread evenly from `low` to `high`, both ends exact.
inline std::vector<float> GridNodeCoordinates(float low, float high, int count)
{
    std::vector<float> nodes(count);
    for (int i = 0; i < count; ++i)
        nodes[i] = static_cast<float>(std::lerp(double(low), double(high), double(i) / (count - 1)));
    return nodes;
}

// The samples of a walk from `top` down to `bottom` by `step`, as a mesh pass takes them, at most
// `most` of them.
inline std::vector<float> WalkNodeCoordinates(float top, float bottom, float step, std::size_t most)
{
    std::vector<float> nodes;
    surflix::mesh::SampleSteps steps(surflix::mesh::Walk::through(top, bottom, step, true));
    while (!steps.done()) {
        if (nodes.size() >= most)
            break;
        nodes.push_back(steps.take());
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}
