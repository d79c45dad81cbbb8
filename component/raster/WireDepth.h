#pragma once
// The surface of a turned wire, filled into a depth buffer of its own without being shown, so
// that each mesh line is drawn only where no part of the surface lies nearer.
#include "DepthRaster.h"
#include "ScreenPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace surflix::raster {

class WireDepth {
public:
    // What the fill leaves in `sides` at a pixel: the side of the surface seen there.
    static constexpr std::uint32_t upperSeen = 0xFF000001u, underSeen = 0xFF000002u;

    WireDepth(const ScreenPlacement& placement, int width, int height)
        : placement_(placement)
        , depths_(width, height)
        , sides_(static_cast<std::size_t>(depths_.width()) * depths_.height(), 0)
    {
    }

    const ScreenPlacement& placement() const { return placement_; }
    DepthBuffer& depths() { return depths_; }
    PixelTarget sides() { return {sides_.data(), depths_.width()}; }

    // Whether a point of the surface at `node` is seen: no surface lies nearer at its pixel
    // than the rounding of the surface to pixel centres explains.
    bool seen(float x, float y, float depth) const
    {
        int column, row;
        if (!pixelOf(x, y, column, row))
            return true;
        const float nearest = depths_.at(column, row);
        if (nearest == DepthBuffer::farthest || depth + 1.0f >= nearest)
            return true; // within the least allowance
        if (depth + mostAllowance() < nearest)
            return false;
        return depth + allowance(column, row) >= nearest;
    }

    // Whether the upper side is seen at the pixel of (x, y); where no surface is, the upper.
    bool upperSideAt(float x, float y) const
    {
        int column, row;
        if (!pixelOf(x, y, column, row))
            return true;
        return sides_[static_cast<std::size_t>(row) * depths_.width() + static_cast<std::size_t>(column)] != underSeen;
    }

    // The parts of the straight line from a to b (positions and depths) that are seen, each
    // given to `run` as the fractions of the line at which it starts and at which it is first
    // hidden again (a line drawn up to that point leaves it out), or 1.
    template <class Run>
    void seenRuns(const ScreenNode& a, const ScreenNode& b, Run run) const
    {
        const float steps = std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
        const int count = std::clamp(static_cast<int>(steps), 1, maxSteps);
        int start = -1;
        for (int i = 0; i <= count; ++i) {
            const float t = static_cast<float>(i) / count;
            const bool shown = seen(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.depth + (b.depth - a.depth) * t);
            if (shown && start < 0)
                start = i;
            if (!shown && start >= 0) {
                run(static_cast<float>(start) / count, static_cast<float>(i) / count);
                start = -1;
            }
        }
        if (start >= 0)
            run(static_cast<float>(start) / count, 1.0f);
    }

private:
    // The pixel of the picture that (x, y) lies in, if any. Compared before the conversion (a
    // position may lie beyond the int range, or be no number); within the picture the
    // conversion's truncation is the floor.
    bool pixelOf(float x, float y, int& column, int& row) const
    {
        if (!(x >= 0 && y >= 0 && x < depths_.width() && y < depths_.height()))
            return false;
        column = static_cast<int>(x);
        row = static_cast<int>(y);
        return true;
    }

    // A segment longer than this many pixels reaches far beyond any picture.
    static constexpr int maxSteps = 1 << 16;

    // The surface's depth at a pixel holds at its centre; a point of it elsewhere in the pixel
    // differs by the surface's slope there, measured towards the neighbour nearer in depth on
    // each axis, so that a neighbour across a silhouette does not count.
    static constexpr float steepest = 50;

    float allowance(int column, int row) const
    {
        const float here = depths_.at(column, row);
        const auto slope = [&](int dc, int dr) {
            float least = steepest;
            for (int sign : {-1, 1}) {
                const int c = column + sign * dc, r = row + sign * dr;
                if (c < 0 || r < 0 || c >= depths_.width() || r >= depths_.height())
                    continue;
                const float there = depths_.at(c, r);
                if (there != DepthBuffer::farthest)
                    least = std::min(least, std::fabs(there - here));
            }
            return least;
        };
        return allowanceOf(slope(1, 0), slope(0, 1));
    }

    static float allowanceOf(float across, float down) { return 1.0f + std::sqrt(across * across + down * down); }
    // The allowance at the steepest slopes, which no pixel's exceeds.
    static float mostAllowance() { return allowanceOf(steepest, steepest); }

    ScreenPlacement placement_;
    DepthBuffer depths_;
    std::vector<std::uint32_t> sides_;
};

} // namespace surflix::raster
