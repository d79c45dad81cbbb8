// Filled surfaces: the nodes of a formula or a grid placed on the screen in device pixels and
// drawn by the depth raster into the picture, and into the image its record keeps.
#include "Surflix.h"

#include "CompiledFormula.h"
#include "Exceptions.h"
#include "FilledNodes.h"
#include "FormulaPass.h"
#include "NodeCoordinates.h"
#include "PictureDepth.h"
#include "PlaneProjection.h"
#include "PropertyRefused.h"
#include "RowBands.h"
#include "ScreenPlacement.h"
#include "SamplePlacement.h"
#include "ScreenMapping.h"
#include "WireDepth.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

using surflix::raster::DepthBuffer;
using surflix::raster::DepthLayer;
using surflix::raster::NodeGrid;
using surflix::raster::ScreenNode;
using surflix::raster::ScreenPlacement;

namespace {
// A point whose depth is this near the nearest surface's at its pixel is not behind it: the
// surface there and the point differ by the rounding of the surface to its pixels.
constexpr float seenWithin = 1.5f;
// How far the largest marker reaches from its centre, in pixels.
constexpr int markerReach = 3;

// Placing, readying, sorting or picking a node takes about as long as filling this many pixels.
constexpr long long pixelsPerNode = 16;

// Calls work(firstRow, endRow) for bands of `rows` rows, by the workers as the work's worth in
// filled pixels asks.
template <class Work>
void inBands(int rows, long long pixelsWorth, const Work& work)
{
    const surflix::raster::RowBands bands = surflix::raster::BandsFor(rows, pixelsWorth);
    surflix::raster::FillInBands(bands, [&](int band) {
        work(band * bands.rowsPerBand, std::min(rows, (band + 1) * bands.rowsPerBand));
    });
}

// The nodes placed and prepared in bands of their rows, by the workers that fill the picture.
NodeGrid placeNodes(const FilledNodes& nodes, const ScreenPlacement& placement, int devicePixels,
                    surflix::raster::Normals normals = surflix::raster::Normals::taken)
{
    NodeGrid grid;
    grid.columns = nodes.columns();
    grid.rows = nodes.rows();
    grid.nodes.resize(nodes.heights.size());
    // The node at index i, column c of row r lies at xOf(i, c) and depth zOf(i, r).
    const auto placeRows = [&](int firstRow, int endRow, const auto& xOf, const auto& zOf) {
        for (int r = firstRow; r < endRow; ++r)
            for (int c = 0; c < grid.columns; ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * grid.columns + c;
                const float height = nodes.heights[i];
                grid.nodes[i] = std::isnan(height) ? ScreenNode{} : placement.place(xOf(i, c), height, zOf(i, r), devicePixels);
            }
    };
    inBands(grid.rows, static_cast<long long>(grid.nodes.size()) * pixelsPerNode, [&](int firstRow, int endRow) {
        if (nodes.perNode())
            placeRows(firstRow, endRow, [&](std::size_t i, int) { return nodes.nodeXs[i]; },
                      [&](std::size_t i, int) { return nodes.nodeZs[i]; });
        else
            placeRows(firstRow, endRow, [&](std::size_t, int c) { return nodes.xs[c]; },
                      [&](std::size_t, int r) { return nodes.zs[r]; });
    });
    // The sides come from the nodes' positions alone, so they are found alongside.
    grid.sides.resize(static_cast<std::size_t>(grid.columns - 1) * (grid.rows - 1) * 2);
    inBands(grid.rows, static_cast<long long>(grid.nodes.size()) * pixelsPerNode, [&](int firstRow, int endRow) {
        surflix::raster::PrepareNodes(grid, firstRow, endRow, normals);
        surflix::raster::FindSides(grid, firstRow, endRow);
    });
    return grid;
}

// The buffers of one resolution, made when the picture first has a filled plot. A picture
// whose buffers cannot be had is refused as one whose pixels cannot be.
std::unique_ptr<DepthLayer> makeLayer(int width, int height, int devicePixels, bool withImage)
{
    try {
        auto layer = std::make_unique<DepthLayer>(DepthLayer{
            devicePixels, DepthBuffer(width * devicePixels, height * devicePixels, DepthBuffer::Unwritten{}), nullptr});
        // Clearing a pixel costs a small share of filling one: only a large buffer is worth
        // handing out.
        constexpr std::size_t clearedPerFilled = 32;
        DepthBuffer& depths = layer->depths;
        inBands(depths.height(), static_cast<long long>(depths.width()) * depths.height() / clearedPerFilled,
                    [&](int firstRow, int endRow) { depths.Clear(firstRow, endRow); });
        if (withImage) {
            layer->image = std::make_shared<QImage>(width * devicePixels, height * devicePixels,
                                                    QImage::Format_ARGB32_Premultiplied);
            if (layer->image->isNull())
                throw EOutOfMemory();
            layer->image->fill(Qt::transparent);
        }
        return layer;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

// The grid's triangles sorted into bands of the picture's rows, chunk by chunk of the grid's
// rows, then drawn band by band, both by the workers.
void fillSurface(const NodeGrid& grid, const surflix::raster::Shading& shading, const surflix::raster::MeshLines& lines,
                 surflix::raster::Silhouettes silhouettes, DepthBuffer& depths, surflix::raster::PixelTarget target)
{
    const surflix::raster::RowBands bands =
        surflix::raster::BandsFor(depths.height(), static_cast<long long>(depths.width()) * depths.height());
    const surflix::raster::RowBands chunks =
        surflix::raster::BandsFor(grid.rows, static_cast<long long>(grid.nodes.size()) * pixelsPerNode);
    surflix::raster::BandedSurface surface(grid, lines, silhouettes, bands.rowsPerBand, bands.bands, chunks.rowsPerBand);
    surflix::raster::FillInBands(chunks, [&](int chunk) { surface.Sort(chunk); });
    surflix::raster::FillInBands(bands, [&](int band) { surface.Fill(band, shading, depths, target); });
}

void fillLayer(const NodeGrid& grid, const surflix::raster::Shading& shading, const surflix::raster::MeshLines& lines,
               DepthLayer& layer, QImage& pixels)
{
    const surflix::raster::PixelTarget target{reinterpret_cast<std::uint32_t*>(pixels.bits()),
                                              pixels.bytesPerLine() / 4};
    fillSurface(grid, shading, lines, surflix::raster::Silhouettes::smoothed, layer.depths, target);
}

std::array<std::uint32_t, ColorMaps::colorCount> rgbTable(TColorMap map)
{
    std::array<std::uint32_t, ColorMaps::colorCount> table;
    const ColorMaps::ColorTable& colors = ColorMaps::TableOf(map);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = ToRgb(colors[i]);
    return table;
}

void requireFewNodes(std::size_t columns, std::size_t rows)
{
    if (columns >= mostFilledNodes || rows >= mostFilledNodes || columns * rows > mostFilledNodes)
        throw EPropertyRefused("The step properties slx_fun_xlinestep and slx_fun_zlinestep must not ask a filled "
                               "surface for more than "
                               + std::to_string(mostFilledNodes) + " samples");
}
} // namespace

FilledNodes TSurflix::formulanodes()
{
    FilledNodes nodes;
    nodes.xs = WalkNodeCoordinates(Fslx_drawxmax, Fslx_drawxmin, Fslx_fun_xlinestep, mostFilledNodes);
    nodes.zs = WalkNodeCoordinates(Fslx_drawzmax, Fslx_drawzmin, Fslx_fun_zlinestep, mostFilledNodes);
    requireFewNodes(nodes.xs.size(), nodes.zs.size());
    // The mesh lines over the fill lie a line step apart, as the wire's do.
    const auto every = [&](float lineStep, float nodeStep) {
        const double ratio = static_cast<double>(lineStep) / nodeStep;
        return std::isfinite(ratio) ? std::max(1, static_cast<int>(std::lround(ratio))) : 1;
    };
    nodes.rowStep = every(Fslx_fun_step, Fslx_fun_zlinestep);
    nodes.columnStep = every(Fslx_fun_step, Fslx_fun_xlinestep);

    const std::size_t count = nodes.xs.size() * nodes.zs.size();
    nodes.heightStorage.resize(count);
    // Evaluated a batch at a time; the formula's variables are x (the depth z) and y (x).
    constexpr int batch = surflix::evaluation::batchSize;
    std::array<double, batch> formulaX, formulaY;
    std::array<long double, batch> values;
    std::array<int, batch> codes, positions;
    for (std::size_t first = 0; first < count; first += batch) {
        const int taken = static_cast<int>(std::min<std::size_t>(batch, count - first));
        for (int k = 0; k < taken; ++k) {
            const std::size_t i = first + k;
            formulaX[k] = nodes.zs[i / nodes.xs.size()];
            formulaY[k] = nodes.xs[i % nodes.xs.size()];
        }
        surflix::mesh::evaluateBatch(*compiledexpr_, taken, formulaX.data(), formulaY.data(), values.data(),
                                     codes.data(), positions.data());
        for (int k = 0; k < taken; ++k) {
            // A sample the formula has no value at leaves a hole, as it leaves a gap in the mesh.
            if (codes[k] != 0) {
                nodes.heightStorage[first + k] = std::numeric_limits<float>::quiet_NaN();
                Ferrorpos = positions[k];
            } else {
                nodes.heightStorage[first + k] = StoredValue(values[k]);
            }
        }
        // The control holds what the last sample left, as after the mesh's passes.
        Ferrorcode = codes[taken - 1];
        Fvarvalues[0] = formulaX[taken - 1];
        Fvarvalues[1] = formulaY[taken - 1];
    }
    nodes.heights = nodes.heightStorage;
    return nodes;
}

void TSurflix::checkfillsettings() const
{
    if (Fslx_surfacestyle == SurfaceStyles::ssWire)
        return;
    for (const auto& [name, value] : {std::pair{"slx_drawxmin", Fslx_drawxmin}, std::pair{"slx_drawxmax", Fslx_drawxmax},
                                      std::pair{"slx_drawzmin", Fslx_drawzmin}, std::pair{"slx_drawzmax", Fslx_drawzmax}})
        if (!std::isfinite(value))
            throw EPropertyRefused(std::string("The range property ") + name + " must be a finite number");
}

ScreenPlacement TSurflix::screenplacement()
{
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const auto middle = [](float low, float high) { return (static_cast<double>(low) + high) / 2; };
    const auto extent = [](float low, float high) { return (static_cast<double>(high) - low) / 2; };
    return ScreenPlacement(
        projection(viewtan, slant), screenmapping(),
        {middle(Fslx_drawxmin, Fslx_drawxmax), middle(Fslx_drawymin, Fslx_drawymax), middle(Fslx_drawzmin, Fslx_drawzmax)},
        {extent(Fslx_drawxmin, Fslx_drawxmax), extent(Fslx_drawymin, Fslx_drawymax), extent(Fslx_drawzmin, Fslx_drawzmax)});
}

surflix::raster::PictureDepth& TSurflix::picturedepth()
{
    TCanvas* canvas = Canvas();
    const QImage& pixels = canvas->DirectPixels();
    if (!depth_)
        depth_ = std::make_unique<surflix::raster::PictureDepth>();
    if (!depth_->picture || depth_->picture->depths.width() != pixels.width()
        || depth_->picture->depths.height() != pixels.height())
        depth_->picture = makeLayer(pixels.width(), pixels.height(), 1, false);
    if (canvas->Record()) {
        const int devicePixels = canvas->RecordResolution();
        if (!depth_->record || depth_->record->devicePixels != devicePixels) {
            depth_->record = makeLayer(pixels.width(), pixels.height(), devicePixels, true);
            depth_->recordShowsImage = false;
        }
    }
    return *depth_;
}

void TSurflix::drawfilled(const FilledNodes& nodes)
{
    const ScreenPlacement placement = screenplacement();
    surflix::raster::Shading shading;
    shading.top = ToRgb(Fslx_cl_topcolor);
    shading.under = ToRgb(Fslx_cl_bottomcolor);
    const std::array<std::uint32_t, ColorMaps::colorCount> table = rgbTable(Fslx_colormap);
    if (Fslx_colorbyheight) {
        shading.heightTable = table.data();
        shading.low = Fslx_drawymin;
        shading.scale = ColorMaps::colorCount / (static_cast<double>(Fslx_drawymax) - Fslx_drawymin);
    }
    shading.lit = Fslx_lighting == SurfaceStyles::lgLit;
    surflix::raster::MeshLines lines;
    if (Fslx_surfacestyle == SurfaceStyles::ssFilledWire) {
        lines.rowStep = Fslx_fun_drawhorizlines ? nodes.rowStep : 0;
        lines.columnStep = Fslx_fun_drawvertlines ? nodes.columnStep : 0;
    }

    TCanvas* canvas = Canvas();
    QImage& pixels = canvas->DirectPixels();
    surflix::raster::PictureDepth& depth = picturedepth();
    depth.placement = placement;
    const NodeGrid grid = placeNodes(nodes, placement, 1);
    if (pixels.format() == QImage::Format_RGB32) {
        fillLayer(grid, shading, lines, *depth.picture, pixels);
    } else {
        QImage converted = pixels.convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            throw EOutOfMemory();
        fillLayer(grid, shading, lines, *depth.picture, converted);
        QPainter(&pixels).drawImage(0, 0, converted);
    }
    if (depth.record && !depth.recordShowsImage) {
        // The record shows the fills where the first of them comes: over the markers drawn
        // before it, where it is not transparent, and under what follows.
        canvas->RecordImage(depth.record->image);
        depth.recordShowsImage = true;
    }
    if (depth.record)
        fillLayer(placeNodes(nodes, placement, depth.record->devicePixels), shading, lines, *depth.record,
                  *depth.record->image);
    // The nodes seen are the ones to pick: found by the workers, then picked in their order.
    const DepthBuffer& depths = depth.picture->depths;
    const auto pixelOf = [&](const ScreenNode& node, int& column, int& row) {
        // Compared before the conversion: a node far off the picture lies beyond the int range.
        // Within the picture the conversion's truncation is the floor.
        const float x = node.x, y = node.y;
        if (!node.valid || !(x >= 0) || !(y >= 0) || x >= depths.width() || y >= depths.height())
            return false;
        column = static_cast<int>(x);
        row = static_cast<int>(y);
        return true;
    };
    std::vector<std::uint8_t> seen(grid.nodes.size());
    inBands(grid.rows, static_cast<long long>(grid.nodes.size()) * pixelsPerNode, [&](int firstRow, int endRow) {
        for (std::size_t i = static_cast<std::size_t>(firstRow) * grid.columns; i < static_cast<std::size_t>(endRow) * grid.columns; ++i) {
            int column, row;
            seen[i] = pixelOf(grid.nodes[i], column, row) && !(grid.nodes[i].depth + seenWithin < depths.at(column, row));
        }
    });
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * grid.columns + c;
            int column, row;
            if (seen[i] && pixelOf(grid.nodes[i], column, row))
                Fpicks.Add({pkSample, column, row, {nodes.z(r, c), nodes.x(r, c), grid.nodes[i].height}});
        }
    canvas->PixelsChanged();
}

namespace {
// The pixel column or row of a screen coordinate. Far off the picture it lies beyond the int
// range, or is not a number: those become a bound still far outside any picture (a widget is at
// most 16777215 pixels wide), so that the reach around them cannot overflow either.
int pixelIndex(float coordinate)
{
    constexpr int farOutside = 1 << 25;
    const float index = std::floor(coordinate);
    return !(index > -farOutside) ? -farOutside : index < farOutside ? static_cast<int>(index) : farOutside;
}
} // namespace

bool TSurflix::markerseen(const ScreenPlacement& placement, float x, float y, float z)
{
    surflix::raster::PictureDepth& depth = picturedepth();
    const auto layers = {depth.picture.get(), depth.record.get()};
    // Hidden where the picture's surfaces lie nearer at its centre.
    const ScreenNode centre = placement.place(x, y, z, 1);
    const int column = pixelIndex(centre.x), row = pixelIndex(centre.y);
    DepthBuffer& pictureDepths = depth.picture->depths;
    if (!centre.valid)
        return true;
    if (column >= 0 && row >= 0 && column < pictureDepths.width() && row < pictureDepths.height()
        && centre.depth + seenWithin < pictureDepths.at(column, row))
        return false;
    // Seen: it hides what a later surface puts behind it, over the marker's extent.
    for (DepthLayer* layer : layers) {
        if (!layer)
            continue;
        const ScreenNode at = placement.place(x, y, z, layer->devicePixels);
        const int reach = markerReach * layer->devicePixels;
        const int cx = pixelIndex(at.x), cy = pixelIndex(at.y);
        DepthBuffer& depths = layer->depths;
        for (int r = std::max(cy - reach, 0); r <= std::min(cy + reach, depths.height() - 1); ++r)
            for (int c = std::max(cx - reach, 0); c <= std::min(cx + reach, depths.width() - 1); ++c)
                depths.row(r)[c] = std::max(depths.row(r)[c], at.depth);
    }
    return true;
}

void TSurflix::hidingturnedwire(const std::function<FilledNodes()>& nodesOf, const std::function<void()>& passes)
{
    hidingturnedwire(
        [&] {
            std::vector<FilledNodes> surfaces;
            surfaces.push_back(nodesOf());
            return surfaces;
        },
        passes);
}

void TSurflix::hidingturnedwire(const std::function<std::vector<FilledNodes>()>& surfacesOf,
                                const std::function<void()>& passes)
{
    if (!viewrotation() || Fslx_fun_transparentgraph || !(Fslx_fun_drawhorizlines || Fslx_fun_drawvertlines))
        return passes();
    // Taking the nodes leaves the formula's state as a sample left it; the passes then leave it
    // as they always have.
    const int errorcode = Ferrorcode, errorpos = Ferrorpos;
    const double varvalues[2] = {Fvarvalues[0], Fvarvalues[1]};
    std::vector<FilledNodes> surfaces;
    try {
        surfaces = surfacesOf();
    } catch (const EPropertyRefused&) {
        // Too many nodes to hold: the floating horizon hides the lines.
        surfaces.clear();
    }
    Ferrorcode = errorcode;
    Ferrorpos = errorpos;
    Fvarvalues[0] = varvalues[0];
    Fvarvalues[1] = varvalues[1];
    std::erase_if(surfaces, [](const FilledNodes& nodes) { return nodes.columns() < 2 || nodes.rows() < 2; });
    if (surfaces.empty())
        return passes();

    const QImage& pixels = Canvas()->DirectPixels();
    try {
        wiredepth_ = std::make_unique<surflix::raster::WireDepth>(screenplacement(), pixels.width(), pixels.height());
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    struct Release {
        std::unique_ptr<surflix::raster::WireDepth>& depth;
        ~Release() { depth.reset(); }
    } release{wiredepth_};
    surflix::raster::WireDepth& wire = *wiredepth_;
    surflix::raster::Shading sides;
    sides.top = surflix::raster::WireDepth::upperSeen;
    sides.under = surflix::raster::WireDepth::underSeen;
    sides.lit = false;
    // Every surface's depth before any line, so that each hides the others' lines too. Never
    // shown, the fill leaves its silhouettes sharp: the wire looks at the sides' pixels only
    // where a surface covers them.
    for (const FilledNodes& nodes : surfaces)
        fillSurface(placeNodes(nodes, wire.placement(), 1, surflix::raster::Normals::none), sides, {},
                    surflix::raster::Silhouettes::sharp, wire.depths(), wire.sides());
    passes();
    keepwiresurface(wire);
}
