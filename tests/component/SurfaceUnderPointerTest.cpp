// The point of the front-most surface under a position of the control, read from the picture's
// depth buffer, against a reference that casts a ray through each pixel's centre: where the ray
// meets the surfaces, and which of them it meets first. Built twice: for screens of one device
// pixel a pixel, and (with SCREEN_RATIO 2) of two, where a position of the control within one of
// its pixels reaches each of its four device pixels.
#include "RayCastReference.h"
#include "SurflixAccess.h"
#include "SurflixFixture.h"

#include <QByteArray>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#ifndef SCREEN_RATIO
#define SCREEN_RATIO 1
#endif

namespace {
// Before the QApplication exists.
const bool screenRatioSet = SCREEN_RATIO == 1 || qputenv("QT_SCALE_FACTOR", QByteArray::number(SCREEN_RATIO));

constexpr int pictureWidth = 320, pictureHeight = 240;
// A formula's nodes lie a quarter apart, walking down from 3 while above -3: from 3 to -2.75.
constexpr float nodeStep = 0.25f;
constexpr int formulaNodes = 24;
constexpr double lowestFormulaNode = -2.75;
// A grid's nodes lie evenly over the same ranges.
constexpr int gridNodes = 9;

// A plot: a formula with its value at the formula's (x, y), or a grid of these values.
struct Plot {
    const char* formula; // none for a grid
    std::function<double(double x, double y)> value;
};
const Plot sinsin{"sin(x)*sin(y)", [](double x, double y) { return std::sin(x) * std::sin(y); }};
const Plot plane{"0.4*x-0.3*y+0.2", [](double x, double y) { return 0.4 * x - 0.3 * y + 0.2; }};
const Plot slopedGrid{nullptr, [](double x, double y) { return 0.3 * y - 0.5 * x * x / 9 + 0.3; }};

struct LookupCase {
    const char* name;
    SurfaceStyles::TSurfaceStyle style;
    double azimuth, tilt;
    std::vector<Plot> plots;

    // The device pixels a pixel at which the surfaces are found: the fills' at the screen's, the
    // turned wires' surfaces at the bitmap's.
    int Resolution() const { return style == SurfaceStyles::ssWire ? 1 : SCREEN_RATIO; }
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

const LookupCase lookupCases[] = {
    {"FilledFixedView", SurfaceStyles::ssFilled, 0, 0, {sinsin}},
    {"FilledTurned", SurfaceStyles::ssFilled, 30, 20, {sinsin}},
    {"FilledWireFromBelow", SurfaceStyles::ssFilledWire, 150, -40, {sinsin}},
    {"TurnedWire", SurfaceStyles::ssWire, 30, 20, {sinsin}},
    {"TwoFilledSurfacesCrossing", SurfaceStyles::ssFilled, 250, 35, {sinsin, plane}},
    {"TwoTurnedWiresCrossing", SurfaceStyles::ssWire, 150, 15, {plane, sinsin}},
    {"FormulaThroughAGrid", SurfaceStyles::ssFilled, 30, 20, {slopedGrid, sinsin}},
};

class SurfaceUnderPointer : public SurflixFixture, public ::testing::WithParamInterface<LookupCase> {
protected:
    void SetUp() override
    {
        Prepare(pictureWidth, pictureHeight);
        SurflixAccess s(surflix);
        s.Fslx_drawaxises = false;
        s.Fslx_drawnumbers = false;
        s.Fslx_drawxmin = s.Fslx_drawzmin = -3;
        s.Fslx_drawxmax = s.Fslx_drawzmax = 3;
        s.Fslx_drawymin = -2;
        s.Fslx_drawymax = 2;
        s.Fslx_fun_xlinestep = s.Fslx_fun_zlinestep = nodeStep;
        s.Fslx_fun_step = 2 * nodeStep;
    }

