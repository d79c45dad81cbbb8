// The point of the front-most surface under a position of the control, found from the depth that
// the picture's buffers hold at its device pixel: the placement of the surfaces taken back from
// the pixel's centre and depth gives the point in space, and the plot whose triangles pass
// through that point is the surface seen there.
#include "Surflix.h"

#include "DataBlocks.h"
#include "DataFileReader.h"
#include "FilledNodes.h"
#include "KeptWireDepth.h"
#include "NodeCoordinates.h"
#include "PictureDepth.h"
#include "PlacementInverse.h"
#include "WireDepth.h"
#include "evaluate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using surflix::picking::PlacementInverse;
using surflix::raster::DepthBuffer;
using surflix::raster::ScreenPlacement;

namespace {
// A point this near a plot's triangles, in device pixels, lies on them: their depth at a pixel's
// centre rounds their corners to a fraction of a pixel.
constexpr double onSurface = 1.0;
// How far past a cell's side a point may lie and still be on the cell, as a share of the cell.
constexpr double pastSide = 1e-3;

// The cell of growing nodes `at` that holds `coordinate`, and the share of the way across it.
std::optional<std::pair<int, double>> cellOf(const std::vector<float>& at, double coordinate)
{
    if (at.size() < 2)
        return std::nullopt;
    const auto above = std::upper_bound(at.begin(), at.end(), coordinate);
    const int cell = std::clamp(static_cast<int>(above - at.begin()) - 1, 0, static_cast<int>(at.size()) - 2);
    const double share = (coordinate - at[cell]) / (double(at[cell + 1]) - at[cell]);
    if (!(share >= -pastSide && share <= 1 + pastSide))
        return std::nullopt;
    return std::pair{cell, share};
}

// The nodes of a surface at columns `xs` and rows `zs`, and its height at a node (NaN for none).
struct NodeRows {
    std::vector<float> xs, zs;
    std::function<double(int column, int row)> height;
};

// The height that the surface's triangles give at (x, z), each cell split along its diagonal from
// node (c, r) to node (c + 1, r + 1); none outside the nodes and over a triangle left out.
std::optional<double> drawnHeight(const NodeRows& surface, double x, double z)
{
    const auto column = cellOf(surface.xs, x), row = cellOf(surface.zs, z);
    if (!column || !row)
        return std::nullopt;
    const auto [c, u] = *column;
    const auto [r, v] = *row;
    const double h00 = surface.height(c, r), h11 = surface.height(c + 1, r + 1);
    const double height = u >= v ? h00 + u * (surface.height(c + 1, r) - h00) + v * (h11 - surface.height(c + 1, r))
                                 : h00 + v * (surface.height(c, r + 1) - h00) + u * (h11 - surface.height(c, r + 1));
    if (!std::isfinite(height))
        return std::nullopt;
    return height;
}

// The same for a grid whose nodes each lie at a place of their own, where cells may overlap
// over the ground: of the heights its triangles give at (x, z), the one nearest `near`.
std::optional<double> drawnHeight(const DataBlock& grid, double x, double z, double near)
{
    struct Node {
        double x, z, height;
    };
    const auto node = [&](int c, int r) {
        const std::size_t i = static_cast<std::size_t>(r) * grid.columns + c;
        return Node{grid.x[i], grid.depth[i], grid.height[i]};
    };
    std::optional<double> nearest;
    const auto tryTriangle = [&](const Node& p, const Node& q, const Node& t) {
        if (x < std::min({p.x, q.x, t.x}) || x > std::max({p.x, q.x, t.x}) || z < std::min({p.z, q.z, t.z})
            || z > std::max({p.z, q.z, t.z}))
            return;
        const double determinant = (q.x - p.x) * (t.z - p.z) - (t.x - p.x) * (q.z - p.z);
        if (determinant == 0)
            return;
        const double towardsQ = ((x - p.x) * (t.z - p.z) - (t.x - p.x) * (z - p.z)) / determinant;
        const double towardsT = ((q.x - p.x) * (z - p.z) - (x - p.x) * (q.z - p.z)) / determinant;
        if (!(towardsQ >= -pastSide && towardsT >= -pastSide && towardsQ + towardsT <= 1 + pastSide))
            return;
        const double height = p.height + towardsQ * (q.height - p.height) + towardsT * (t.height - p.height);
        if (std::isfinite(height) && (!nearest || std::fabs(height - near) < std::fabs(*nearest - near)))
            nearest = height;
    };
    for (int r = 0; r + 1 < grid.rows; ++r)
        for (int c = 0; c + 1 < grid.columns; ++c) {
            tryTriangle(node(c, r), node(c + 1, r), node(c + 1, r + 1));
            tryTriangle(node(c, r), node(c + 1, r + 1), node(c, r + 1));
        }
    return nearest;
}

// A plot whose surface the picture holds: the height its triangles give at (x, z), the one
// nearest `near` where they overlap, and the value shown there.
struct PlottedSurface {
    std::function<std::optional<double>(double x, double z, double near)> drawnHeight;
    std::function<double(double x, double z, double drawn)> value;
};
} // namespace

void TSurflix::keepwiresurface(surflix::raster::WireDepth& wire)
{
    DepthBuffer& depths = wire.depths();
    if (wiresurface_ && wiresurface_->depths.width() == depths.width()
        && wiresurface_->depths.height() == depths.height()) {
        for (int y = 0; y < depths.height(); ++y) {
            float* kept = wiresurface_->depths.row(y);
            const float* drawn = depths.row(y);
            for (int x = 0; x < depths.width(); ++x)
                kept[x] = std::max(kept[x], drawn[x]);
        }
        wiresurface_->placement = wire.placement();
        return;
    }
    wiresurface_ = std::make_unique<KeptWireDepth>(KeptWireDepth{wire.placement(), std::move(depths)});
}

