// Surfaces over a grid of heights in memory: drawn as the formula surface at the same
// positions is, with gaps for NaN heights, errors for infinite ones, and bad grids refused.
#include "ScreenPixel.h"
#include "SurflixFixture.h"

#include "MathErrors.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
// Not symmetric in x and y, so that a grid with its rows and columns swapped would show.
constexpr const char* asymmetricFormula = "sin(x)*2+cos(y/2)-x*y/5";

// Where a formula pass samples a range: the top, one step below it, then every further step
// above the bottom, each by a subtraction in single precision. From the last to the first, as
// grid nodes run from the range's low end to its high end.
std::vector<float> FormulaSamplePositions(float top, float bottom, float step)
{
    std::vector<float> positions{top};
    for (float p = ToSingle(static_cast<long double>(top) - step); positions.size() < 2 || p > bottom;
         p = ToSingle(static_cast<long double>(p) - step))
        positions.push_back(p);
    return {positions.rbegin(), positions.rend()};
}

// The formula's value as a plot stores it for its sample at depth z and x.
float FormulaValue(const char* formula, float z, float x)
{
    int code = 0, position = 0;
    double values[2] = {z, x};
    const char* names[2] = {"x", "y"};
    return ToSingle(evaluate(formula, code, position, 2, values, names, 0));
}

// Heights of the formula at every node: rows along depth, columns along x.
std::vector<float> GridOf(const char* formula, const std::vector<float>& xs, const std::vector<float>& zs)
{
    std::vector<float> heights;
    for (float z : zs)
        for (float x : xs)
            heights.push_back(FormulaValue(formula, z, x));
    return heights;
}

// The share of the pixels drawn in either picture that are the same in both.
double MatchingShare(const QImage& a, const QImage& b, QRgb background)
{
    int drawn = 0, matching = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == background && b.pixel(x, y) == background)
                continue;
            ++drawn;
            matching += a.pixel(x, y) == b.pixel(x, y);
        }
    return drawn == 0 ? 1.0 : double(matching) / drawn;
}
} // namespace

class GridSurface : public SurflixFixture {
protected:
    // Both controls sample the ranges at the same positions: the formula plot from the top down
    // by its steps, the grid at evenly spread nodes. Each range ends just below its lowest
    // sample, so that the formula samples it and both pictures label it alike.
    struct Pictures {
        QImage formula, grid;
    };

    Pictures DrawBoth(float top, float bottom, float step)
    {
        const std::vector<float> positions = FormulaSamplePositions(top, bottom, step);
        const float below = std::nextafter(positions.front(), -std::numeric_limits<float>::infinity());
        for (TSurflix* s : {&surflix, &formulaControl})
            PrepareControl(*s, 400, 300, [&](TSurflix& t) {
                SurflixAccess fields(t);
                fields.Fslx_fun_xlinestep = fields.Fslx_fun_zlinestep = fields.Fslx_fun_step = step;
                SurflixAccess(t).Fslx_drawxmax = SurflixAccess(t).Fslx_drawzmax = top;
            });
        SurflixAccess(formulaControl).Fslx_drawxmin = SurflixAccess(formulaControl).Fslx_drawzmin = below;
        SurflixAccess(surflix).Fslx_drawxmin = SurflixAccess(surflix).Fslx_drawzmin = positions.front();
        EXPECT_EQ(formulaControl.slx_drawfromfunction(asymmetricFormula), 0);
        const int n = static_cast<int>(positions.size());
        EXPECT_EQ(surflix.slx_drawfromgrid(GridOf(asymmetricFormula, positions, positions), n, n), 0);
        return {formulaControl.Picture()->Bitmap()->Image(), surflix.Picture()->Bitmap()->Image()};
    }

    // A plot of a small grid, the picture and record that bad input must leave alone.
    void DrawPreviousPlot()
    {
        Prepare(200, 150);
        ASSERT_EQ(surflix.slx_drawfromgrid(std::vector<float>(9, 1.0f), 3, 3), 0);
        previous = surflix.Picture()->Bitmap()->Image();
    }

    void ExpectPreviousPlotKept()
    {
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous);
        EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnGrid);
        surflix.slx_redrawlast();
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous) << "the record is the previous grid";
    }

    Pixel PixelOf(float x, float y, float z)
    {
        const QPoint at = ScreenPixelOf(surflix, x, y, z);
        return {at.x(), at.y()};
    }

    TSurflix formulaControl;
    QImage previous;
};

