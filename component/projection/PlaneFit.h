#pragma once
// Fitting a stretch of the plot plane into the pixels of a picture with room left at its ends.
#include "PlaneProjection.h"

#include <algorithm>
#include <cmath>

// Maps [low, high] into the `pixels` of an axis less `pad` at each end: the range the whole
// axis then shows. Fewer than half the pixels are never left to the data.
inline void FitInto(float low, float high, long long pixels, int pad, float& shownLow, float& shownHigh)
{
    const double inside = std::max<double>({double(pixels) - 2.0 * pad, pixels / 2.0, 1.0});
    const double perPixel = (double(high) - low) / inside;
    shownLow = static_cast<float>(low - pad * perPixel);
    shownHigh = static_cast<float>(high + pad * perPixel);
}

// The bounds on the plot plane of the box [xmin, xmax] x [ymin, ymax] x [zmin, zmax]: where
// `plane` puts its eight corners.
struct PlaneExtent {
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
};

inline PlaneExtent ProjectedBox(const PlaneProjection& plane, float xmin, float xmax, float ymin, float ymax, float zmin,
                                float zmax)
{
    PlaneExtent extent;
    for (const float x : {xmin, xmax})
        for (const float y : {ymin, ymax})
            for (const float z : {zmin, zmax}) {
                float planex, planey;
                plane.project(x, y, z, planex, planey);
                extent.left = std::min(extent.left, planex);
                extent.right = std::max(extent.right, planex);
                extent.bottom = std::min(extent.bottom, planey);
                extent.top = std::max(extent.top, planey);
            }
    return extent;
}