std::optional<TPick> TSurflix::slx_surfaceat(double X, double Y)
{
    // The surfaces of the formula and grid plots in the picture.
    std::vector<PlottedSurface> surfaces;
    const auto add = [&](const KeptPlot& kept, const std::string& source) {
        const auto asDrawn = [](double, double, double drawn) { return drawn; };
        const auto over = [](NodeRows nodes) {
            return [nodes = std::move(nodes)](double x, double z, double) { return drawnHeight(nodes, x, z); };
        };
        const KeptGrid* grid = std::get_if<KeptGrid>(&kept);
        const KeptDataFile* file = std::get_if<KeptDataFile>(&kept);
        if (grid && grid->columns >= 2 && grid->rows >= 2) {
            const int columns = grid->columns, rows = grid->rows;
            const std::span<const float> heights = grid->heights;
            surfaces.push_back({over({GridNodeCoordinates(Fslx_drawxmin, Fslx_drawxmax, columns),
                                      GridNodeCoordinates(Fslx_drawzmin, Fslx_drawzmax, rows),
                                      [heights, columns](int c, int r) { return heights[std::size_t(r) * columns + c]; }}),
                                asDrawn});
        } else if (std::holds_alternative<KeptFormula>(kept)) {
            // The evaluator reads the text with a second terminating zero, as a plot copies it.
            const auto at = [this, text = source + '\0'](double x, double z) {
                int code = 0, position = 0;
                const double variables[2] = {z, x};
                const long double value = evaluate(text.c_str(), code, position, Fvarcount, variables, Fvarnames, 0);
                const float stored = static_cast<float>(value);
                return code == 0 && std::isfinite(stored) ? double(stored) : std::numeric_limits<double>::quiet_NaN();
            };
            NodeRows nodes{WalkNodeCoordinates(Fslx_drawxmax, Fslx_drawxmin, Fslx_fun_xlinestep, mostFilledNodes),
                           WalkNodeCoordinates(Fslx_drawzmax, Fslx_drawzmin, Fslx_fun_zlinestep, mostFilledNodes), {}};
            nodes.height = [at, xs = nodes.xs, zs = nodes.zs](int c, int r) { return at(xs[c], zs[r]); };
            // Where the formula has no value between its samples, the height drawn there.
            surfaces.push_back({over(std::move(nodes)), [at](double x, double z, double drawn) {
                                    const double value = at(x, z);
                                    return std::isnan(value) ? drawn : value;
                                }});
        } else if (file && file->data) {
            for (const DataBlock& block : file->data->blocks)
                if (block.IsGrid())
                    surfaces.push_back({[&block](double x, double z, double near) { return drawnHeight(block, x, z, near); },
                                        asDrawn});
        }
    };
    for (const PlotRecord& plot : earlierplots_)
        add(plot.kept, plot.source);
    if (lastinpicture_)
        add(keptlast(), Flastsource);
    if (surfaces.empty())
        return std::nullopt;

    // The buffers the surfaces were drawn into: the fills' at their finest resolution, and the
    // turned wires'.
    struct Layer {
        const ScreenPlacement& placement;
        const DepthBuffer& depths;
        int devicePixels;
    };
    std::vector<Layer> layers;
    if (depth_ && depth_->placement) {
        const surflix::raster::DepthLayer& layer = depth_->record ? *depth_->record : *depth_->picture;
        layers.push_back({*depth_->placement, layer.depths, layer.devicePixels});
    }
    if (wiresurface_)
        layers.push_back({wiresurface_->placement, wiresurface_->depths, 1});

    const auto middle = [](float low, float high) { return (static_cast<double>(low) + high) / 2; };
    const auto extent = [](float low, float high) { return (static_cast<double>(high) - low) / 2; };
    const PlacementInverse::Point base{middle(Fslx_drawxmin, Fslx_drawxmax), middle(Fslx_drawymin, Fslx_drawymax),
                                       middle(Fslx_drawzmin, Fslx_drawzmax)};
    const PlacementInverse::Point steps{extent(Fslx_drawxmin, Fslx_drawxmax), extent(Fslx_drawymin, Fslx_drawymax),
                                        extent(Fslx_drawzmin, Fslx_drawzmax)};
    std::optional<TPick> found;
    double nearest = -std::numeric_limits<double>::infinity();
    for (const Layer& layer : layers) {
        const double column = std::floor(X * layer.devicePixels), row = std::floor(Y * layer.devicePixels);
        if (!(column >= 0 && row >= 0 && column < layer.depths.width() && row < layer.depths.height()))
            continue;
        const float depth = layer.depths.at(static_cast<int>(column), static_cast<int>(row));
        // Nearness compared across resolutions: depth grows with the device pixels.
        if (depth == DepthBuffer::farthest || double(depth) / layer.devicePixels <= nearest)
            continue;
        const PlacementInverse inverse(layer.placement, layer.devicePixels, base, steps);
        const std::optional<PlacementInverse::Point> point = inverse.pointAt(column + 0.5, row + 0.5, depth);
        if (!point)
            continue;
        const auto [x, y, z] = *point;
        // The surface whose triangles pass through the point; none at a marker's pixels.
        double closest = onSurface;
        for (const PlottedSurface& surface : surfaces) {
            const std::optional<double> height = surface.drawnHeight(x, z, y);
            if (!height)
                continue;
            const double miss = std::fabs(*height - y) * inverse.pixelsPerHeight();
                if (miss > closest)
                continue;
            closest = miss;
            nearest = double(depth) / layer.devicePixels;
            found = TPick{pkSample, static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y)),
                          {static_cast<float>(z), static_cast<float>(x), static_cast<float>(surface.value(x, z, *height))}};
        }
    }
    return found;
}
