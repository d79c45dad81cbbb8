#pragma once
// Where a point in space lands on the screen in device pixels, and how near the viewer it is.
#include "DepthRaster.h"
#include "PlaneProjection.h"
#include "ScreenMapping.h"

#include <array>
#include <cmath>

namespace surflix::raster {

// Where a point in space lands on the screen, in pixels before truncation, and how near the
// viewer it is. Both the projection and the mapping are linear in the point, so the viewer's
// direction is the one along which no point moves on the screen: across the screen's two
// gradients, towards the viewer as the screen's x and upward y turn.
class ScreenPlacement {
public:
    ScreenPlacement(const PlaneProjection& plane, const ScreenMapping& mapping, std::array<double, 3> centre,
                    std::array<double, 3> extent)
        : plane_(plane)
        , mapping_(mapping)
        , centre_(centre)
    {
        const std::array<double, 2> atCentre = screenOf(centre);
        std::array<std::array<double, 2>, 3> gradient;
        for (int axis = 0; axis < 3; ++axis) {
            std::array<double, 3> moved = centre;
            const double step = extent[axis] > 0 && std::isfinite(extent[axis]) ? extent[axis] : 1;
            moved[axis] += step;
            const std::array<double, 2> at = screenOf(moved);
            gradient[axis] = {(at[0] - atCentre[0]) / step, -(at[1] - atCentre[1]) / step};
        }
        // The gradients of the screen's x and upward y over (x, y, z), and their cross product.
        const auto a = [&](int axis) { return gradient[axis][0]; };
        const auto u = [&](int axis) { return gradient[axis][1]; };
        toViewer_ = {a(1) * u(2) - a(2) * u(1), a(2) * u(0) - a(0) * u(2), a(0) * u(1) - a(1) * u(0)};
        // Depth in units of about a pixel: the cross product of two gradients of some pixels a
        // world unit grows with the square of their length.
        const double length = std::sqrt(toViewer_[0] * toViewer_[0] + toViewer_[1] * toViewer_[1]
                                        + toViewer_[2] * toViewer_[2]);
        const double unit = length > 0 && std::isfinite(length) ? 1 / std::sqrt(length) : 0;
        for (double& share : toViewer_)
            share *= unit;
    }

    // The node at world (x, height, z), `devicePixels` to a pixel.
    ScreenNode place(float x, float height, float z, int devicePixels) const
    {
        float planex, planey;
        plane_.project(x, height, z, planex, planey);
        const long double row = mapping_.rows.position(planey);
        const long double column = mapping_.columns.position(planex);
        ScreenNode node;
        node.x = static_cast<float>(column * devicePixels);
        node.y = static_cast<float>(row * devicePixels);
        node.depth = static_cast<float>(((x - centre_[0]) * toViewer_[0] + (height - centre_[1]) * toViewer_[1]
                                         + (z - centre_[2]) * toViewer_[2])
                                        * devicePixels);
        node.height = height;
        node.valid = std::isfinite(node.x) && std::isfinite(node.y) && std::isfinite(node.depth);
        return node;
    }

private:
    std::array<double, 2> screenOf(const std::array<double, 3>& point) const
    {
        float planex, planey;
        plane_.project(static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2]), planex,
                       planey);
        return {static_cast<double>(mapping_.columns.position(planex)),
                static_cast<double>(mapping_.rows.position(planey))};
    }

    PlaneProjection plane_;
    ScreenMapping mapping_;
    std::array<double, 3> centre_;
    std::array<double, 3> toViewer_;
};

} // namespace surflix::raster
