#pragma once
// What a viewer sees of surfaces made of triangles, found by casting a ray through the centre
// of every pixel and taking the nearest triangle it meets, in space and in double precision.
// The view is worked out here from the control's documented projection alone: the fixed
// oblique one (planex = x + k·z, planey = y + k·z with k = tan(150°)·cos(30°), the viewer
// towards growing x and z) or the turned one (the ground turned by the azimuth about the
// centre of its ranges, clockwise seen from above, its depth laid along a line 45 + tilt degrees
// below the horizontal, shortened to the sine of that angle; nearer is larger turned depth),
// then mapped onto the plot area.
#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

struct RayView {
    double azimuth = 0, tilt = 0;              // degrees; both 0 for the fixed view
    // The ranges; ymin and ymax are the plot plane's window mapped onto the plot area's rows:
    // the range of heights, or the frame a data plot fits to its data.
    double xmin, xmax, ymin, ymax, zmin, zmax;
    double realxmin, realxmax;
    int left, right, top, bottom; // the plot area
    int width, height;            // the picture, in pixels
};

// A surface over a grid: columns from xmin to xmax, rows from zmin to zmax, both evenly and
// ends included, or each node at its own x and z; heights[row * columns + column], NaN for
// none. Cell (c, r) is split along its diagonal from node (c, r) to node (c + 1, r + 1).
struct RayGrid {
    int columns, rows;
    std::vector<double> heights;
    std::vector<double> xs{}, zs{}; // each node's, in the order of the heights; empty for an even grid
};

// What a pixel shows: which surface (-1 for none) and which side of it.
struct RaySeen {
    int surface = -1;
    bool upper = false;
    bool edge = false; // an edge passes through the pixel's centre, or very near it
    double height = NAN; // the height of the point seen
    std::array<double, 3> point{}; // where the ray through the centre meets the surface: x, y, z
    bool operator==(const RaySeen& other) const { return surface == other.surface && upper == other.upper; }
};

class RayCastReference {
public:
    using Vector = std::array<double, 3>;

    explicit RayCastReference(const RayView& view) : view_(view)
    {
        // The screen position of a world point is linear in it: its gradients are found by
        // moving the point along each axis.
        const Vector origin{0, 0, 0};
        const auto [c0, r0] = screenOf(origin);
        for (int axis = 0; axis < 3; ++axis) {
            Vector moved = origin;
            moved[axis] = 1;
            const auto [c, r] = screenOf(moved);
            columnGradient_[axis] = c - c0;
            rowGradient_[axis] = r - r0;
        }
        columnAtOrigin_ = c0;
        rowAtOrigin_ = r0;
        direction_ = cross(columnGradient_, rowGradient_);
        // The ray runs towards the viewer: along it the depth the view documents grows.
        if (depthOf(direction_) - depthOf(origin) < 0)
            for (double& d : direction_)
                d = -d;
    }

