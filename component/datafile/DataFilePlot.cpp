// Data files plotted in their own units: the ranges become the data's extent, the picture is
// fitted to it at the current view with room for the labels, and colour by height spans the
// data's heights.
#include "Surflix.h"

#include "DataFileReader.h"
#include "FilledNodes.h"
#include "GridNodes.h"
#include "HourGlass.h"
#include "LabelText.h"
#include "PlaneFit.h"
#include "PlaneProjection.h"
#include "PointReader.h" // the points a kept plot may hold
#include "PropertyRefused.h"
#include "ScreenMapping.h"
#include "ScreenPlacement.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {
DataFileOptions readerOptions(const TDataFileOptions& options)
{
    return {options.columns.toStdString(), options.matrix, options.separator};
}

// An empty range is opened around its value, so that the screen mapping has a scale.
void openUp(float& low, float& high)
{
    if (low != high)
        return;
    const float half = low == 0 ? 0.5f : std::fabs(low) / 20;
    low -= half;
    high += half;
}

// A grid of the file as the nodes of a filled surface, each at its own x and depth.
FilledNodes filledNodesOf(const DataBlock& block)
{
    if (block.Size() > mostFilledNodes)
        throw EPropertyRefused("The property slx_surfacestyle must not ask a filled surface for more than "
                               + std::to_string(mostFilledNodes) + " nodes: a grid of the data file has "
                               + std::to_string(block.Size()));
    FilledNodes nodes;
    nodes.heights = block.height;
    nodes.nodeXs = block.x;
    nodes.nodeZs = block.depth;
    nodes.nodeColumns = block.columns;
    return nodes;
}
} // namespace

int TSurflix::slx_drawfromdatafile(const char* name, const TDataFileOptions& options)
{
    const QString shown = QFile::decodeName(name);
    auto data = std::make_unique<DataFile>(ReadDataFile(name, readerOptions(options)));
    if (!data->error.empty())
        return reportfailure(QStringLiteral("The data file %1 %2").arg(shown, QString::fromStdString(data->error)));
    if (data->skipped.count > 0)
        emit plotNoted(QStringLiteral("The data file %1: %2").arg(shown, QString::fromStdString(SkippedNote(data->skipped))));
    if (options.newpicture)
        slx_cleargraph();
    const bool drawn = drawreportingfailure([&] {
        startplot();
        plotdata(*data);
    });
    if (!drawn)
        return plotFaulted;
    keepasearlier();
    keeplast(KeptDataFile{std::move(data)});
    if (name != Flastsource.c_str())
        Flastsource = name;
    reportplotted();
    return 0;
}

int TSurflix::slx_drawfromdatafile(const QString& name, const TDataFileOptions& options)
{
    return slx_drawfromdatafile(QFile::encodeName(name).constData(), options);
}

void TSurflix::plotdata(const DataFile& data)
{
    checkgridsettings();
    checkplotarea(); // also where the data draw no lines
    DataExtent extent;
    if (!ExtentOf(data.blocks, extent))
        return; // the reader refuses a file without heights
    if (fitstodata())
        fittodata(extent);
    drawsurface([&] {
        // The blocks share the picture's depth, filled or as the hiding of a turned wire, so
        // that each hides the others wherever they lie.
        if (Fslx_surfacestyle != SurfaceStyles::ssWire) {
            for (const DataBlock& block : data.blocks)
                if (block.IsGrid())
                    drawfilled(filledNodesOf(block));
                else
                    plotdatapoints(block);
            return;
        }
        hidingturnedwire(
            [&] {
                std::vector<FilledNodes> surfaces;
                for (const DataBlock& block : data.blocks)
                    if (block.IsGrid())
                        surfaces.push_back(filledNodesOf(block));
                return surfaces;
            },
            [&] {
                for (const DataBlock& block : data.blocks)
                    if (block.IsGrid()) {
                        const GridNodes nodes{block.height, block.columns, block.rows, block.x, block.depth, true};
                        drawgridpass(true, nodes);
                        drawgridpass(false, nodes);
                    } else {
                        plotdatapoints(block);
                    }
            });
    });
}

void TSurflix::plotdatapoints(const DataBlock& block)
{
    const PlaneProjection constants = projection();
    const ScreenMapping mapping = screenmapping();
    const std::optional<HeightColors> heights = heightcolors();
    std::optional<TMarkerStamper> stamper;
    // Hidden by the picture's surfaces as the points of a point file are.
    std::optional<surflix::raster::ScreenPlacement> depths;
    if (depth_ || Fslx_surfacestyle != SurfaceStyles::ssWire)
        depths.emplace(screenplacement());
    for (std::size_t i = 0; i < block.Size(); ++i)
        drawpoint(constants, mapping, heights ? &*heights : nullptr, stamper, block.x[i], block.height[i], -block.depth[i],
                  depths ? &*depths : nullptr);
}

void TSurflix::fittogrid(std::span<const float> heights)
{
    DataExtent extent{Fslx_drawxmin, Fslx_drawxmax, Fslx_drawzmin, Fslx_drawzmax, INFINITY, -INFINITY};
    for (const float height : heights)
        if (std::isfinite(height)) {
            extent.heightmin = std::min(extent.heightmin, height);
            extent.heightmax = std::max(extent.heightmax, height);
        }
    if (extent.heightmin > extent.heightmax) { // no height at all: the range stays
        extent.heightmin = Fslx_drawymin;
        extent.heightmax = Fslx_drawymax;
    }
    fittodata(extent);
}

void TSurflix::fittodata(const DataExtent& extent)
{
    DataExtent e = extent;
    openUp(e.xmin, e.xmax);
    openUp(e.depthmin, e.depthmax);
    openUp(e.heightmin, e.heightmax);
    Fslx_drawxmin = e.xmin;
    Fslx_drawxmax = e.xmax;
    Fslx_drawzmin = e.depthmin;
    Fslx_drawzmax = e.depthmax;
    Fslx_drawymin = e.heightmin;
    Fslx_drawymax = e.heightmax;

    // The colour bar, where there is one, labels the data's heights, which may need more room.
    layoutplotarea();

    // The data's box on the plane at this view.
    const PlaneExtent box = ProjectedBox(projection(), e.xmin, e.xmax, e.heightmin, e.heightmax, e.depthmin, e.depthmax);

    // Room on every side for a label, beside or below a point at the box's edge.
    int widest = 0, lineHeight = 0;
    for (const float value : {e.xmin, e.xmax, e.depthmin, e.depthmax, e.heightmin, e.heightmax}) {
        const QSize size = Canvas()->TextExtent(FormatLabel(value).data());
        widest = std::max(widest, size.width());
        lineHeight = std::max(lineHeight, size.height());
    }
    constexpr int labelRoom = 10; // a tick's mark and gap
    DataFrame frame{};
    FitInto(box.left, box.right, static_cast<long long>(Fright) - Fleft, widest + labelRoom, Fslx_realxmin, Fslx_realxmax);
    FitInto(box.bottom, box.top, static_cast<long long>(Fbottom) - Ftop, lineHeight + labelRoom, frame.planeymin,
            frame.planeymax);
    // The axes meet over the middle of the ground, as they do for ranges centred on the origin,
    // so that the labels at the ranges' ends stand apart; at the height 0 where it is in range,
    // else at the lowest.
    frame.originx = static_cast<float>((double(e.xmin) + e.xmax) / 2);
    frame.originy = std::clamp(0.0f, e.heightmin, e.heightmax);
    frame.originz = static_cast<float>((double(e.depthmin) + e.depthmax) / 2);
    dataframe_ = frame;
    pictureframe_ = frame;
}
