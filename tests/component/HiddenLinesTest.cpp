// Hidden lines from every side: the floating horizon's picture compared with a depth-buffer
// rendering of the same mesh, and with the picture of the mirrored or quarter-turned formula
// or grid.
#include "DepthBufferReference.h"
#include "SurflixFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
// Lines far enough apart that a line drawn where it should be hidden lies more than a pixel
// from every line that is seen.
constexpr double groundHalf = 3, lineStep = 0.2, sampleStep = 0.05;

struct TestSurface {
    const char* name;
    const char* formula; // in {x} and {y}, which a case replaces by what it needs
    double (*height)(double x, double y);
};

const TestSurface surfaces[] = {
    {"RidgesAndValleys", "sin({x})*sin({y})", [](double x, double y) { return std::sin(x) * std::sin(y); }},
    {"SharpRidge", "{x}^2/5-abs({y})", [](double x, double y) { return x * x / 5 - std::fabs(y); }},
    {"DomeWithGap", "sqrt(4-{x}^2-{y}^2)", [](double x, double y) { return std::sqrt(4 - x * x - y * y); }},
    {"Peak", "3*exp(-{y}^2-({x}-1)^2)-1", [](double x, double y) { return 3 * std::exp(-y * y - (x - 1) * (x - 1)) - 1; }},
};

std::string substituted(std::string formula, const std::string& x, const std::string& y)
{
    for (auto [from, to] : {std::pair<std::string, std::string>{"{x}", "(" + x + ")"}, {"{y}", "(" + y + ")"}})
        for (std::size_t at; (at = formula.find(from)) != std::string::npos;)
            formula.replace(at, from.size(), to);
    return formula;
}

class TurnedMesh : public SurflixFixture {
protected:
    // The mesh alone, on square ground symmetric about its centre, turned as asked.
    PixelSet Plot(const std::string& formula, float azimuth, float tilt)
    {
        SetView(azimuth, tilt);
        EXPECT_EQ(surflix.slx_drawfromfunction(formula.c_str()), 0) << formula;
        return MeshPixels();
    }

    // The same from a grid of heights (at depth z and x) with a node every line step: its rows
    // and columns are the mesh lines.
    PixelSet PlotGrid(const std::function<double(double z, double x)>& height, float azimuth, float tilt)
    {
        SetView(azimuth, tilt);
        const int nodes = static_cast<int>(std::lround(2 * groundHalf / lineStep)) + 1;
        // Exactly symmetric about 0, so that a turned grid takes the heights of the same nodes.
        const auto coordinate = [nodes](int i) { return groundHalf * (2 * i - (nodes - 1)) / (nodes - 1); };
        std::vector<float> heights;
        for (int row = 0; row < nodes; ++row)
            for (int column = 0; column < nodes; ++column)
                heights.push_back(static_cast<float>(height(coordinate(row), coordinate(column))));
        EXPECT_EQ(surflix.slx_drawfromgrid(heights, nodes, nodes), 0);
        return MeshPixels();
    }

    void SetView(float azimuth, float tilt)
    {
        Prepare(400, 300);
        surflix.Fslx_drawaxises = false;
        surflix.Fslx_drawnumbers = false;
        surflix.Fslx_drawxmin = surflix.Fslx_drawzmin = -groundHalf;
        surflix.Fslx_drawxmax = surflix.Fslx_drawzmax = groundHalf;
        surflix.Fslx_realxmin = -6;
        surflix.Fslx_realxmax = 6;
        surflix.Fslx_fun_step = lineStep;
        surflix.Fslx_fun_xlinestep = surflix.Fslx_fun_zlinestep = sampleStep;
        surflix.Fslx_azimuth = azimuth;
        surflix.Fslx_tilt = tilt;
    }

    PixelSet MeshPixels()
    {
        PixelSet mesh = PixelsOf(surflix.Fslx_cl_topcolor);
        mesh.merge(PixelsOf(surflix.Fslx_cl_bottomcolor));
        return mesh;
    }

    // The pixels in the plot area's rows, where the horizons follow the surface: they start at
    // its top and bottom edges, so beyond them only the outermost line of a column shows.
    PixelSet InPlotRows(const PixelSet& pixels) const
    {
        PixelSet inside;
        for (const Pixel& p : pixels)
            if (p.second >= surflix.Ftop && p.second <= surflix.Fbottom)
                inside.insert(p);
        return inside;
    }

    ReferenceView View(double azimuth, double tilt) const
    {
        return {azimuth, tilt, -groundHalf, groundHalf, -groundHalf, groundHalf,
                surflix.Fslx_drawymin, surflix.Fslx_drawymax, surflix.Fslx_realxmin, surflix.Fslx_realxmax,
                surflix.Fleft, surflix.Fright, surflix.Ftop, surflix.Fbottom, 400, 300};
    }
};

