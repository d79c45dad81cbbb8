#include "DepthRaster.h"

#include <algorithm>
#include <cmath>

namespace surflix::raster {

DepthBuffer::DepthBuffer(int width, int height)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
    , depths_(static_cast<std::size_t>(width_) * height_, farthest)
{
}

DepthBuffer::DepthBuffer(int width, int height, Unwritten)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
    , depths_(static_cast<std::size_t>(width_) * height_)
{
}

void DepthBuffer::Clear(int firstRow, int endRow)
{
    const int first = std::clamp(firstRow, 0, height_), end = std::clamp(endRow, first, height_);
    std::fill(row(first), row(end), farthest);
}

namespace {
// Edges are tested in fixed point, 8 bits below the pixel, so that two triangles that share an
// edge cover each pixel centre on it exactly once: no pixel is left out between cells.
constexpr int subpixelBits = 8;
constexpr float subpixels = 1 << subpixelBits;
// Beyond this many device pixels from the picture a position would overflow the edge tests'
// products; a triangle reaching so far is left out.
constexpr float farthestPosition = 4.0e6f;

constexpr long long one = 1 << subpixelBits, half = one / 2;

// The whole pixels below a fixed-point value: the shift rounds towards minus infinity.
long long floorPixels(long long value)
{
    return value >> subpixelBits;
}

struct FixedPoint {
    long long x, y;
};

// `byHeight` and `lit` as the shading has them: each inner loop of the fill takes its own.
template <bool byHeight, bool lit>
[[gnu::always_inline]] inline std::uint32_t shade(const Shading& shading, bool upper, float height, float nx, float ny,
                                                  float nz)
{
    std::uint32_t base = upper ? shading.top : shading.under;
    if constexpr (byHeight) {
        const double bin = (static_cast<double>(height) - shading.low) * shading.scale;
        const int index = !(bin > 0) ? 0 : bin >= 255 ? 255 : static_cast<int>(bin);
        base = shading.heightTable[index];
    }
    if constexpr (!lit)
        return base;
    // The normal of the side seen, towards the viewer.
    if (!upper) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
    }
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    float diffuse = 0, highlight = 0;
    if (length > 0 && nz > 0) {
        // The light from the upper left over the viewer's shoulder, and the half-way direction
        // between it and the viewer, both of unit length.
        constexpr float lx = -0.3651484f, ly = 0.4564355f, lz = 0.8111071f;
        constexpr float hx = -0.1889822f, hy = 0.2362278f, hz = 0.9531483f;
        const float inverse = 1 / length;
        diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) * inverse);
        float h = std::max(0.0f, (nx * hx + ny * hy + nz * hz) * inverse);
        h *= h; // the highlight falls off as the 32nd power
        h *= h;
        h *= h;
        h *= h;
        h *= h;
        highlight = 0.25f * h;
    }
    // Each channel is scaled by the same factor and then moved towards white by the same
    // share: the ratios of the channels' differences, which make the hue, are kept.
    const float lightness = 0.3f + 0.7f * diffuse;
    const auto channel = [&](int shift) {
        const float scaled = static_cast<float>(base >> shift & 0xFF) * lightness;
        const float lightened = scaled + (255 - scaled) * highlight;
        return static_cast<std::uint32_t>(lightened + 0.5f) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

bool placeable(const ScreenNode& node)
{
    return node.valid && std::fabs(node.x) < farthestPosition && std::fabs(node.y) < farthestPosition
        && std::isfinite(node.depth);
}

FixedPoint fixedOf(const ScreenNode& node)
{
    return {node.fixedX, node.fixedY};
}

// An edge from a to b; a point p is inside where (b - a) × (p - a) > 0, on the edge where it is
// 0: an edge that runs downwards, or leftwards along a row, keeps the centres on it, the
// opposite edge of a neighbouring triangle does not.
struct Edge {
    long long stepX, stepY, atOrigin; // the value at pixel centre (0, 0), and its change per pixel

    Edge(FixedPoint a, FixedPoint b)
    {
        const long long dx = b.x - a.x, dy = b.y - a.y;
        stepX = -dy << subpixelBits;
        stepY = dx << subpixelBits;
        const bool keepsCentresOn = dy > 0 || (dy == 0 && dx < 0);
        atOrigin = dx * (half - a.y) - dy * (half - a.x) + (keepsCentresOn ? 1 : 0);
    }

    long long at(int column, int row) const { return atOrigin + stepX * column + stepY * row; }
};

// A value over the triangle as a plane, taken from its first corner: a triangle seen nearly
// edge-on changes its depth steeply, and a plane taken from the picture's corner would lose
// the digits that tell the nearer of two such triangles.
struct Corners {
    float originX, originY; // the first corner, from a pixel's centre
    float dx1, dy1, dx2, dy2, inverse;

    Corners(const ScreenNode& a, const ScreenNode& b, const ScreenNode& c)
        : originX(a.x - 0.5f)
        , originY(a.y - 0.5f)
        , dx1(b.x - a.x)
        , dy1(b.y - a.y)
        , dx2(c.x - a.x)
        , dy2(c.y - a.y)
        , inverse(1 / (dx1 * dy2 - dx2 * dy1))
    {
    }
};

struct Plane {
    float atOrigin, perX, perY;

    Plane(const Corners& corners, float va, float vb, float vc)
        : atOrigin(va)
        , perX(((vb - va) * corners.dy2 - (vc - va) * corners.dy1) * corners.inverse)
        , perY(((vc - va) * corners.dx1 - (vb - va) * corners.dx2) * corners.inverse)
    {
    }

    // At the pixel `x` and `y` from the first corner.
    float at(float x, float y) const { return atOrigin + perX * x + perY * y; }
};

// The side of the triangle a, b, c of a cell that the viewer sees: the upper one where the
// turn from its edge along the grid's columns to its edge along its rows runs as the screen's
// axes do. `along` goes along a row (increasing column), `across` along a column.
bool upperSideSeen(const ScreenNode& alongFrom, const ScreenNode& alongTo, const ScreenNode& acrossFrom,
                   const ScreenNode& acrossTo)
{
    // In screen terms with y upwards: the z component of across × along.
    const double ax = alongTo.x - alongFrom.x, ay = -(alongTo.y - alongFrom.y);
    const double cx = acrossTo.x - acrossFrom.x, cy = -(acrossTo.y - acrossFrom.y);
    return cx * ay - cy * ax >= 0;
}

struct Band {
    int firstRow, endRow, width;
};

template <bool byHeight, bool lit>
void fillTriangle(const ScreenNode& a, const ScreenNode& b, const ScreenNode& c, bool upper, const Shading& shading,
                  DepthBuffer& depths, PixelTarget target, const Band& band)
{
    FixedPoint pa = fixedOf(a), pb = fixedOf(b), pc = fixedOf(c);
    // The pixels whose centres lie within the triangle's bounds, in the fixed point the edges
    // are tested in.
    const auto firstCentre = [](long long low) { return static_cast<int>(-floorPixels(half - low)); };
    const auto endCentre = [](long long high) { return static_cast<int>(floorPixels(high - half)) + 1; };
    const int firstRow = std::max(band.firstRow, firstCentre(std::min({pa.y, pb.y, pc.y})));
    const int endRow = std::min(band.endRow, endCentre(std::max({pa.y, pb.y, pc.y})));
    if (firstRow >= endRow)
        return;
    const int firstColumn = std::max(0, firstCentre(std::min({pa.x, pb.x, pc.x})));
    const int endColumn = std::min(band.width, endCentre(std::max({pa.x, pb.x, pc.x})));
    if (firstColumn >= endColumn)
        return;
    const long long area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    if (area == 0)
        return;
    const ScreenNode* na = &a;
    const ScreenNode* nb = &b;
    const ScreenNode* nc = &c;
    if (area < 0) {
        std::swap(pb, pc);
        std::swap(nb, nc);
    }
    const Edge e0(pb, pc), e1(pc, pa), e2(pa, pb);
    const Corners corners(*na, *nb, *nc);
    const Plane depth(corners, na->depth, nb->depth, nc->depth);
    const Plane height(corners, na->height, nb->height, nc->height);
    const Plane nx(corners, na->nx, nb->nx, nc->nx);
    const Plane ny(corners, na->ny, nb->ny, nc->ny);
    const Plane nz(corners, na->nz, nb->nz, nc->nz);
    for (int row = firstRow; row < endRow; ++row) {
        long long w0 = e0.at(firstColumn, row), w1 = e1.at(firstColumn, row), w2 = e2.at(firstColumn, row);
        float* depthRow = depths.row(row);
        std::uint32_t* pixelRow = target.pixels + target.stride * row;
        const float y = static_cast<float>(row) - corners.originY;
        for (int column = firstColumn; column < endColumn; ++column, w0 += e0.stepX, w1 += e1.stepX, w2 += e2.stepX) {
            if (w0 <= 0 || w1 <= 0 || w2 <= 0)
                continue;
            const float x = static_cast<float>(column) - corners.originX;
            const float d = depth.at(x, y);
            if (!(d > depthRow[column]))
                continue;
            depthRow[column] = d;
            pixelRow[column] = shade<byHeight, lit>(shading, upper, byHeight ? height.at(x, y) : 0, lit ? nx.at(x, y) : 0,
                                     lit ? ny.at(x, y) : 0, lit ? nz.at(x, y) : 1);
        }
    }
}

std::uint32_t darkened(std::uint32_t color)
{
    const auto channel = [&](int shift) { return ((color >> shift & 0xFF) * 9 / 20) << shift; };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// How steeply the surface's depth changes across the screen at a node, in depth per pixel.
float depthSlope(const ScreenNode& node)
{
    constexpr float steepest = 50;
    const float across = std::sqrt(node.nx * node.nx + node.ny * node.ny);
    return std::fabs(node.nz) * steepest > across ? across / std::fabs(node.nz) : steepest;
}

// `colour` over the pixel at `cover` (0 to 256) of its area; both premultiplied.
void blend(std::uint32_t& pixel, std::uint32_t color, int cover)
{
    const std::uint32_t keep = 256 - cover;
    const std::uint32_t redBlue = ((color & 0xFF00FF) * cover + (pixel & 0xFF00FF) * keep) >> 8 & 0xFF00FF;
    const std::uint32_t alphaGreen =
        (((color >> 8) & 0xFF00FF) * cover + ((pixel >> 8) & 0xFF00FF) * keep) & 0xFF00FF00;
    pixel = redBlue | alphaGreen;
}

// The edge from p to q of a triangle whose third corner is `inside`, where the surface ends or
// turns over: the pixels whose centres lie outside it within half a pixel and that no surface
// covers show it over the background, by the share of their area it covers. Against another
// surface an edge stays sharp: a surface drawn later behind the edge covers the pixel as it
// would if drawn first, so that the picture does not depend on the order of the plots.
void smoothEdge(const ScreenNode& p, const ScreenNode& q, const ScreenNode& inside, bool upper, const Shading& shading,
                DepthBuffer& depths, PixelTarget target, const Band& band)
{
    const float ex = q.x - p.x, ey = q.y - p.y;
    const float length2 = ex * ex + ey * ey;
    if (!(length2 > 0))
        return;
    const float inverseLength = 1 / std::sqrt(length2);
    // Outwards, away from the triangle.
    float nx = -ey * inverseLength, ny = ex * inverseLength;
    if ((inside.x - p.x) * nx + (inside.y - p.y) * ny > 0) {
        nx = -nx;
        ny = -ny;
    }
    const int firstRow = std::max(band.firstRow, static_cast<int>(std::floor(std::min(p.y, q.y) - 1)));
    const int endRow = std::min(band.endRow, static_cast<int>(std::ceil(std::max(p.y, q.y) + 1)));
    const int firstColumn = std::max(0, static_cast<int>(std::floor(std::min(p.x, q.x) - 1)));
    const int endColumn = std::min(band.width, static_cast<int>(std::ceil(std::max(p.x, q.x) + 1)));
    for (int row = firstRow; row < endRow; ++row) {
        float* depthRow = depths.row(row);
        std::uint32_t* pixelRow = target.pixels + target.stride * row;
        for (int column = firstColumn; column < endColumn; ++column) {
            const float cx = column + 0.5f - p.x, cy = row + 0.5f - p.y;
            const float outside = cx * nx + cy * ny;
            if (!(outside > 0 && outside < 0.5f))
                continue;
            const float t = (cx * ex + cy * ey) / length2;
            if (t < 0 || t > 1)
                continue;
            if (depthRow[column] != DepthBuffer::farthest)
                continue;
            const auto along = [&](float a, float b) { return a + (b - a) * t; };
            const std::uint32_t color = ShadePixel(shading, upper, along(p.height, q.height), along(p.nx, q.nx),
                                                    along(p.ny, q.ny), along(p.nz, q.nz));
            blend(pixelRow[column], color, static_cast<int>((0.5f - outside) * 256));
        }
    }
}

// A mesh line from a to b, smoothed: at each step along its longer extent the two pixels
// across it that it passes between share its colour by how near it passes to each.
void drawSegment(const ScreenNode& a, const ScreenNode& b, const Shading& shading, DepthBuffer& depths,
                 PixelTarget target, const Band& band)
{
    if (!placeable(a) || !placeable(b))
        return;
    if (std::max(a.y, b.y) + 1 < band.firstRow || std::min(a.y, b.y) - 1 >= band.endRow)
        return;
    const bool steep = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    // Along the longer extent, from its smaller end.
    const float a0 = steep ? a.y : a.x, a1 = steep ? b.y : b.x;
    const float c0 = steep ? a.x : a.y, c1 = steep ? b.x : b.y;
    const float extent = a1 - a0;
    if (!(std::fabs(extent) > 0))
        return;
    const bool upper = (a.nz + b.nz) >= 0;
    const float height = (a.height + b.height) / 2;
    const Shading plain{shading.top, shading.under, shading.heightTable, shading.low, shading.scale, false};
    const std::uint32_t color = darkened(ShadePixel(plain, upper, height, 0, 0, 1));
    // A line lies on the surface, so its depth and the fill's differ only by how each rounds to
    // its pixels: by about the surface's slope at most.
    const float offset = 1.0f + 0.75f * std::max(depthSlope(a), depthSlope(b));
    const int first = static_cast<int>(std::ceil(std::min(a0, a1) - 0.5f));
    const int last = static_cast<int>(std::floor(std::max(a0, a1) - 0.5f));
    const auto put = [&](int along, int across, float depth, float cover) {
        const int column = steep ? across : along, row = steep ? along : across;
        if (row < band.firstRow || row >= band.endRow || column < 0 || column >= band.width || !(cover > 0))
            return;
        if (depth + offset >= depths.row(row)[column])
            blend(target.pixels[target.stride * row + column], color, static_cast<int>(cover * 256));
    };
    for (int i = first; i <= last; ++i) {
        const float t = (i + 0.5f - a0) / extent;
        const float across = c0 + (c1 - c0) * t - 0.5f;
        const float depth = a.depth + (b.depth - a.depth) * t;
        const int below = static_cast<int>(std::floor(across));
        const float share = across - below;
        put(i, below, depth, 1 - share);
        put(i, below + 1, depth, share);
    }
}
} // namespace

std::uint32_t ShadePixel(const Shading& shading, bool upper, float height, float nx, float ny, float nz)
{
    if (shading.lit)
        return shading.heightTable ? shade<true, true>(shading, upper, height, nx, ny, nz)
                                   : shade<false, true>(shading, upper, height, nx, ny, nz);
    return shading.heightTable ? shade<true, false>(shading, upper, height, nx, ny, nz)
                               : shade<false, false>(shading, upper, height, nx, ny, nz);
}

void PrepareNodes(NodeGrid& grid, int firstRow, int endRow, Normals normals)
{
    const auto usable = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < grid.columns && r < grid.rows && grid.at(c, r).valid;
    };
    // The difference across a node along one grid axis: between its neighbours, or between it
    // and the one neighbour it has.
    struct Difference {
        double x = 0, y = 0, depth = 0;
    };
    const auto across = [&](int c, int r, int dc, int dr) {
        const int fc = usable(c + dc, r + dr) ? c + dc : c, fr = usable(c + dc, r + dr) ? r + dr : r;
        const int bc = usable(c - dc, r - dr) ? c - dc : c, br = usable(c - dc, r - dr) ? r - dr : r;
        const ScreenNode& f = grid.at(fc, fr);
        const ScreenNode& b = grid.at(bc, br);
        return Difference{double(f.x) - b.x, -(double(f.y) - b.y), double(f.depth) - b.depth};
    };
    auto& nodes = grid.nodes;
    for (int r = std::max(firstRow, 0); r < std::min(endRow, grid.rows); ++r)
        for (int c = 0; c < grid.columns; ++c) {
            ScreenNode& node = nodes[static_cast<std::size_t>(r) * grid.columns + c];
            if (!node.valid)
                continue;
            if (placeable(node)) {
                node.fixedX = static_cast<int>(std::lrint(node.x * subpixels));
                node.fixedY = static_cast<int>(std::lrint(node.y * subpixels));
            }
            if (normals == Normals::none)
                continue;
            // The upper side's normal: across the rows (growing z) × along the columns (growing x).
            const Difference along = across(c, r, 1, 0), over = across(c, r, 0, 1);
            const double nx = over.y * along.depth - over.depth * along.y;
            const double ny = over.depth * along.x - over.x * along.depth;
            const double nz = over.x * along.y - over.y * along.x;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0 && std::isfinite(length)) {
                node.nx = static_cast<float>(nx / length);
                node.ny = static_cast<float>(ny / length);
                node.nz = static_cast<float>(nz / length);
            }
        }
}

