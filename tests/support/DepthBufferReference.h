#pragma once
// Which pixels of a formula's mesh a viewer sees, found without a floating horizon: the surface
// is drawn as triangles into a depth buffer, and a point of a mesh line is seen when nothing
// nearer covers its pixel. The view is the turned one the control documents (ViewRotation.h),
// computed here from that description alone: the ground turned by the azimuth about the centre
// of its ranges, clockwise seen from above, then its depth laid along a line 45 + tilt degrees
// below the horizontal, shortened to the sine of that angle; nearer the viewer is larger
// turned depth.
#include "PixelSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

struct ReferenceView {
    double azimuth, tilt;         // degrees
    double xmin, xmax, zmin, zmax; // the ground ranges
    double ymin, ymax, realxmin, realxmax;
    int left, right, top, bottom; // the plot area
    int width, height;            // the picture
};

// A formula value at (depth z, x); NaN where the formula has no value (a gap in the surface).
using SurfaceHeight = std::function<double(double z, double x)>;

class DepthBufferReference {
public:
    // The surface sampled every `sampleStep` along both ground axes from the ranges' minima.
    DepthBufferReference(const ReferenceView& view, SurfaceHeight height, double sampleStep)
        : view_(view)
        , height_(std::move(height))
        , sampleStep_(sampleStep)
        , depths_(static_cast<std::size_t>(view.width) * view.height, -std::numeric_limits<double>::infinity())
    {
        const double turn = view.azimuth * std::numbers::pi / 180;
        const double lean = (45 + view.tilt) * std::numbers::pi / 180;
        cos_ = std::cos(turn);
        sin_ = std::sin(turn);
        depthx_ = -std::sin(lean) * std::cos(lean);
        depthy_ = -std::sin(lean) * std::sin(lean);
        fillDepths();
    }

    // The pixels of the mesh lines of constant z (and of constant x) at `lineStep` apart, seen
    // when no surface lies nearer than `tolerance` in front of them. The lines at the ranges'
    // ends are left out when `withRim` is false.
    PixelSet VisibleMesh(double lineStep, double tolerance, bool withRim) const
    {
        return meshPixels(lineStep, tolerance, withRim, Kept::seen);
    }

    // The pixels of the same lines where a surface lies more than `tolerance` in front of them.
    PixelSet HiddenMesh(double lineStep, double tolerance, bool withRim) const
    {
        return meshPixels(lineStep, tolerance, withRim, Kept::hidden);
    }

    // The pixels a correct picture must leave out, whatever its rounding: those of the hidden
    // parts of the lines within the rim that lie farther than a pixel from every part seen, the
    // rim included, and from `away`.
    PixelSet SurelyHidden(double lineStep, double tolerance, const PixelSet& away) const
    {
        PixelSet near = meshPixels(lineStep, tolerance, true, Kept::seen);
        near.insert(away.begin(), away.end());
        return AwayFrom(HiddenMesh(lineStep, tolerance, false), near);
    }

    // The pixels of the mesh's segments that join a sample without a value to one with a
    // value. The plot draws such a segment, from height 0, only when its walk comes from the
    // gap, which the view decides: a matter of sampling, not of hidden lines.
    PixelSet GapSkirts(double lineStep) const { return meshPixels(lineStep, 0, true, Kept::skirts); }

private:
    enum class Kept { seen, hidden, skirts };

    PixelSet meshPixels(double lineStep, double tolerance, bool withRim, Kept kept) const
    {
        PixelSet pixels;
        const auto lines = [&](double low, double high, bool constantDepth) {
            const int count = static_cast<int>(std::lround((high - low) / lineStep));
            for (int i = withRim ? 0 : 1; i <= (withRim ? count : count - 1); ++i)
                traceLine(low + i * lineStep, constantDepth, tolerance, pixels, kept);
        };
        lines(view_.zmin, view_.zmax, true);
        lines(view_.xmin, view_.xmax, false);
        return pixels;
    }

    struct ScreenPoint {
        double column, row, depth;
        bool valid;
    };

    ScreenPoint project(double z, double x) const { return project(z, x, height_(z, x)); }

    ScreenPoint project(double z, double x, double y) const
    {
        if (!std::isfinite(y))
            return {0, 0, 0, false};
        const double cx = (view_.xmin + view_.xmax) / 2, cz = (view_.zmin + view_.zmax) / 2;
        const double dx = x - cx, dz = z - cz;
        const double turnedx = cx + dx * cos_ - dz * sin_;
        const double depth = cz + dx * sin_ + dz * cos_;
        const double planex = turnedx + depth * depthx_;
        const double planey = y + depth * depthy_;
        const double column = view_.left + (planex - view_.realxmin) * (view_.right - view_.left) / (view_.realxmax - view_.realxmin);
        const double row = view_.bottom - (planey - view_.ymin) * (view_.bottom - view_.top) / (view_.ymax - view_.ymin);
        return {column, row, depth, true};
    }