    void Draw(const LookupCase& c)
    {
        surflix.set_slx_surfacestyle(c.style);
        surflix.set_slx_azimuth(c.azimuth);
        surflix.set_slx_tilt(c.tilt);
        surflix.slx_cleargraph();
        for (const Plot& plot : c.plots) {
            if (plot.formula) {
                ASSERT_EQ(surflix.slx_drawfromfunction(plot.formula), 0);
            } else {
                const RayGrid grid = Grid(plot, gridNodes);
                const std::vector<float> heights(grid.heights.begin(), grid.heights.end());
                ASSERT_EQ(surflix.slx_drawfromgrid(heights, gridNodes, gridNodes), 0);
            }
        }
    }

    // The plot's heights at its nodes, stored as floats as the control stores them: a grid's
    // `nodes` × `nodes` over the ranges, a formula's a step apart. The formula's x is the depth
    // z, its y the x.
    static RayGrid Grid(const Plot& plot, int nodes)
    {
        const auto at = [&](int i) {
            return plot.formula ? lowestFormulaNode + i * double(nodeStep) : -3 + 6.0 * i / (nodes - 1);
        };
        RayGrid grid{nodes, nodes, {}};
        for (int r = 0; r < nodes; ++r)
            for (int c = 0; c < nodes; ++c) {
                grid.xs.push_back(at(c));
                grid.zs.push_back(at(r));
                grid.heights.push_back(static_cast<float>(plot.value(at(r), at(c))));
            }
        return grid;
    }

    std::vector<RaySeen> Reference(const LookupCase& c, int devicePixels = 1) const
    {
        const TSurflix& s = surflix;
        const RayView view{c.azimuth,          c.tilt,           s.slx_drawxmin(),  s.slx_drawxmax(), s.slx_drawymin(),
                           s.slx_drawymax(),   s.slx_drawzmin(), s.slx_drawzmax(),  s.slx_realxmin(), s.slx_realxmax(),
                           s.Fleft,            s.Fright,         s.Ftop,            s.Fbottom,        pictureWidth,
                           pictureHeight};
        std::vector<RayGrid> grids;
        for (const Plot& plot : c.plots)
            grids.push_back(Grid(plot, plot.formula ? formulaNodes : gridNodes));
        return RayCastReference(view).Cast(grids, devicePixels);
    }
};

// How far the point found may lie from where the ray meets the surface: a tenth of a pixel.
constexpr double placeTolerance = 0.0025;

bool OffTheNodes(double coordinate)
{
    return std::fabs(coordinate - std::round(coordinate / nodeStep) * nodeStep) > 0.02;
}

// How the points found at every pixel away from the reference's edges compare with it.
struct Comparison {
    int surfacePixels = 0, missing = 0, misplaced = 0, wrongValue = 0, overCanvas = 0, offNodes = 0;
    std::vector<int> seenOf = std::vector<int>(2);
};

Comparison Compare(TSurflix& surflix, const std::vector<Plot>& plots, const std::vector<RaySeen>& reference,
                   int devicePixels)
{
    const int width = pictureWidth * devicePixels, height = pictureHeight * devicePixels;
    const std::vector<bool> near = NearEdges(reference, width, height);
    Comparison result;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * width + column;
            if (near[i])
                continue;
            const RaySeen& seen = reference[i];
            const std::optional<TPick> found =
                surflix.slx_surfaceat((column + 0.5) / devicePixels, (row + 0.5) / devicePixels);
            if (seen.surface < 0) {
                result.overCanvas += found.has_value();
                continue;
            }
            ++result.surfacePixels;
            ++result.seenOf[seen.surface];
            if (!found) {
                ++result.missing;
                continue;
            }
            const double x = seen.point[0], y = seen.point[1], z = seen.point[2];
            if (std::fabs(found->Values[0] - z) > placeTolerance || std::fabs(found->Values[1] - x) > placeTolerance)
                ++result.misplaced;
            // A formula's own value there; a grid's height where the ray meets its triangles.
            const Plot& plot = plots[seen.surface];
            const double value = plot.formula ? plot.value(z, x) : y;
            if (std::fabs(found->Values[2] - value) > 2 * placeTolerance + 1e-4)
                ++result.wrongValue;
            result.offNodes += OffTheNodes(found->Values[0]) && OffTheNodes(found->Values[1]);
        }
    return result;
}
} // namespace