void FindSides(NodeGrid& grid, int firstRow, int endRow)
{
    for (int r = std::max(firstRow, 0); r + 1 < grid.rows && r < endRow; ++r)
        for (int c = 0; c + 1 < grid.columns; ++c) {
            const ScreenNode& n00 = grid.at(c, r);
            const ScreenNode& n10 = grid.at(c + 1, r);
            const ScreenNode& n01 = grid.at(c, r + 1);
            const ScreenNode& n11 = grid.at(c + 1, r + 1);
            const bool diagonal = placeable(n00) && placeable(n11);
            const auto side = [](bool upper) { return upper ? NodeGrid::upperSide : NodeGrid::underSide; };
            std::int8_t* cell = &grid.sides[(static_cast<std::size_t>(r) * (grid.columns - 1) + c) * 2];
            cell[0] = cell[1] = NodeGrid::none;
            if (diagonal && placeable(n10))
                cell[0] = side(upperSideSeen(n00, n10, n10, n11));
            if (diagonal && placeable(n01))
                cell[1] = side(upperSideSeen(n01, n11, n00, n01));
        }
}

namespace {
// The items `begin` to before `end` whose rows from `top` to `bottom` reach each band, band
// after band, in the order of the items.
template <class RowsOf>
void bin(int begin, int end, int rowsPerBand, int bands, RowsOf rowsOf, std::vector<int>& starts,
         std::vector<int>& items)
{
    starts.assign(static_cast<std::size_t>(bands) + 1, 0);
    const auto bandsOf = [&](int i, int& first, int& last) {
        const auto [top, bottom] = rowsOf(i);
        if (!(bottom >= 0 && top < static_cast<float>(rowsPerBand) * bands))
            return false;
        // Both rows are at least 0 here, where the conversion's truncation is the floor.
        first = std::max(0, static_cast<int>(std::max(top, 0.0f)) / rowsPerBand);
        last = std::min(bands - 1, static_cast<int>(std::min(bottom, static_cast<float>(rowsPerBand) * bands)) / rowsPerBand);
        return true;
    };
    // Each item's bands, taken once for both passes; last < first for an item that reaches none.
    std::vector<std::pair<int, int>> reached(static_cast<std::size_t>(std::max(end - begin, 0)), {0, -1});
    for (int i = begin; i < end; ++i) {
        auto& [first, last] = reached[static_cast<std::size_t>(i - begin)];
        if (!bandsOf(i, first, last))
            continue;
        for (int b = first; b <= last; ++b)
            ++starts[b + 1];
    }
    for (int b = 0; b < bands; ++b)
        starts[b + 1] += starts[b];
    items.resize(starts[bands]);
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (int i = begin; i < end; ++i) {
        const auto [first, last] = reached[static_cast<std::size_t>(i - begin)];
        for (int b = first; b <= last; ++b)
            items[next[b]++] = i;
    }
}

// A pixel's reach beyond a node: a smoothed edge or line touches the pixels a pixel around it.
constexpr float reach = 1.5f;
} // namespace

