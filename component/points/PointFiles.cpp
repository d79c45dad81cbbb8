// Clouds of points from point data files, with optional sizing of the ranges to the data.
#include "Surflix.h"

#include "ScreenPlacement.h"

#include "HourGlass.h"
#include "MathErrors.h"
#include "PlaneProjection.h"
#include "PointFileHalves.h"
#include "PointRanges.h"
#include "PointReader.h"
#include "ScreenMapping.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
// Automatic sizing reads the whole file before the drawing pass. The triples of a regular file
// that fit this budget are kept as they are read and drawn from memory; a larger file is read
// a second time, and so is a pipe, so that memory stays bounded whatever the file's size.
constexpr std::uint64_t keptTriplesBudget = std::uint64_t(64) << 20; // bytes
constexpr std::uint64_t keptTriplesLimit = keptTriplesBudget / sizeof(PointTriple);
// Below this size a second thread saves less than it costs.
constexpr std::uint64_t halvesFrom = std::uint64_t(1) << 20; // bytes

// Hands the triples of a regular file to `kept` while they fit the budget, and empties it for
// good once they do not.
class TripleKeeper {
public:
    TripleKeeper(const PointReader& points, std::vector<PointTriple>* kept)
        : kept_(points.RegularFileSize() ? kept : nullptr)
    {
        // Reserved at once, so that growing never holds two copies.
        if (kept_)
            kept_->reserve(std::min(keptTriplesLimit, MostTriplesIn(*points.RegularFileSize())));
    }

    void add(const PointTriple& triple)
    {
        if (!kept_)
            return;
        if (kept_->size() < keptTriplesLimit) {
            kept_->push_back(triple);
            return;
        }
        *kept_ = {};
        kept_ = nullptr;
    }

private:
    std::vector<PointTriple>* kept_;
};

// Whether the file is read on two threads: a regular file big enough to gain by it, whose
// triples surely fit the budget, as the halves keep every triple they read.
bool readsInHalves(const PointReader& points, const std::vector<PointTriple>* kept)
{
    const std::optional<std::uint64_t> size = points.RegularFileSize();
    return kept && size && *size >= halvesFrom && MostTriplesIn(*size) <= keptTriplesLimit;
}

std::optional<PointRanges> readRanges(PointReader& points, TripleKeeper& keeper)
{
    PointTriple t;
    if (!points.Next(t))
        return std::nullopt;
    keeper.add(t);
    PointRanges ranges(t);
    while (points.Next(t)) {
        keeper.add(t);
        ranges.widen(t);
    }
    return ranges;
}
} // namespace

int TSurflix::slx_drawfrompoints(const char* name)
{
    PointReader points(name);
    if (!points.IsOpen())
        return reportfailure(QStringLiteral("The point file %1 cannot be opened").arg(QFile::decodeName(name)));
    const bool drawn = drawreportingfailure([&] {
        checkplotarea();
        startplot();
        HourGlass hourglass;
        std::vector<PointTriple> kept;
        if (Fslx_pointfun_autosize && fitstodata())
            setminmaxfrompoints(name, &kept);
        // Nothing kept: the file is read again (a file without triples draws nothing either way).
        plotpoints(kept, kept.empty() ? &points : nullptr);
    });
    if (!drawn)
        return plotFaulted;
    keepasearlier();
    keeplast(KeptPointFile{});
    if (name != Flastsource.c_str())
        Flastsource = name;
    reportplotted();
    return 0;
}

int TSurflix::slx_drawfrompoints(const QString& name)
{
    return slx_drawfrompoints(QFile::encodeName(name).constData());
}