TEST_P(SurfaceUnderPointer, FindsTheFrontSurfacesPointWhereTheRayMeetsIt)
{
    ASSERT_TRUE(screenRatioSet);
    ASSERT_EQ(surflix.devicePixelRatioF(), SCREEN_RATIO);
    const LookupCase& c = GetParam();
    Draw(c);
    const Comparison result = Compare(surflix, c.plots, Reference(c, c.Resolution()), c.Resolution());
    EXPECT_GT(result.surfacePixels, 8000 * c.Resolution() * c.Resolution());
    EXPECT_EQ(result.missing, 0);
    EXPECT_EQ(result.misplaced, 0);
    EXPECT_EQ(result.wrongValue, 0);
    EXPECT_EQ(result.overCanvas, 0);
    // Between the mesh lines too: most points found lie off every node.
    EXPECT_GT(result.offNodes, result.surfacePixels / 2);
    for (std::size_t s = 0; s < c.plots.size(); ++s)
        EXPECT_GT(result.seenOf[s], 1000) << "surface " << s << " is seen in front";
}

#if SCREEN_RATIO == 1
#define VIEWS Views
#else
#define VIEWS ViewsOnADenseScreen
#endif
INSTANTIATE_TEST_SUITE_P(VIEWS, SurfaceUnderPointer, ::testing::ValuesIn(lookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if SCREEN_RATIO == 1
class NoSurfaceUnderPointer : public SurflixFixture {
protected:
    void SetUp() override { Prepare(pictureWidth, pictureHeight); }

    int PixelsWithASurface()
    {
        int found = 0;
        for (int row = 0; row < pictureHeight; row += 3)
            for (int column = 0; column < pictureWidth; column += 3)
                found += surflix.slx_surfaceat(column + 0.5, row + 0.5).has_value();
        return found;
    }
};

TEST_F(NoSurfaceUnderPointer, OutsideThePictureAndAtTheFixedViewsWire)
{
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    EXPECT_EQ(PixelsWithASurface(), 0) << "the fixed view's wire has no depth buffer";
    EXPECT_FALSE(surflix.slx_pick(pictureWidth / 2, pictureHeight / 2) == std::nullopt) << "its picks stay";

    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    ASSERT_GT(PixelsWithASurface(), 1000);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> outside[] = {{-0.5, 100}, {100, -0.01}, {pictureWidth, 100}, {100, pictureHeight},
                                                 {nan, 100},  {100, nan},   {1e300, 1e300},      {-1e300, 100}};
    for (const auto& [x, y] : outside)
        EXPECT_FALSE(surflix.slx_surfaceat(x, y)) << x << ", " << y;

    surflix.slx_cleargraph();
    EXPECT_EQ(PixelsWithASurface(), 0) << "clearing forgets the surfaces";
}

TEST_F(NoSurfaceUnderPointer, AtAPointMarkerInFrontOfTheSurface)
{
    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    surflix.set_slx_pointfun_autosize(false);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("0*x"), 0);
    // Over the flat surface's middle (the triple's last number is the height): nearer the
    // viewer than the back of the surface, which the screen shows around it.
    const std::vector<float> point{0, 0, 1};
    ASSERT_EQ(surflix.slx_drawfrompoints(point), 0);
    std::optional<TPick> marker;
    for (int row = 0; row < pictureHeight && !marker; ++row)
        for (int column = 0; column < pictureWidth && !marker; ++column)
            if (const std::optional<TPick> pick = surflix.slx_pick(column, row); pick && pick->Kind == pkPoint)
                marker = pick;
    ASSERT_TRUE(marker);
    EXPECT_FALSE(surflix.slx_surfaceat(marker->X + 0.5, marker->Y + 0.5));
    EXPECT_TRUE(surflix.slx_surfaceat(marker->X + 0.5, marker->Y + 12.5)) << "the surface below the marker";
}
#endif