BandedSurface::BandedSurface(const NodeGrid& grid, const MeshLines& lines, Silhouettes silhouettes, int rowsPerBand,
                             int bands, int rowsPerChunk)
    : grid_(grid)
    , rowsPerBand_(std::max(rowsPerBand, 1))
    , bands_(std::max(bands, 1))
    , silhouettes_(silhouettes)
{
    const int perChunk = std::max(rowsPerChunk, 1);
    for (int first = 0; first < grid.rows; first += perChunk)
        chunks_.push_back({first, std::min(grid.rows, first + perChunk), {}, {}, {}, {}, {}});

    const auto index = [&](int c, int r) { return r * grid.columns + c; };
    const auto rowsBetween = [&](int p, int q) {
        const float a = grid.nodes[p].y, b = grid.nodes[q].y;
        return std::pair{std::min(a, b) - reach, std::max(a, b) + reach};
    };
    const auto lineThrough = [&](int step, int count, int length, bool alongRows) {
        if (step <= 0)
            return;
        for (int line = 0;; line = std::min(line + step, count - 1)) {
            for (int i = 0; i + 1 < length; ++i) {
                const int a = alongRows ? index(i, line) : index(line, i);
                const int b = alongRows ? index(i + 1, line) : index(line, i + 1);
                if (placeable(grid.nodes[a]) && placeable(grid.nodes[b]))
                    segments_.push_back({a, b});
            }
            if (line == count - 1)
                break;
        }
    };
    lineThrough(lines.rowStep, grid.rows, grid.columns, true);
    lineThrough(lines.columnStep, grid.columns, grid.rows, false);
    bin(0, static_cast<int>(segments_.size()), rowsPerBand_, bands_,
        [&](int i) { return rowsBetween(segments_[i].a, segments_[i].b); }, segmentStarts_, segmentItems_);
}

