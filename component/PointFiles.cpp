// Clouds of points from point data files, with optional sizing of the ranges to the data.
#include "Surflix.h"

#include "HourGlass.h"
#include "MathErrors.h"
#include "PlaneProjection.h"
#include "PointReader.h"
#include "ScreenMapping.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Automatic sizing reads the whole file before the drawing pass. The triples of a regular file
// that fit this budget are kept as they are read and drawn from memory; a larger file is read
// a second time, and so is a pipe, so that memory stays bounded whatever the file's size.
constexpr std::uint64_t keptTriplesBudget = std::uint64_t(64) << 20; // bytes
constexpr std::uint64_t keptTriplesLimit = keptTriplesBudget / sizeof(PointTriple);
// Three numbers with the white space after them take at least six characters.
constexpr std::uint64_t shortestTriple = 6;

// Hands the triples of a regular file to `kept` while they fit the budget, and empties it for
// good once they do not.
class TripleKeeper {
public:
    TripleKeeper(const PointReader& points, std::vector<PointTriple>* kept)
        : kept_(points.RegularFileSize() ? kept : nullptr)
    {
        // Reserved at once, so that growing never holds two copies.
        if (kept_)
            kept_->reserve(std::min(keptTriplesLimit, *points.RegularFileSize() / shortestTriple + 1));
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
} // namespace

int TSurflix::slx_drawfrompoints(const char* name)
{
    PointReader points(name);
    if (!points.IsOpen())
        return 1;
    HourGlass hourglass;
    std::vector<PointTriple> kept;
    if (Fslx_pointfun_autosize)
        setminmaxfrompoints(name, &kept);
    if (!Fslx_axisesoverdraw)
        axises();
    const PlaneProjection constants = projection();
    const ScreenMapping mapping = screenmapping();
    std::optional<TMarkerStamper> stamper;
    // Nothing kept: the file is read again (a file without triples draws nothing either way).
    if (!kept.empty()) {
        for (const PointTriple& t : kept)
            drawpoint(constants, mapping, stamper, t.t2, t.t3, -t.t1);
    } else {
        PointTriple t;
        while (points.Next(t))
            drawpoint(constants, mapping, stamper, t.t2, t.t3, -t.t1);
    }
    if (Fslx_axisesoverdraw)
        axises();
    if (Fslx_drawnumbers)
        numbers();
    Flastdrawn = drawnPointFile;
    if (name != Flastsource.c_str())
        Flastsource = name;
    return 0;
}

void TSurflix::slx_drawpoint(float x, float y, float z)
{
    std::optional<TMarkerStamper> stamper;
    drawpoint(projection(), screenmapping(), stamper, x, y, z);
}

void TSurflix::drawpoint(const PlaneProjection& projection, const ScreenMapping& mapping,
                         std::optional<TMarkerStamper>& stamper, float x, float y, float z)
{
    float planex, planey;
    projection.project(x, y, -z, planex, planey);
    TCanvas* canvas = Canvas();
    canvas->Pen.Color = Fslx_cl_topcolor;
    const int X = mapping.columns.toScreen(planex);
    const int Y = mapping.rows.toScreen(planey);
    if (!stamper)
        stamper.emplace(*canvas);
    drawmarker(canvas, *stamper, X, Y);
    recordpick(pkPoint, -z, x, y);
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
    PointTriple t;
    // A file without a complete triple leaves every range as it was.
    if (!points.Next(t))
        return 0;
    keeper.add(t);
    Fslx_drawxmin = Fslx_drawxmax = t.t2;
    Fslx_drawymin = Fslx_drawymax = t.t3;
    Fslx_drawzmin = Fslx_drawzmax = t.t1;
    while (points.Next(t)) {
        keeper.add(t);
        if (Fslx_drawxmin > t.t2) Fslx_drawxmin = t.t2;
        if (Fslx_drawxmax < t.t2) Fslx_drawxmax = t.t2;
        if (Fslx_drawymin > t.t3) Fslx_drawymin = t.t3;
        if (Fslx_drawymax < t.t3) Fslx_drawymax = t.t3;
        if (Fslx_drawzmin > t.t1) Fslx_drawzmin = t.t1;
        if (Fslx_drawzmax < t.t1) Fslx_drawzmax = t.t1;
    }

    // Room below for the drop that the projection gives to the deepest point.
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    float planex, planey;
    slx_convertcoordinateto2D(0, 0, Fslx_drawzmax, viewtan, slant, planex, planey);
    Fslx_drawymin = ToSingle(static_cast<long double>(Fslx_drawymin) + planey);
    Fslx_realxmin = ToSingle(static_cast<long double>(Fslx_drawxmin) - static_cast<long double>(Fslx_drawzmax) * 0.5);
    Fslx_realxmax = Fslx_drawxmax;
    return 0;
}