    // The nearest surface at the centre of each pixel, row after row, at `devicePixels` device
    // pixels a pixel.
    std::vector<RaySeen> Cast(const std::vector<RayGrid>& surfaces, int devicePixels = 1) const
    {
        struct Triangle {
            Vector a, b, c;
            bool upperTowardsRay; // whether the ray meets its upper side
            int surface;
            double left, right, top, bottom; // its screen bounds
        };
        std::vector<Triangle> triangles;
        // The edges where a surface ends or turns over on the screen: its rim, a hole's rim, and
        // where a triangle whose upper side the ray meets joins one whose under side it meets.
        std::vector<std::pair<Vector, Vector>> silhouettes;
        for (int s = 0; s < static_cast<int>(surfaces.size()); ++s) {
            const RayGrid& grid = surfaces[s];
            // Each cell's lower (c, r)-(c+1, r)-(c+1, r+1) and upper (c, r)-(c+1, r+1)-(c, r+1)
            // triangle: 0 for none, 1 for one whose upper side the ray meets, -1 for its under side.
            std::vector<int> lower(static_cast<std::size_t>(grid.columns) * grid.rows), upper(lower.size());
            const auto cell = [&](std::vector<int>& of, int c, int r) {
                return c < 0 || r < 0 || c + 1 >= grid.columns || r + 1 >= grid.rows ? 0 : of[static_cast<std::size_t>(r) * grid.columns + c];
            };
            const auto at = [&](int c, int r) {
                const std::size_t i = static_cast<std::size_t>(r) * grid.columns + c;
                return grid.xs.empty() ? Vector{lerp(view_.xmin, view_.xmax, c, grid.columns), grid.heights[i],
                                                lerp(view_.zmin, view_.zmax, r, grid.rows)}
                                       : Vector{grid.xs[i], grid.heights[i], grid.zs[i]};
            };
            const auto node = [&](int c, int r) -> std::optional<Vector> {
                const Vector p = at(c, r);
                if (std::isnan(p[1]))
                    return std::nullopt;
                return p;
            };
            for (int r = 0; r + 1 < grid.rows; ++r)
                for (int c = 0; c + 1 < grid.columns; ++c) {
                    const auto n00 = node(c, r), n10 = node(c + 1, r), n01 = node(c, r + 1), n11 = node(c + 1, r + 1);
                    const auto add = [&](std::vector<int>& side, const Vector& a, const Vector& b, const Vector& cc,
                                         const Vector& along, const Vector& across) {
                        // The upper side's normal: across the rows (growing z) × along the columns.
                        const Vector up = cross(across, along);
                        Triangle t{a, b, cc, dot(up, direction_) > 0, s, 0, 0, 0, 0};
                        side[static_cast<std::size_t>(r) * grid.columns + c] = t.upperTowardsRay ? 1 : -1;
                        const auto [ca, ra] = screenOf(a);
                        const auto [cb, rb] = screenOf(b);
                        const auto [cc2, rc] = screenOf(cc);
                        t.left = std::min({ca, cb, cc2});
                        t.right = std::max({ca, cb, cc2});
                        t.top = std::min({ra, rb, rc});
                        t.bottom = std::max({ra, rb, rc});
                        triangles.push_back(t);
                    };
                    if (n00 && n11 && n10)
                        add(lower, *n00, *n10, *n11, minus(*n10, *n00), minus(*n11, *n10));
                    if (n00 && n11 && n01)
                        add(upper, *n00, *n11, *n01, minus(*n11, *n01), minus(*n01, *n00));
                }
            const auto edgeBetween = [&](int first, int second, int c1, int r1, int c2, int r2) {
                if (first == second) // inside a side, or where there is no surface
                    return;
                silhouettes.emplace_back(at(c1, r1), at(c2, r2));
            };
            for (int r = -1; r < grid.rows; ++r)
                for (int c = -1; c < grid.columns; ++c) {
                    // The diagonal; the column edge from (c+1, r) to (c+1, r+1); the row edge
                    // from (c, r+1) to (c+1, r+1).
                    if (c >= 0 && r >= 0)
                        edgeBetween(cell(lower, c, r), cell(upper, c, r), c, r, c + 1, r + 1);
                    if (r >= 0 && c + 1 < grid.columns && r + 1 < grid.rows)
                        edgeBetween(cell(lower, c, r), cell(upper, c + 1, r), c + 1, r, c + 1, r + 1);
                    if (c >= 0 && c + 1 < grid.columns && r + 1 < grid.rows)
                        edgeBetween(cell(upper, c, r), cell(lower, c, r + 1), c, r + 1, c + 1, r + 1);
                }
        }
        const int width = view_.width * devicePixels, height = view_.height * devicePixels;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        // Rays through each centre, and a little beside it: where they disagree, an edge passes
        // so near the centre that a raster's rounding may put the centre on either side.
        constexpr double beside = 0.02;
        constexpr std::array<std::array<double, 2>, 5> offsets{
            {{0, 0}, {-beside, -beside}, {beside, -beside}, {-beside, beside}, {beside, beside}}};
        std::vector<std::vector<RaySeen>> rays(offsets.size(), std::vector<RaySeen>(pixels));
        std::vector<std::vector<double>> nearest(offsets.size(),
                                                 std::vector<double>(pixels, -std::numeric_limits<double>::infinity()));
        for (const Triangle& t : triangles) {
            const int firstColumn = std::max(0, static_cast<int>(std::floor(t.left * devicePixels)) - 1);
            const int lastColumn = std::min(width - 1, static_cast<int>(std::ceil(t.right * devicePixels)) + 1);
            const int firstRow = std::max(0, static_cast<int>(std::floor(t.top * devicePixels)) - 1);
            const int lastRow = std::min(height - 1, static_cast<int>(std::ceil(t.bottom * devicePixels)) + 1);
            for (int row = firstRow; row <= lastRow; ++row)
                for (int column = firstColumn; column <= lastColumn; ++column)
                    for (std::size_t k = 0; k < offsets.size(); ++k) {
                        const Vector start = rayStart((column + 0.5 + offsets[k][0]) / devicePixels,
                                                      (row + 0.5 + offsets[k][1]) / devicePixels);
                        const std::optional<double> along = meet(start, t.a, t.b, t.c);
                        const std::size_t i = static_cast<std::size_t>(row) * width + column;
                        if (along && *along > nearest[k][i]) {
                            nearest[k][i] = *along;
                            rays[k][i] = {t.surface, t.upperTowardsRay, false, start[1] + *along * direction_[1]};
                            for (int axis = 0; axis < 3; ++axis)
                                rays[k][i].point[axis] = start[axis] + *along * direction_[axis];
                        }
                    }
        }
        std::vector<RaySeen> seen = rays[0];
        for (std::size_t i = 0; i < pixels; ++i)
            for (std::size_t k = 1; k < offsets.size(); ++k)
                if (!(rays[k][i] == seen[i]))
                    seen[i].edge = true;
        for (const auto& [from, to] : silhouettes) {
            auto [c1, r1] = screenOf(from);
            auto [c2, r2] = screenOf(to);
            c1 *= devicePixels, r1 *= devicePixels, c2 *= devicePixels, r2 *= devicePixels;
            const double length2 = (c2 - c1) * (c2 - c1) + (r2 - r1) * (r2 - r1);
            for (int row = std::max(0, int(std::floor(std::min(r1, r2))) - 2); row <= std::min(height - 1, int(std::ceil(std::max(r1, r2))) + 2); ++row)
                for (int column = std::max(0, int(std::floor(std::min(c1, c2))) - 2); column <= std::min(width - 1, int(std::ceil(std::max(c1, c2))) + 2); ++column) {
                    const double px = column + 0.5, py = row + 0.5;
                    const double t = length2 > 0 ? std::clamp(((px - c1) * (c2 - c1) + (py - r1) * (r2 - r1)) / length2, 0.0, 1.0) : 0;
                    const double dx = px - (c1 + t * (c2 - c1)), dy = py - (r1 + t * (r2 - r1));
                    if (dx * dx + dy * dy <= 1)
                        seen[static_cast<std::size_t>(row) * width + column].edge = true;
                }
        }
        return seen;
    }

private:
    static double lerp(double low, double high, int i, int count) { return low + (high - low) * i / (count - 1); }
    static Vector minus(const Vector& a, const Vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
    static double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    static Vector cross(const Vector& a, const Vector& b)
    {
        return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    }

    bool turned() const { return view_.azimuth != 0 || view_.tilt != 0; }

    // The view's depth of a point: larger is nearer.
    double depthOf(const Vector& p) const
    {
        if (!turned())
            return p[2];
        const double turn = view_.azimuth * std::numbers::pi / 180;
        const double cx = (view_.xmin + view_.xmax) / 2, cz = (view_.zmin + view_.zmax) / 2;
        return cz + (p[0] - cx) * std::sin(turn) + (p[2] - cz) * std::cos(turn);
    }

public:
    // Where the view puts a point on the plot plane, before the plane is mapped onto the plot area.
    std::pair<double, double> PlaneOf(const Vector& p) const
    {
        double planex, planey;
        if (!turned()) {
            const double k = std::tan(5 * std::numbers::pi / 6) * std::cos(std::numbers::pi / 6);
            planex = p[0] + k * p[2];
            planey = p[1] + k * p[2];
        } else {
            const double turn = view_.azimuth * std::numbers::pi / 180;
            const double lean = (45 + view_.tilt) * std::numbers::pi / 180;
            const double cx = (view_.xmin + view_.xmax) / 2, cz = (view_.zmin + view_.zmax) / 2;
            const double dx = p[0] - cx, dz = p[2] - cz;
            const double turnedx = cx + dx * std::cos(turn) - dz * std::sin(turn);
            const double depth = cz + dx * std::sin(turn) + dz * std::cos(turn);
            planex = turnedx - depth * std::sin(lean) * std::cos(lean);
            planey = p[1] - depth * std::sin(lean) * std::sin(lean);
        }
        return {planex, planey};
    }

private:
    std::pair<double, double> screenOf(const Vector& p) const
    {
        const auto [planex, planey] = PlaneOf(p);
        const double column =
            view_.left + (planex - view_.realxmin) * (view_.right - view_.left) / (view_.realxmax - view_.realxmin);
        const double row = view_.bottom - (planey - view_.ymin) * (view_.bottom - view_.top) / (view_.ymax - view_.ymin);
        return {column, row};
    }

    // A world point that lands on the screen at (column, row): the one in the plane of the
    // two gradients.
    Vector rayStart(double column, double row) const
    {
        const Vector& a = columnGradient_;
        const Vector& b = rowGradient_;
        const double aa = dot(a, a), ab = dot(a, b), bb = dot(b, b);
        const double wantA = column - columnAtOrigin_, wantB = row - rowAtOrigin_;
        const double det = aa * bb - ab * ab;
        const double lambda = (wantA * bb - wantB * ab) / det, mu = (wantB * aa - wantA * ab) / det;
        return {lambda * a[0] + mu * b[0], lambda * a[1] + mu * b[1], lambda * a[2] + mu * b[2]};
    }

    // Where the ray from `start` along the view's direction meets the triangle (Möller and
    // Trumbore), as a distance along it; none where it misses.
    std::optional<double> meet(const Vector& start, const Vector& a, const Vector& b, const Vector& c) const
    {
        const Vector e1 = minus(b, a), e2 = minus(c, a);
        const Vector p = cross(direction_, e2);
        const double det = dot(e1, p);
        if (det == 0)
            return std::nullopt;
        const Vector s = minus(start, a);
        // A ray through an edge meets both triangles that share it (the nearer is taken), and
        // one through a silhouette's edge meets the triangle, whatever the rounding.
        constexpr double onEdge = 1e-9;
        const double u = dot(s, p) / det;
        if (u < -onEdge || u > 1 + onEdge)
            return std::nullopt;
        const Vector q = cross(s, e1);
        const double v = dot(direction_, q) / det;
        if (v < -onEdge || u + v > 1 + onEdge)
            return std::nullopt;
        return dot(e2, q) / det;
    }

    RayView view_;
    Vector columnGradient_, rowGradient_, direction_;
    double columnAtOrigin_, rowAtOrigin_;
};

// The pixels within a pixel of an edge of the reference: where its view changes between
// neighbouring pixels (between surfaces, sides or the background), and along the surfaces'
// silhouettes.
inline std::vector<bool> NearEdges(const std::vector<RaySeen>& reference, int width, int height)
{
    std::vector<bool> near(reference.size());
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const RaySeen& here = reference[static_cast<std::size_t>(row) * width + column];
            bool nearEdge = here.edge;
            for (int dy = -1; dy <= 1 && !nearEdge; ++dy)
                for (int dx = -1; dx <= 1 && !nearEdge; ++dx) {
                    const int r = row + dy, c = column + dx;
                    if (r >= 0 && c >= 0 && r < height && c < width
                        && !(reference[static_cast<std::size_t>(r) * width + c] == here))
                        nearEdge = true;
                }
            near[static_cast<std::size_t>(row) * width + column] = nearEdge;
        }
    return near;
}

// The pixels farther than a pixel from an edge that do not show what the reference shows.
inline int WrongPixelsAwayFromEdges(const std::vector<RaySeen>& reference, const std::vector<RaySeen>& shown, int width,
                                    int height)
{
    const std::vector<bool> near = NearEdges(reference, width, height);
    int wrong = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        wrong += !near[i] && !(shown[i] == reference[i]);
    return wrong;
}