void BandedSurface::Sort(int chunkIndex)
{
    if (chunkIndex < 0 || chunkIndex >= chunks())
        return;
    Chunk& chunk = chunks_[chunkIndex];
    const NodeGrid& grid = grid_;
    const int cellColumns = std::max(grid.columns - 1, 0);
    const int endCellRow = std::min(chunk.endRow, grid.rows - 1);
    const auto node = [&](int c, int r) -> const ScreenNode& { return grid.at(c, r); };
    bin(
        chunk.firstRow * cellColumns, std::max(endCellRow, chunk.firstRow) * cellColumns, rowsPerBand_, bands_,
        [&](int i) {
            const int c = i % cellColumns, r = i / cellColumns;
            if (grid.sideOf(c, r, 0) == NodeGrid::none && grid.sideOf(c, r, 1) == NodeGrid::none)
                return std::pair{1.0f, -1.0f};
            const ScreenNode& a = node(c, r);
            const ScreenNode& b = node(c + 1, r);
            const ScreenNode& d = node(c, r + 1);
            const ScreenNode& e = node(c + 1, r + 1);
            return std::pair{std::min({a.y, b.y, d.y, e.y}) - 1, std::max({a.y, b.y, d.y, e.y}) + 1};
        },
        chunk.cellStarts, chunk.cells);

    if (silhouettes_ == Silhouettes::sharp) {
        chunk.edgeStarts.assign(static_cast<std::size_t>(bands_) + 1, 0);
        return;
    }
    // The edges where a triangle meets a neighbour that shows the other side or is missing,
    // each with the third corner of the triangle that shows it; the first chunk takes the
    // edges above the grid's first row too.
    const auto index = [&](int c, int r) { return r * grid.columns + c; };
    struct Side {
        std::int8_t seen;
        int column, row;
    };
    std::vector<SilhouetteEdge>& edges = chunk.edges;
    const auto edge = [&](int c1, int r1, int c2, int r2, Side first, Side second) {
        if (first.seen == second.seen)
            return;
        const Side& shown = first.seen != NodeGrid::none ? first : second;
        edges.push_back({index(c1, r1), index(c2, r2), index(shown.column, shown.row), shown.seen == NodeGrid::upperSide});
    };
    for (int r = chunk.firstRow == 0 ? -1 : chunk.firstRow; r < chunk.endRow; ++r)
        for (int c = -1; c < grid.columns; ++c) {
            if (c >= 0 && r >= 0 && c + 1 < grid.columns && r + 1 < grid.rows) // the diagonal
                edge(c, r, c + 1, r + 1, {grid.sideOf(c, r, 0), c + 1, r}, {grid.sideOf(c, r, 1), c, r + 1});
            if (r >= 0 && c + 1 < grid.columns && r + 1 < grid.rows) // the column from (c + 1, r) down
                edge(c + 1, r, c + 1, r + 1, {grid.sideOf(c, r, 0), c, r}, {grid.sideOf(c + 1, r, 1), c + 2, r + 1});
            if (c >= 0 && c + 1 < grid.columns && r + 1 < grid.rows) // the row from (c, r + 1) along
                edge(c, r + 1, c + 1, r + 1, {grid.sideOf(c, r, 1), c, r}, {grid.sideOf(c, r + 1, 0), c + 1, r + 2});
        }
    bin(0, static_cast<int>(edges.size()), rowsPerBand_, bands_,
        [&](int i) {
            const float a = grid.nodes[edges[i].p].y, b = grid.nodes[edges[i].q].y;
            return std::pair{std::min(a, b) - reach, std::max(a, b) + reach};
        },
        chunk.edgeStarts, chunk.edgeItems);
}

