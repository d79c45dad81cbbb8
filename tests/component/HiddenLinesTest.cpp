// Hidden lines from every side: the floating horizon's picture compared with a depth-buffer
// rendering of the same mesh, and with the picture of the mirrored or quarter-turned formula
// or grid.
#include "DepthBufferReference.h"
#include "PlaneWindowFromPicks.h"
#include "RayCastReference.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
// Lines far enough apart that a line drawn where it should be hidden lies more than a pixel
// from every line that is seen.
constexpr double groundHalf = 3, lineStep = 0.2, sampleStep = 0.05;
// Nearer than a line and a half in front: the surface itself, between its samples, is not in
// front of its own mesh.
constexpr double hiddenBy = 0.15;
// Surely hidden pixels that a plot drawing every line must cover for a view to decide.
constexpr std::size_t decisive = 50;
// A view that hides too little of its surface to decide is followed by the first view further
// round that decides, of the surface made taller, which hides much of itself even seen from
// above. A ridge seen along its length hides little however tall, hence two turns to try.
constexpr float furtherRound[] = {30, 90};
constexpr double taller = 2;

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
    // With `hiding` false, hidden lines are drawn too.
    PixelSet Plot(const std::string& formula, float azimuth, float tilt, bool hiding = true)
    {
        SetView(azimuth, tilt, hiding);
        EXPECT_EQ(surflix.slx_drawfromfunction(formula.c_str()), 0) << formula;
        return MeshPixels();
    }

    // The same from a grid of heights (at depth z and x) with a node every line step: its rows
    // and columns are the mesh lines.
    PixelSet PlotGrid(const std::function<double(double z, double x)>& height, float azimuth, float tilt,
                      bool hiding = true)
    {
        SetView(azimuth, tilt, hiding);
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

    void SetView(float azimuth, float tilt, bool hiding)
    {
        Prepare(400, 300);
        SurflixAccess(surflix).Fslx_drawaxises = false;
        SurflixAccess(surflix).Fslx_drawnumbers = false;
        SurflixAccess(surflix).Fslx_drawxmin = SurflixAccess(surflix).Fslx_drawzmin = -groundHalf;
        SurflixAccess(surflix).Fslx_drawxmax = SurflixAccess(surflix).Fslx_drawzmax = groundHalf;
        SurflixAccess(surflix).Fslx_realxmin = -6;
        SurflixAccess(surflix).Fslx_realxmax = 6;
        SurflixAccess(surflix).Fslx_fun_step = lineStep;
        SurflixAccess(surflix).Fslx_fun_xlinestep = SurflixAccess(surflix).Fslx_fun_zlinestep = sampleStep;
        SurflixAccess(surflix).Fslx_azimuth = azimuth;
        SurflixAccess(surflix).Fslx_tilt = tilt;
        SurflixAccess(surflix).Fslx_fun_transparentgraph = !hiding;
    }

    PixelSet MeshPixels()
    {
        PixelSet mesh = PixelsOf(SurflixAccess(surflix).Fslx_cl_topcolor);
        mesh.merge(PixelsOf(SurflixAccess(surflix).Fslx_cl_bottomcolor));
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

    // Of the pixels that the reference surely hides, the plot with hidden lines drawn draws
    // many, the plot itself hardly any: a line may run on towards its next sample before the
    // horizon hides it. At least `least` of them, where the view must decide. The counts are
    // recorded under names that start with `view`; returned, how many the plot with hidden
    // lines drawn covers.
    static std::size_t ExpectSurelyHiddenLeftOut(const PixelSet& drawn, const PixelSet& all,
                                                 const PixelSet& surelyHidden, std::size_t least = 0,
                                                 const std::string& view = "")
    {
        const std::size_t drawnHidden = Covered(drawn, surelyHidden), allHidden = Covered(all, surelyHidden);
        RecordProperty(view + "surely_hidden", std::to_string(surelyHidden.size()));
        RecordProperty(view + "drawn_hidden", std::to_string(drawnHidden));
        RecordProperty(view + "all_hidden", std::to_string(allHidden));
        EXPECT_GE(allHidden, least) << "too few pixels surely hidden for the case to decide";
        // Two pixels to spare, where a case has hardly any to decide by.
        EXPECT_LE(drawnHidden, 2u) << drawnHidden << " of the " << allHidden
                                              << " pixels surely hidden that the lines cover are drawn";
        return allHidden;
    }

    // Plots a case's surface, its heights times `relief`, seen from `azimuth`, with hidden
    // lines left out or drawn; the pixels in the plot area's rows.
    using ReliefPlot = std::function<PixelSet(double relief, float azimuth, bool hiding)>;

    // The hiding of a case's mesh, `drawn` at `azimuth`, against a depth buffer of `height`
    // sampled every `step` (`reference` there); where that view cannot decide, in the first
    // view further round that can, with the surface made taller.
    void ExpectHidingDecided(const ReliefPlot& plot, const SurfaceHeight& height, double step, float azimuth, float tilt,
                             const PixelSet& drawn, const DepthBufferReference& reference)
    {
        const auto hidden = [](const DepthBufferReference& r) {
            return r.SurelyHidden(lineStep, hiddenBy, r.GapSkirts(lineStep));
        };
        if (ExpectSurelyHiddenLeftOut(drawn, plot(1, azimuth, false), hidden(reference)) >= decisive)
            return;
        const SurfaceHeight tall = [&](double z, double x) { return taller * height(z, x); };
        for (const float further : furtherRound) {
            const DepthBufferReference own(View(azimuth + further, tilt), tall, step);
            const PixelSet surelyHidden = hidden(own), all = plot(taller, azimuth + further, false);
            if (Covered(all, surelyHidden) < decisive)
                continue;
            SCOPED_TRACE("seen " + std::to_string(static_cast<int>(further)) + " degrees further round, taller");
            RecordProperty("own_further_round", std::to_string(static_cast<int>(further)));
            ExpectSurelyHiddenLeftOut(plot(taller, azimuth + further, true), all, surelyHidden, decisive, "own_");
            return;
        }
        ADD_FAILURE() << "no view decides whether hidden lines are left out";
    }

    // How many of `pixels` a plot's pixels `plotted` cover.
    static std::size_t Covered(const PixelSet& plotted, const PixelSet& pixels)
    {
        return std::ranges::count_if(pixels, [&](const Pixel& p) { return plotted.contains(p); });
    }

    // A formula's plot for ExpectHidingDecided.
    ReliefPlot FormulaPlot(const std::string& formula, float tilt)
    {
        return [this, formula, tilt](double relief, float azimuth, bool hiding) {
            const std::string plotted = relief == 1 ? formula : std::to_string(relief) + "*(" + formula + ")";
            return InPlotRows(Plot(plotted, azimuth, tilt, hiding));
        };
    }

    ReferenceView View(double azimuth, double tilt) const
    {
        SurflixAccess fields(surflix);
        return {azimuth, tilt, -groundHalf, groundHalf, -groundHalf, groundHalf,
                fields.Fslx_drawymin, fields.Fslx_drawymax, fields.Fslx_realxmin, fields.Fslx_realxmax,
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
    // The plot leaves out the line and the sample at the far end of each walk, which end that
    // is depending on the view; the reference asks only for the lines within the rim.
    // Where the mesh meets a gap, the plot draws the segment into the gap from one side only.
    const PixelSet skirts = reference.GapSkirts(lineStep);
    const double drawnSeen = ShareNear(AwayFrom(drawn, skirts), reference.VisibleMesh(lineStep, hiddenBy, true));
    const double seenDrawn = ShareNear(AwayFrom(reference.VisibleMesh(lineStep, hiddenBy, false), skirts), drawn);
    ExpectHidingDecided(FormulaPlot(substituted(surface.formula, "x", "y"), tilt), surface.height, sampleStep, azimuth, tilt,
                        drawn, reference);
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
    const TestSurface& surface = surfaces[index];
    const std::string formula = surface.formula;
    const PixelSet turned = Plot(substituted(formula, "x", "y"), turn.azimuth, tilt);
    ExpectHidingDecided(FormulaPlot(substituted(formula, "x", "y"), tilt), surface.height, sampleStep, turn.azimuth, tilt,
                        InPlotRows(turned), DepthBufferReference(View(turn.azimuth, tilt), surface.height, sampleStep));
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
    ExpectHidingDecided(
        [&](double relief, float azimuth, bool hiding) {
            const auto height = [&](double z, double x) { return relief * surface.height(z, x); };
            return InPlotRows(PlotGrid(height, azimuth, tilt, hiding));
        },
        surface.height, lineStep, turn.azimuth, tilt, InPlotRows(turned),
        DepthBufferReference(View(turn.azimuth, tilt), surface.height, lineStep));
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
// Views where the surface hides much: at the tilts' ends, coloured by height and over ranges
// that do not centre on the origin. Each case decides: with hidden lines drawn it fails.
struct HidingCase {
    const char* name;
    float azimuth, tilt;
    bool colorByHeight;
    double xmin, xmax, zmin, zmax;
};

void PrintTo(const HidingCase& c, std::ostream* os)
{
    *os << c.name;
}

class HidingDecides : public TurnedMesh, public ::testing::WithParamInterface<HidingCase> {
protected:
    // Every pixel the mesh sets: with axes and labels off and no colour bar, all that differs
    // from the background.
    PixelSet PlotPeak(bool hiding)
    {
        const HidingCase& c = GetParam();
        SetView(c.azimuth, c.tilt, hiding);
        SurflixAccess(surflix).Fslx_drawxmin = static_cast<float>(c.xmin);
        SurflixAccess(surflix).Fslx_drawxmax = static_cast<float>(c.xmax);
        SurflixAccess(surflix).Fslx_drawzmin = static_cast<float>(c.zmin);
        SurflixAccess(surflix).Fslx_drawzmax = static_cast<float>(c.zmax);
        SurflixAccess(surflix).Fslx_colorbyheight = c.colorByHeight;
        SurflixAccess(surflix).Fslx_colorbar = ColorMaps::cbHidden;
        EXPECT_EQ(surflix.slx_drawfromfunction(substituted(surfaces[3].formula, "x", "y").c_str()), 0);
        return InPlotRows(DrawnPixels());
    }
};

TEST_P(HidingDecides, HiddenLinesStayHidden)
{
    const HidingCase& c = GetParam();
    const PixelSet all = PlotPeak(false);
    const PixelSet drawn = PlotPeak(true);
    SurflixAccess fields(surflix);
    const ReferenceView view{c.azimuth, c.tilt, c.xmin, c.xmax, c.zmin, c.zmax,
                             fields.Fslx_drawymin, fields.Fslx_drawymax, fields.Fslx_realxmin, fields.Fslx_realxmax,
                             surflix.Fleft, surflix.Fright, surflix.Ftop, surflix.Fbottom, 400, 300};
    const DepthBufferReference reference(view, surfaces[3].height, sampleStep);
    ExpectSurelyHiddenLeftOut(drawn, all, reference.SurelyHidden(lineStep, hiddenBy, reference.GapSkirts(lineStep)), decisive);
}

INSTANTIATE_TEST_SUITE_P(
    Views, HidingDecides,
    ::testing::Values(HidingCase{"EdgeOn", 35, -45, false, -3, 3, -3, 3}, HidingCase{"FromAbove", 0, 45, false, -3, 3, -3, 3},
                      HidingCase{"TurnedEdgeOn", 150, -45, false, -3, 3, -3, 3},
                      HidingCase{"TurnedFromAbove", 235, 45, false, -3, 3, -3, 3},
                      HidingCase{"ColoredByHeight", 150, 15, true, -3, 3, -3, 3},
                      HidingCase{"OffCentre", 90, 20, false, -2, 4, -3.4, 2.6},
                      HidingCase{"OffCentreColored", 320, -20, true, -1.6, 4.4, -2.2, 3.8}),
    [](const auto& info) { return std::string(info.param.name); });

// Coarse meshes, where a line runs far between two samples: a formula sampled only at its
// mesh lines' crossings and a grid of as many nodes, turned, each drawn line straight from
// node to node, as the depth buffer takes them.
struct CoarseCase {
    const char* name;
    int nodes; // along each ground axis
    float azimuth, tilt;
    int surface;
    bool grid;
};

void PrintTo(const CoarseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CoarseMesh : public TurnedMesh, public ::testing::WithParamInterface<CoarseCase> {
protected:
    PixelSet PlotCoarse(bool hiding)
    {
        const CoarseCase& c = GetParam();
        const double step = 2 * groundHalf / (c.nodes - 1);
        const TestSurface& surface = surfaces[c.surface];
        if (c.grid) {
            SetView(c.azimuth, c.tilt, hiding);
            std::vector<float> heights;
            for (int row = 0; row < c.nodes; ++row)
                for (int column = 0; column < c.nodes; ++column)
                    heights.push_back(static_cast<float>(surface.height(-groundHalf + row * step, -groundHalf + column * step)));
            EXPECT_EQ(surflix.slx_drawfromgrid(heights, c.nodes, c.nodes), 0);
        } else {
            SetView(c.azimuth, c.tilt, hiding);
            SurflixAccess fields(surflix);
            fields.Fslx_fun_step = fields.Fslx_fun_xlinestep = fields.Fslx_fun_zlinestep = static_cast<float>(step);
            EXPECT_EQ(surflix.slx_drawfromfunction(substituted(surface.formula, "x", "y").c_str()), 0);
        }
        return InPlotRows(MeshPixels());
    }
};

TEST_P(CoarseMesh, HiddenLinesStayHidden)
{
    const CoarseCase& c = GetParam();
    const double step = 2 * groundHalf / (c.nodes - 1);
    const PixelSet all = PlotCoarse(false);
    const PixelSet drawn = PlotCoarse(true);
    const DepthBufferReference reference(View(c.azimuth, c.tilt), surfaces[c.surface].height, step);
    ExpectSurelyHiddenLeftOut(drawn, all, reference.SurelyHidden(step, hiddenBy, reference.GapSkirts(step)), decisive);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CoarseMesh,
    ::testing::Values(CoarseCase{"Formula41Peak150", 41, 150, 15, 3, false},
                      CoarseCase{"Formula41SharpRidge90", 41, 90, -20, 1, false},
                      CoarseCase{"Grid41Peak320", 41, 320, -20, 3, true},
                      CoarseCase{"Grid41SharpRidge235", 41, 235, 25, 1, true},
                      CoarseCase{"Formula21Peak150", 21, 150, 15, 3, false},
                      CoarseCase{"Grid21Peak150", 21, 150, 15, 3, true},
                      CoarseCase{"Grid31RidgesTurnedHalf", 31, 180, -20, 0, true},
                      CoarseCase{"Grid31SharpRidgeQuarter", 31, 90, 25, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Coarse grids seen from three sides: of the mesh pixels drawn, hardly any lie where the
// surface hides them, and hardly any pixel of the lines seen is left out.
struct ExactCase {
    const char* name;
    int nodes;
    float azimuth, tilt;
    double (*height)(double z, double x);
};

void PrintTo(const ExactCase& c, std::ostream* os)
{
    *os << c.name;
}

double saddle(double z, double x) { return x * x - z * z; }
double sinsin(double z, double x) { return 3 * std::sin(x) * std::sin(z); }
double sharpPeak(double z, double x) { return 3.5 * std::exp(-(x * x + z * z) * 2) - 1; }

class ExactTurnedWire : public TurnedMesh, public ::testing::WithParamInterface<ExactCase> {
protected:
    double Step() const { return 2 * groundHalf / (GetParam().nodes - 1); }

    // With `recording` the canvas keeps the record that SVG and PDF pictures are made from.
    PixelSet PlotNodes(bool hiding, bool recording = false)
    {
        const ExactCase& c = GetParam();
        SetView(c.azimuth, c.tilt, hiding);
        if (recording) {
            // From the clearing on, so that the record holds the whole picture.
            surflix.Canvas()->StartRecording();
            surflix.slx_cleargraph();
        }
        std::vector<float> heights;
        for (int row = 0; row < c.nodes; ++row)
            for (int column = 0; column < c.nodes; ++column)
                heights.push_back(static_cast<float>(c.height(-groundHalf + row * Step(), -groundHalf + column * Step())));
        EXPECT_EQ(surflix.slx_drawfromgrid(heights, c.nodes, c.nodes), 0);
        return InPlotRows(MeshPixels());
    }

    // The same nodes read from a data file, as rows of x, depth and height in scans, drawn
    // fitted to their extent.
    PixelSet PlotDataFile(bool hiding)
    {
        const ExactCase& c = GetParam();
        SetView(c.azimuth, c.tilt, hiding);
        std::string content;
        for (int row = 0; row < c.nodes; ++row) {
            for (int column = 0; column < c.nodes; ++column) {
                const double z = -groundHalf + row * Step(), x = -groundHalf + column * Step();
                content += std::to_string(x) + " " + std::to_string(z) + " " + std::to_string(c.height(z, x)) + "\n";
            }
            content += "\n";
        }
        const QString name = folder.filePath("grid.dat");
        std::ofstream(name.toStdString(), std::ios::binary) << content;
        EXPECT_EQ(surflix.slx_drawfromdatafile(name), 0);
        return InPlotRows(MeshPixels());
    }

    // Of the reference's lines, those surely hidden are left out, those seen shown.
    void ExpectExact(const PixelSet& all, const PixelSet& drawn, const ReferenceView& view)
    {
        const ExactCase& c = GetParam();
        const DepthBufferReference reference(view, c.height, Step());
        const PixelSet hidden = reference.SurelyHidden(Step(), hiddenBy, reference.GapSkirts(Step()));
        std::size_t drawnHidden = 0, allHidden = 0;
        for (const Pixel& p : hidden) {
            drawnHidden += drawn.count(p);
            allHidden += all.count(p);
        }
        // Seen: the reference's lines within a pixel of the lines drawn with nothing hidden.
        PixelSet seen;
        for (const Pixel& p : reference.VisibleMesh(Step(), hiddenBy, true))
            if (ShareNear({p}, all) > 0)
                seen.insert(p);
        const double leak = double(drawnHidden) / drawn.size(), shown = ShareNear(seen, drawn);
        RecordProperty("drawn_hidden_share", std::to_string(leak));
        RecordProperty("seen_shown_share", std::to_string(shown));
        EXPECT_GE(allHidden, 20u) << "too few pixels surely hidden for the case to decide";
        // Two pixels to spare, as in every other hidden-line case.
        EXPECT_LE(drawnHidden, 2u) << drawnHidden << " of " << drawn.size() << " pixels drawn are hidden";
        EXPECT_GE(shown, 0.98) << "of " << seen.size() << " pixels seen";
    }

    // The pixels that the mesh's lines in an SVG cross: its polylines in the sides' colours,
    // followed in steps of a quarter pixel. A point at (x, y) lies in pixel (floor x, floor y).
    PixelSet SvgMeshPixels(const QByteArray& svg)
    {
        const QString colours[] = {QColor(ToRgb(surflix.slx_cl_topcolor())).name(),
                                   QColor(ToRgb(surflix.slx_cl_bottomcolor())).name()};
        PixelSet pixels;
        QXmlStreamReader reader(svg);
        std::vector<QString> strokes{QString()}; // the stroke of each open element
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement())
                strokes.pop_back();
            if (!reader.isStartElement())
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            strokes.push_back(attributes.hasAttribute("stroke") ? attributes.value("stroke").toString() : strokes.back());
            if (reader.name() != QLatin1String("polyline")
                || std::find(std::begin(colours), std::end(colours), strokes.back()) == std::end(colours))
                continue;
            std::vector<QPointF> points;
            for (const QString& pair : attributes.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(',');
                points.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
            }
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const QPointF a = points[i], b = points[i + 1];
                const int steps = std::max(1, static_cast<int>(std::ceil(4 * std::max(std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y())))));
                for (int k = 0; k <= steps; ++k) {
                    const QPointF p = a + (b - a) * (double(k) / steps);
                    pixels.insert({static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))});
                }
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return InPlotRows(pixels);
    }

    // The pixels in the sides' colours of a PDF's page, drawn by pdftoppm at a point a pixel
    // without smoothing.
    PixelSet PdfMeshPixels(const QString& pdf)
    {
        const QString page = pdf + "-page";
        QProcess pdftoppm;
        pdftoppm.start(PDFTOPPM, {"-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf, page});
        EXPECT_TRUE(pdftoppm.waitForFinished(30000));
        EXPECT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
        const QImage image(page + ".png");
        EXPECT_EQ(image.size(), QSize(surflix.Width(), surflix.Height()));
        PixelSet pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const TColor colour = FromRgb(image.pixel(x, y));
                if (colour == surflix.slx_cl_topcolor() || colour == surflix.slx_cl_bottomcolor())
                    pixels.insert({x, y});
            }
        return InPlotRows(pixels);
    }

    QTemporaryDir folder;
};

TEST_P(ExactTurnedWire, DrawsWhatIsSeenAndNothingHidden)
{
    const ExactCase& c = GetParam();
    const PixelSet all = PlotNodes(false);
    const PixelSet drawn = PlotNodes(true);
    ASSERT_FALSE(drawn.empty());
    ExpectExact(all, drawn, View(c.azimuth, c.tilt));
}

// The vector pictures hold the lines cut to their seen runs as the bitmap does.
TEST_P(ExactTurnedWire, VectorPicturesHoldOnlyTheSeenRuns)
{
    const ExactCase& c = GetParam();
    const PixelSet all = PlotNodes(false);
    PlotNodes(true, true);
    ASSERT_TRUE(folder.isValid());
    const QString svg = folder.filePath("turned.svg"), pdf = folder.filePath("turned.pdf");
    ASSERT_TRUE(surflix.slx_savetofile(svg));
    ASSERT_TRUE(surflix.slx_savetofile(pdf));
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    for (const auto& [format, drawn] : {std::pair{"svg", SvgMeshPixels(svgFile.readAll())}, std::pair{"pdf", PdfMeshPixels(pdf)}}) {
        SCOPED_TRACE(format);
        ASSERT_FALSE(drawn.empty());
        ExpectExact(all, drawn, View(c.azimuth, c.tilt));
    }
}

// The grid from a data file, in the frame that the plot fits to the data. At 30° over 20°
// that frame leaves the saddle and sin·sin too little hidden for a case to decide.
class ExactTurnedDataWire : public ExactTurnedWire {};

// The frame's window on the plot plane is read back from where the samples seen were drawn.
TEST_P(ExactTurnedDataWire, AGridFromADataFileDrawsWhatIsSeenAndNothingHidden)
{
    const ExactCase& c = GetParam();
    const PixelSet all = PlotDataFile(false);
    const PixelSet drawn = PlotDataFile(true);
    ASSERT_FALSE(drawn.empty());
    ReferenceView view = View(c.azimuth, c.tilt);
    const RayCastReference plane({c.azimuth, c.tilt, -groundHalf, groundHalf, view.ymin, view.ymax, -groundHalf,
                                  groundHalf, view.realxmin, view.realxmax, view.left, view.right, view.top,
                                  view.bottom, view.width, view.height});
    const std::optional<PlaneWindow> window = PlaneWindowFromPicks(
        surflix, [&](double x, double height, double z) { return plane.PlaneOf({x, height, z}).second; });
    ASSERT_TRUE(window) << "no frame maps the samples seen onto their rows";
    view.ymin = window->low;
    view.ymax = window->high;
    ExpectExact(all, drawn, view);
}
INSTANTIATE_TEST_SUITE_P(
    Views, ExactTurnedWire,
    ::testing::Values(ExactCase{"Saddle41At150", 41, 150, 15, saddle}, ExactCase{"Saddle21At30", 21, 30, 20, saddle},
                      ExactCase{"Saddle21At250", 21, 250, 35, saddle}, ExactCase{"SinSin41At30", 41, 30, 20, sinsin},
                      ExactCase{"SinSin21At150", 21, 150, 15, sinsin}, ExactCase{"SinSin41At250", 41, 250, 35, sinsin},
                      ExactCase{"Peak21At30", 21, 30, 20, sharpPeak}, ExactCase{"Peak41At150", 41, 150, 15, sharpPeak},
                      ExactCase{"Peak41At250", 41, 250, 35, sharpPeak}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Views, ExactTurnedDataWire,
    ::testing::Values(ExactCase{"Saddle41At150", 41, 150, 15, saddle}, ExactCase{"Saddle21At250", 21, 250, 35, saddle},
                      ExactCase{"SinSin21At150", 21, 150, 15, sinsin}, ExactCase{"SinSin41At250", 41, 250, 35, sinsin},
                      ExactCase{"Peak21At30", 21, 30, 20, sharpPeak}, ExactCase{"Peak41At150", 41, 150, 15, sharpPeak},
                      ExactCase{"Peak41At250", 41, 250, 35, sharpPeak}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