    std::size_t indexOf(int column, int row) const { return static_cast<std::size_t>(row) * view_.width + column; }

    double depthAt(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= view_.width || row >= view_.height)
            return -std::numeric_limits<double>::infinity();
        return depths_[indexOf(column, row)];
    }

    void fillDepths()
    {
        const double step = sampleStep_;
        const int columns = static_cast<int>(std::lround((view_.xmax - view_.xmin) / step));
        const int rows = static_cast<int>(std::lround((view_.zmax - view_.zmin) / step));
        std::vector<ScreenPoint> grid;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i)
                grid.push_back(project(view_.zmin + j * step, view_.xmin + i * step));
        const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * (columns + 1) + i]; };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                fillTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                fillTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }

    // Every pixel whose centre the triangle covers keeps the nearest depth there.
    void fillTriangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c)
    {
        if (!a.valid || !b.valid || !c.valid)
            return;
        const double area = (b.column - a.column) * (c.row - a.row) - (c.column - a.column) * (b.row - a.row);
        if (area == 0)
            return;
        const int firstColumn = static_cast<int>(std::floor(std::min({a.column, b.column, c.column})));
        const int lastColumn = static_cast<int>(std::ceil(std::max({a.column, b.column, c.column})));
        const int firstRow = static_cast<int>(std::floor(std::min({a.row, b.row, c.row})));
        const int lastRow = static_cast<int>(std::ceil(std::max({a.row, b.row, c.row})));
        for (int row = std::max(firstRow, 0); row <= std::min(lastRow, view_.height - 1); ++row)
            for (int column = std::max(firstColumn, 0); column <= std::min(lastColumn, view_.width - 1); ++column) {
                const double px = column + 0.5, py = row + 0.5;
                const double wa = ((b.column - px) * (c.row - py) - (c.column - px) * (b.row - py)) / area;
                const double wb = ((c.column - px) * (a.row - py) - (a.column - px) * (c.row - py)) / area;
                const double wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                double& depth = depths_[indexOf(column, row)];
                depth = std::max(depth, wa * a.depth + wb * b.depth + wc * c.depth);
            }
    }

    // Walks a mesh line from sample to sample, `sampleStep` apart, as straight segments
    // between samples that have values (the same flat pieces as the triangles), in steps far
    // below a pixel, and keeps the pixels where it is seen (or hidden, as `kept` asks). Only rows
    // of the plot area count: the horizons start at its edges.
    // For skirts, instead, every pixel of the segments that join a sample without a value,
    // taken at height 0, to one with a value.
    void traceLine(double line, bool constantDepth, double tolerance, PixelSet& seen, Kept kept) const
    {
        const double low = constantDepth ? view_.xmin : view_.zmin, high = constantDepth ? view_.xmax : view_.zmax;
        const int samples = static_cast<int>(std::lround((high - low) / sampleStep_));
        const auto sample = [&](int k) {
            const double along = low + k * sampleStep_;
            return constantDepth ? project(line, along) : project(along, line);
        };
        constexpr int stepsPerSegment = 64;
        const bool skirts = kept == Kept::skirts;
        Pixel lastKept{std::numeric_limits<int>::min(), 0};
        for (int k = 0; k < samples; ++k) {
            ScreenPoint a = sample(k), b = sample(k + 1);
            if (skirts) {
                if (a.valid == b.valid)
                    continue;
                (a.valid ? b : a) = project(constantDepth ? line : low + (a.valid ? k + 1 : k) * sampleStep_,
                                            constantDepth ? low + (a.valid ? k + 1 : k) * sampleStep_ : line, 0);
            } else if (!a.valid || !b.valid) {
                continue;
            }
            for (int step = 0; step <= stepsPerSegment; ++step) {
                const double t = static_cast<double>(step) / stepsPerSegment;
                const double column = a.column + (b.column - a.column) * t, row = a.row + (b.row - a.row) * t;
                const double depth = a.depth + (b.depth - a.depth) * t;
                // The horizon test takes the columns 1 to the plot area's right edge.
                if (column < 1 || column >= view_.right + 1 || row < view_.top || row >= view_.bottom + 1)
                    continue;
                const int pixelColumn = static_cast<int>(std::floor(column)), pixelRow = static_cast<int>(std::floor(row));
                const bool front = depth >= depthAt(pixelColumn, pixelRow) - tolerance;
                // Most steps land in the pixel of the one before; the set holds it already.
                const Pixel pixel{pixelColumn, pixelRow};
                if ((skirts || front == (kept == Kept::seen)) && pixel != lastKept) {
                    seen.insert(pixel);
                    lastKept = pixel;
                }
            }
        }
    }

    ReferenceView view_;
    SurfaceHeight height_;
    double sampleStep_;
    std::vector<double> depths_;
    double cos_, sin_, depthx_, depthy_;
};