void BandedSurface::Fill(int band, const Shading& shading, DepthBuffer& depths, PixelTarget target) const
{
    const Band rows{std::max(band * rowsPerBand_, 0), std::min((band + 1) * rowsPerBand_, depths.height()),
                    depths.width()};
    if (band < 0 || band >= bands_ || rows.firstRow >= rows.endRow)
        return;
    const NodeGrid& grid = grid_;
    const int cellColumns = grid.columns - 1;
    const auto fill = [&](auto triangle) {
        for (const Chunk& chunk : chunks_)
            for (int k = chunk.cellStarts[band]; k < chunk.cellStarts[band + 1]; ++k) {
                const int c = chunk.cells[k] % cellColumns, r = chunk.cells[k] / cellColumns;
                const ScreenNode& n00 = grid.at(c, r);
                const ScreenNode& n10 = grid.at(c + 1, r);
                const ScreenNode& n01 = grid.at(c, r + 1);
                const ScreenNode& n11 = grid.at(c + 1, r + 1);
                if (const std::int8_t side = grid.sideOf(c, r, 0))
                    triangle(n00, n10, n11, side == NodeGrid::upperSide);
                if (const std::int8_t side = grid.sideOf(c, r, 1))
                    triangle(n00, n11, n01, side == NodeGrid::upperSide);
            }
    };
    // Only what the shading looks at is interpolated over each triangle.
    const auto fillShaded = [&]<bool byHeight, bool lit>() {
        fill([&](const ScreenNode& a, const ScreenNode& b, const ScreenNode& c, bool upper) {
            fillTriangle<byHeight, lit>(a, b, c, upper, shading, depths, target, rows);
        });
    };
    if (shading.lit)
        shading.heightTable ? fillShaded.operator()<true, true>() : fillShaded.operator()<false, true>();
    else
        shading.heightTable ? fillShaded.operator()<true, false>() : fillShaded.operator()<false, false>();
    for (const Chunk& chunk : chunks_)
        for (int k = chunk.edgeStarts[band]; k < chunk.edgeStarts[band + 1]; ++k) {
            const SilhouetteEdge& e = chunk.edges[chunk.edgeItems[k]];
            smoothEdge(grid.nodes[e.p], grid.nodes[e.q], grid.nodes[e.inside], e.upper, shading, depths, target, rows);
        }
    for (int k = segmentStarts_[band]; k < segmentStarts_[band + 1]; ++k) {
        const Segment& segment = segments_[segmentItems_[k]];
        drawSegment(grid.nodes[segment.a], grid.nodes[segment.b], shading, depths, target, rows);
    }
}

} // namespace surflix::raster