// Steps that are exact in binary: the nodes lie exactly at the formula's samples.
TEST_F(GridSurface, GridAtTheFormulaSamplesDrawsTheFormulaPicture)
{
    const Pictures pictures = DrawBoth(3.0f, -3.0f, 0.25f);
    EXPECT_EQ(pictures.grid, pictures.formula);
    EXPECT_FALSE(PixelsOf(clRed).empty());
    EXPECT_FALSE(PixelsOf(clPurple).empty());
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnGrid);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "");
}

// Steps of 0.1: the formula's repeated subtractions and the grid's spread nodes differ in the
// last bits, which could move a node across a pixel's edge; on this control none does.
TEST_F(GridSurface, GridAtInexactFormulaSamplesMatchesWithinTheRoundingOfTheNodes)
{
    const Pictures pictures = DrawBoth(3.14f, -3.14f, 0.1f);
    const double share = MatchingShare(pictures.grid, pictures.formula, qRgb(0, 0, 0));
    RecordProperty("matching_share", std::to_string(share));
    EXPECT_EQ(share, 1.0);
}

// A grid with its axes swapped would draw another picture: rows run along depth.
TEST_F(GridSurface, RowsRunAlongDepthAndColumnsAlongX)
{
    const std::vector<float> positions = FormulaSamplePositions(3.0f, -3.0f, 0.25f);
    const int n = static_cast<int>(positions.size());
    DrawBoth(3.0f, -3.0f, 0.25f);
    const QImage right = surflix.Picture()->Bitmap()->Image();
    std::vector<float> transposed(n * n);
    const std::vector<float> heights = GridOf(asymmetricFormula, positions, positions);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            transposed[column * n + row] = heights[row * n + column];
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromgrid(transposed, n, n), 0);
    EXPECT_NE(surflix.Picture()->Bitmap()->Image(), right);
}

// A NaN height is a gap: neither the segment that ends at it nor the one that starts at it.
TEST_F(GridSurface, NanHeightLeavesOutTheSegmentsThatTouchIt)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    // Three rows of three nodes from -3 to 3 in x and z; the middle of the middle row is NaN.
    std::vector<float> heights(9, 0.0f);
    heights[4] = std::numeric_limits<float>::quiet_NaN();
    SurflixAccess(surflix).Fslx_drawxmin = SurflixAccess(surflix).Fslx_drawzmin = -3;
    SurflixAccess(surflix).Fslx_drawxmax = SurflixAccess(surflix).Fslx_drawzmax = 3;
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, 3, 3), 0);
    const TColor background = SurflixAccess(surflix).Fslx_cl_canvascolor;
    // Halfway along each segment of the middle row, and of the rows before and after it.
    EXPECT_EQ(PixelAt(PixelOf(1.5f, 0, 0).first, PixelOf(1.5f, 0, 0).second), background);
    EXPECT_EQ(PixelAt(PixelOf(-1.5f, 0, 0).first, PixelOf(-1.5f, 0, 0).second), background);
    EXPECT_NE(PixelAt(PixelOf(1.5f, 0, 3).first, PixelOf(1.5f, 0, 3).second), background);
    EXPECT_NE(PixelAt(PixelOf(-1.5f, 0, -3).first, PixelOf(-1.5f, 0, -3).second), background);
    // Nothing at the gap can be picked.
    const Pixel gap = PixelOf(0, 0, 0);
    EXPECT_FALSE(surflix.slx_pick(gap.first, gap.second).has_value());
}

// Point markers: a gap at a line's end gets no marker either.
TEST_F(GridSurface, NanHeightsInPointModeMarkNothingThere)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_fun_linedraw = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(surflix.slx_drawfromgrid(std::vector<float>(4, nan), 2, 2), 0);
    EXPECT_TRUE(DrawnPixels().empty());
}

TEST_F(GridSurface, InfiniteHeightEndsThePlotWithAnOverflow)
{
    for (const float height : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(height);
        DrawPreviousPlot();
        QSignalSpy failed(&surflix, &TSurflix::plotFailed);
        QSignalSpy plotted(&surflix, &TSurflix::plotted);
        std::vector<float> heights(9, 0.5f);
        heights[7] = height;
        try {
            surflix.slx_drawfromgrid(heights, 3, 3);
            ADD_FAILURE() << "the plot ended without an error";
        } catch (const EOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), "Floating point overflow");
        EXPECT_EQ(plotted.count(), 0);
        EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnGrid);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        surflix.slx_redrawlast();
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous) << "the record is the previous grid";
    }
}