void TSurflix::plotpoints(std::span<const PointTriple> triples, PointReader* unread)
{
    const auto markers = [&] {
        const PlaneProjection constants = projection();
        const ScreenMapping mapping = screenmapping();
        const std::optional<ColorMaps::HeightColors> heights = heightcolors();
        const ColorMaps::HeightColors* const colors = heights ? &*heights : nullptr;
        std::optional<TMarkerStamper> stamper;
        // Markers are hidden by the picture's surfaces once it has a depth buffer, or when filled
        // surfaces are to follow.
        std::optional<surflix::raster::ScreenPlacement> depths;
        if (depth_ || Fslx_surfacestyle != SurfaceStyles::ssWire)
            depths.emplace(screenplacement());
        const surflix::raster::ScreenPlacement* placement = depths ? &*depths : nullptr;
        for (const PointTriple& t : triples)
            drawpoint(constants, mapping, colors, stamper, t.t2, t.t3, -t.t1, placement);
        PointTriple t;
        while (unread && unread->Next(t))
            drawpoint(constants, mapping, colors, stamper, t.t2, t.t3, -t.t1, placement);
    };
    if (Fslx_axesstyle == AxesStyles::asBox) {
        drawboxed(markers);
        return;
    }
    if (!Fslx_axisesoverdraw)
        axises();
    markers();
    if (Fslx_axisesoverdraw)
        axises();
    annotations();
}

void TSurflix::slx_drawpoint(float x, float y, float z)
{
    const std::optional<ColorMaps::HeightColors> heights = heightcolors();
    std::optional<TMarkerStamper> stamper;
    drawpoint(projection(), screenmapping(), heights ? &*heights : nullptr, stamper, x, y, z);
}

void TSurflix::drawpoint(const PlaneProjection& projection, const ScreenMapping& mapping, const HeightColors* heights,
                         std::optional<TMarkerStamper>& stamper, float x, float y, float z,
                         const surflix::raster::ScreenPlacement* depths)
{
    if (depths && !markerseen(*depths, x, y, -z))
        return;
    float planex, planey;
    projection.project(x, y, -z, planex, planey);
    const TColor color = heights ? heights->top(y) : Fslx_cl_topcolor;
    // A stamper sets the pen's colour of when it was made.
    if (stamper && color != Canvas()->Pen.Color)
        stamper.reset();
    TCanvas* canvas = pencanvas(color);
    const ScreenPoint centre = mapping.pointColumnFirst(planex, planey);
    drawmarker(canvas, stamper, centre);
    Fpicks.Add({pkPoint, centre.pixel.x(), centre.pixel.y(), {-z, x, y}});
}

int TSurflix::setminmaxfrompoints(const char* name)
{
    return setminmaxfrompoints(name, nullptr);
}

int TSurflix::setminmaxfrompoints(const char* name, std::vector<PointTriple>* kept)
{
    PointReader points(name);
    if (!points.IsOpen())
        return 1;
    TripleKeeper keeper(points, kept);
    std::optional<PointRanges> ranges;
    if (readsInHalves(points, kept) && ReadInHalves(name, *points.RegularFileSize(), *kept))
        ranges = RangesOf(*kept);
    else
        ranges = readRanges(points, keeper);
    // A file without a complete triple leaves every range as it was.
    if (ranges)
        sizetopoints(*ranges);
    return 0;
}

void TSurflix::sizetopoints(const PointRanges& ranges)
{
    Fslx_drawxmin = ranges.xmin;
    Fslx_drawxmax = ranges.xmax;
    Fslx_drawymin = ranges.ymin;
    Fslx_drawymax = ranges.ymax;
    Fslx_drawzmin = ranges.zmin;
    Fslx_drawzmax = ranges.zmax;

    // Room below for the drop that the projection gives to the deepest point.
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    float planex, planey;
    slx_convertcoordinateto2D(0, 0, Fslx_drawzmax, viewtan, slant, planex, planey);
    Fslx_drawymin = ToSingle(static_cast<long double>(Fslx_drawymin) + planey);
    Fslx_realxmin = ToSingle(static_cast<long double>(Fslx_drawxmin) - static_cast<long double>(Fslx_drawzmax) * 0.5);
    Fslx_realxmax = Fslx_drawxmax;
}