// Azimuth, tilt and surface.
using Case = std::tuple<int, int, int>;

class DepthBufferAgreement : public TurnedMesh, public ::testing::WithParamInterface<Case> {};

TEST_P(DepthBufferAgreement, DrawnMeshIsTheMeshTheViewerSees)
{
    const auto [azimuth, tilt, index] = GetParam();
    const TestSurface& surface = surfaces[index];
    const PixelSet drawn = InPlotRows(Plot(substituted(surface.formula, "x", "y"), azimuth, tilt));
    // The formula's "x" is the depth z, its "y" the ground's x.
    const DepthBufferReference reference(View(azimuth, tilt), [&](double z, double x) { return surface.height(z, x); },
                                         sampleStep);
    // Nearer than a line and a half in front: the surface itself, between its samples, is not
    // in front of its own mesh.
    constexpr double tolerance = 0.15;
    // The plot leaves out the line and the sample at the far end of each walk, which end that
    // is depending on the view; the reference asks only for the lines within the rim.
    // Where the mesh meets a gap, the plot draws the segment into the gap from one side only.
    const PixelSet skirts = reference.GapSkirts(lineStep);
    const double drawnSeen = ShareNear(AwayFrom(drawn, skirts), reference.VisibleMesh(lineStep, tolerance, true));
    const double seenDrawn = ShareNear(AwayFrom(reference.VisibleMesh(lineStep, tolerance, false), skirts), drawn);
    RecordProperty("drawn_seen", std::to_string(drawnSeen));
    RecordProperty("seen_drawn", std::to_string(seenDrawn));
    EXPECT_GE(drawnSeen, 0.99) << surface.name;
    EXPECT_GE(seenDrawn, 0.99) << surface.name;
}

INSTANTIATE_TEST_SUITE_P(AzimuthsTiltsAndSurfaces, DepthBufferAgreement,
                         ::testing::Combine(::testing::Values(0, 35, 90, 150, 180, 235, 270, 320),
                                            ::testing::Values(-30, 0, 30), ::testing::Range(0, 4)));

// A turn and the formula with its variables turned the other way draw the same mesh.
struct Turn {
    float azimuth;
    const char* x;
    const char* y; // what the variables become
    // The same for a grid: where the height of the node at depth z and x is taken.
    std::pair<double, double> (*turned)(double z, double x);
};

// Half a turn sees f where the fixed view sees f(-x, -y); a quarter, f(-y, x).
const Turn turns[] = {
    {180, "-x", "-y", [](double z, double x) { return std::pair(-z, -x); }},
    {90, "-y", "x", [](double z, double x) { return std::pair(-x, z); }},
    {270, "y", "-x", [](double z, double x) { return std::pair(x, -z); }},
};

using SymmetryCase = std::tuple<int, int, int>; // turn, tilt, surface

class TurnedFormula : public TurnedMesh, public ::testing::WithParamInterface<SymmetryCase> {
protected:
    static void ExpectSameMesh(const PixelSet& turned, const PixelSet& fixed)
    {
        ASSERT_FALSE(turned.empty());
        const double turnedNearFixed = ShareNear(turned, fixed), fixedNearTurned = ShareNear(fixed, turned);
        RecordProperty("turned_near_fixed", std::to_string(turnedNearFixed));
        RecordProperty("fixed_near_turned", std::to_string(fixedNearTurned));
        EXPECT_GE(turnedNearFixed, 0.98);
        EXPECT_GE(fixedNearTurned, 0.98);
    }
};

TEST_P(TurnedFormula, LooksLikeTheTurnedView)
{
    const auto [turnIndex, tilt, index] = GetParam();
    const Turn& turn = turns[turnIndex];
    const std::string formula = surfaces[index].formula;
    const PixelSet turned = Plot(substituted(formula, "x", "y"), turn.azimuth, tilt);
    const PixelSet fixed = Plot(substituted(formula, turn.x, turn.y), 0, tilt);
    ExpectSameMesh(turned, fixed);
}

// A grid's passes walk its rows and columns in the order the view needs, as a formula's do.
TEST_P(TurnedFormula, AsAGridLooksLikeTheTurnedView)
{
    const auto [turnIndex, tilt, index] = GetParam();
    const Turn& turn = turns[turnIndex];
    const TestSurface& surface = surfaces[index];
    const PixelSet turned = PlotGrid([&](double z, double x) { return surface.height(z, x); }, turn.azimuth, tilt);
    const PixelSet fixed = PlotGrid(
        [&](double z, double x) {
            const auto [atz, atx] = turn.turned(z, x);
            return surface.height(atz, atx);
        },
        0, tilt);
    ExpectSameMesh(turned, fixed);
}

INSTANTIATE_TEST_SUITE_P(TurnsTiltsAndSurfaces, TurnedFormula,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Values(-20, 0, 25), ::testing::Range(0, 4)));
} // namespace