TEST_F(GridSurface, BadGridsAreRefusedBeforeDrawing)
{
    const struct {
        const char* what;
        std::vector<float> heights;
        int columns, rows;
        const char* message;
    } cases[] = {
        {"null array", {}, 3, 3, "A grid of 3 × 3 nodes needs 9 heights, not 0"},
        {"empty grid", {}, 0, 0, "A grid needs at least 2 columns and 2 rows, not 0 × 0"},
        {"one row", std::vector<float>(3, 1.0f), 3, 1, "A grid needs at least 2 columns and 2 rows, not 3 × 1"},
        {"one column", std::vector<float>(3, 1.0f), 1, 3, "A grid needs at least 2 columns and 2 rows, not 1 × 3"},
        {"negative counts", std::vector<float>(6, 1.0f), -2, -3, "A grid needs at least 2 columns and 2 rows, not -2 × -3"},
        {"too few heights", std::vector<float>(5, 1.0f), 2, 3, "A grid of 2 × 3 nodes needs 6 heights, not 5"},
        {"too many heights", std::vector<float>(7, 1.0f), 2, 3, "A grid of 2 × 3 nodes needs 6 heights, not 7"},
        // 65536 × 65537 wraps to 65536 in 32 bits.
        {"product beyond 32 bits", std::vector<float>(65536, 1.0f), 65536, 65537,
         "A grid of 65536 × 65537 nodes needs 4295032832 heights, not 65536"},
        {"product beyond int", std::vector<float>(4, 1.0f), 2147483647, 2147483647,
         "A grid of 2147483647 × 2147483647 nodes needs 4611686014132420609 heights, not 4"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        DrawPreviousPlot();
        QSignalSpy failed(&surflix, &TSurflix::plotFailed);
        QSignalSpy plotted(&surflix, &TSurflix::plotted);
        const std::span<const float> heights = bad.heights.empty() ? std::span<const float>() : bad.heights;
        EXPECT_EQ(surflix.slx_drawfromgrid(heights, bad.columns, bad.rows), 1);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromUtf8(bad.message));
        EXPECT_EQ(surflix.slx_errortext(), QString::fromUtf8(bad.message));
        EXPECT_EQ(plotted.count(), 0);
        ExpectPreviousPlotKept();
    }
}

TEST_F(GridSurface, RangeThatIsNotFiniteIsRefusedBeforeDrawing)
{
    DrawPreviousPlot();
    SurflixAccess(surflix).Fslx_drawzmin = std::numeric_limits<float>::infinity();
    QSignalSpy failed(&surflix, &TSurflix::plotFailed);
    EXPECT_THROW(surflix.slx_drawfromgrid(std::vector<float>(4, 0.0f), 2, 2), Exception);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "The range property slx_drawzmin must be a finite number");
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous);
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnGrid);
}

TEST_F(GridSurface, RedrawRepeatsTheGridAtTheNewSizeFromTheControlsOwnCopy)
{
    Prepare(200, 150);
    const std::vector<float> positions = FormulaSamplePositions(3.0f, -3.0f, 0.25f);
    const int n = static_cast<int>(positions.size());
    {
        std::vector<float> heights = GridOf(asymmetricFormula, positions, positions);
        ASSERT_EQ(surflix.slx_drawfromgrid(heights, n, n), 0);
        std::fill(heights.begin(), heights.end(), 0.0f); // the caller's array changes after the plot
    }
    surflix.resize(400, 300);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.slx_redrawlast();
    EXPECT_EQ(plotted.count(), 1);

    PrepareControl(formulaControl, 400, 300);
    ASSERT_EQ(formulaControl.slx_drawfromgrid(GridOf(asymmetricFormula, positions, positions), n, n), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), formulaControl.Picture()->Bitmap()->Image());
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnGrid);
}

TEST_F(GridSurface, EachVisibleNodeCanBePicked)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_drawxmin = SurflixAccess(surflix).Fslx_drawzmin = -3;
    SurflixAccess(surflix).Fslx_drawxmax = SurflixAccess(surflix).Fslx_drawzmax = 3;
    // Two rows: z = -3 with heights 1 and 2, z = 3 with heights 3 and 4.
    ASSERT_EQ(surflix.slx_drawfromgrid(std::vector<float>{1, 2, 3, 4}, 2, 2), 0);
    const struct {
        float x, z, height;
    } nodes[] = {{-3, -3, 1}, {3, -3, 2}, {-3, 3, 3}, {3, 3, 4}};
    for (const auto& node : nodes) {
        const Pixel pixel = PixelOf(node.x, node.height, node.z);
        const std::optional<TPick> pick = surflix.slx_pick(pixel.first, pixel.second);
        ASSERT_TRUE(pick.has_value()) << node.x << "," << node.z;
        EXPECT_EQ(pick->Kind, pkSample);
        // As for a formula: the variable "x" is the depth, "y" the world x, then the value.
        EXPECT_EQ(pick->Values[0], node.z);
        EXPECT_EQ(pick->Values[1], node.x);
        EXPECT_EQ(pick->Values[2], node.height);
    }
}
