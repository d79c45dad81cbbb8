#pragma once
// The point in space that a placement put at a screen position with a depth. A placement is
// affine in the point, so its steps along the three axes from one point give its matrix, and
// the matrix's inverse takes a position and a depth back to the point.
#include "ScreenPlacement.h"

#include <array>
#include <cmath>
#include <optional>

namespace surflix::picking {

class PlacementInverse {
public:
    using Point = std::array<double, 3>;

    // `base` is any point of the view and `steps` moves along each axis that the float
    // placement resolves well: about the ranges' middle and half their extents.
    PlacementInverse(const raster::ScreenPlacement& placement, int devicePixels, Point base, Point steps)
        : base_(base)
    {
        const raster::ScreenNode at = placement.place(float(base[0]), float(base[1]), float(base[2]), devicePixels);
        screenBase_ = {at.x, at.y, at.depth};
        for (int axis = 0; axis < 3; ++axis) {
            Point moved = base;
            const double step = steps[axis] > 0 && std::isfinite(steps[axis]) ? steps[axis] : 1;
            moved[axis] += step;
            const raster::ScreenNode there =
                placement.place(float(moved[0]), float(moved[1]), float(moved[2]), devicePixels);
            const Point screen{there.x, there.y, there.depth};
            for (int k = 0; k < 3; ++k)
                matrix_[k][axis] = (screen[k] - screenBase_[k]) / step;
        }
        const auto& m = matrix_;
        const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                                   - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                                   + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        invertible_ = determinant != 0 && std::isfinite(determinant);
        if (!invertible_)
            return;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // The cofactor of (c, r), for the inverse's (r, c).
                const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inverse_[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / determinant;
            }
    }

    // The point at screen position (x, y), in device pixels, and `depth`; none for a view
    // seen edge-on.
    std::optional<Point> pointAt(double x, double y, double depth) const
    {
        if (!invertible_)
            return std::nullopt;
        const Point moved{x - screenBase_[0], y - screenBase_[1], depth - screenBase_[2]};
        Point point;
        for (int r = 0; r < 3; ++r)
            point[r] = base_[r] + inverse_[r][0] * moved[0] + inverse_[r][1] * moved[1] + inverse_[r][2] * moved[2];
        return point;
    }

    // How far, in device pixels of screen and depth, a point moves as its height grows by one.
    double pixelsPerHeight() const
    {
        return std::sqrt(matrix_[0][1] * matrix_[0][1] + matrix_[1][1] * matrix_[1][1] + matrix_[2][1] * matrix_[2][1]);
    }

private:
    Point base_, screenBase_;
    std::array<Point, 3> matrix_{}, inverse_{}; // matrix_[screen k][axis]
    bool invertible_ = false;
};

} // namespace surflix::picking
