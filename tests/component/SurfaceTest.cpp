// Formula surfaces: validation, the two passes, hidden lines, colours and the record.
#include "SurflixFixture.h"

#include "Cursor.h"
#include "MathErrors.h"
#include "PropertyRefused.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include <limits>
#include <string>

class Surface : public SurflixFixture {
protected:
    // The worked example: 400 x 300, only the first horizontal line of sin(x)*sin(y).
    void PrepareFirstLine()
    {
        Prepare(400, 300);
        SurflixAccess(surflix).Fslx_drawaxises = false;
        SurflixAccess(surflix).Fslx_drawnumbers = false;
        SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
        SurflixAccess(surflix).Fslx_drawzmin = 3.05f; // 3.14 - 0.1 is not above it: one line
    }
};

TEST_F(Surface, FirstLineOfTheWorkedExampleIsOneRowInTheTopColor)
{
    PrepareFirstLine();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    PixelSet expected;
    for (int x = 25; x <= 259; ++x) // 125 segments from column 259 to 24, the last end left out
        expected.insert({x, 204});
    EXPECT_EQ(DrawnPixels(), expected);
    EXPECT_EQ(PixelsOf(clRed), expected);
}

TEST_F(Surface, FirstLineHas126SamplesInPointMode)
{
    PrepareFirstLine();
    SurflixAccess(surflix).Fslx_fun_linedraw = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const PixelSet marked = PixelsOf(clRed);
    EXPECT_EQ(marked.size(), 126u);
    EXPECT_EQ(DrawnPixels(), marked);
    for (int column : {259, 257, 255, 24})
        EXPECT_EQ(marked.count({column, 204}), 1u) << column;
}

class PassCounts : public SurflixFixture, public ::testing::WithParamInterface<bool> {};

// With a flat surface, transparency and one-pixel markers on a large control, every
// sample of every line lands on a pixel of its own: 63 lines of 126 samples.
TEST_P(PassCounts, EachPassDraws63LinesOf126Samples)
{
    const bool horizontal = GetParam();
    Prepare(1600, 1200);
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_fun_linedraw = false;
    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = horizontal;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = !horizontal;
    ASSERT_EQ(surflix.slx_drawfromfunction("0"), 0);
    EXPECT_EQ(DrawnPixels().size(), 63u * 126u);
}

INSTANTIATE_TEST_SUITE_P(BothPasses, PassCounts, ::testing::Values(true, false));

namespace {
// One horizontal line at depth 0, sampled from x = 1 down by 0.5 while above xmin, each
// sample marked by one pixel; no axes, no labels.
void MarkOneLine(TSurflix& s, float xmin)
{
    SurflixAccess(s).Fslx_drawaxises = false;
    SurflixAccess(s).Fslx_drawnumbers = false;
    SurflixAccess(s).Fslx_fun_drawvertlines = false;
    SurflixAccess(s).Fslx_fun_linedraw = false;
    SurflixAccess(s).Fslx_pointtype = 0;
    SurflixAccess(s).Fslx_drawxmax = 1;
    SurflixAccess(s).Fslx_drawxmin = xmin;
    SurflixAccess(s).Fslx_fun_xlinestep = 0.5f;
    SurflixAccess(s).Fslx_drawzmax = 0;
    SurflixAccess(s).Fslx_drawzmin = -0.05f;
}
} // namespace

// A range shorter than one step still gives each line its top and one step below it, the
// second sample beyond the bottom: one segment, so in point mode two markers.
TEST_F(Surface, LineShorterThanAStepHasTwoSamples)
{
    Prepare(400, 300);
    MarkOneLine(surflix, 0.9f);
    ASSERT_EQ(surflix.slx_drawfromfunction("y"), 0);
    const auto sample = [&](float y) {
        return std::pair{surflix.slx_convertxvaluetoscreen(y), surflix.slx_convertyvaluetoscreen(y)};
    };
    EXPECT_EQ(DrawnPixels(), (PixelSet{sample(1), sample(0.5f)}));
}

struct FailedSampleCase {
    const char* formula;
    std::vector<int> marked; // sample indices that get a marker
};

class FailedSamples : public SurflixFixture, public ::testing::WithParamInterface<FailedSampleCase> {};

// One horizontal line at depth 0 with the samples 1, 0.5, 0, -0.5, -1, -1.5 of "y".
TEST_P(FailedSamples, SuppressOnlyTheMarkerBeforeThem)
{
    Prepare(400, 300);
    MarkOneLine(surflix, -1.9f);
    const FailedSampleCase& c = GetParam();
    ASSERT_EQ(surflix.slx_drawfromfunction(c.formula), 0);

    PixelSet expected;
    for (int k : c.marked) {
        const float y = 1.0f - 0.5f * static_cast<float>(k);
        int code = 0, pos = 0;
        const double vars[2] = {0, y};
        const char* names[2] = {"x", "y"};
        const long double v = evaluate(c.formula, code, pos, 2, vars, names, 0); // 0 when it fails
        expected.insert({surflix.slx_convertxvaluetoscreen(y), surflix.slx_convertyvaluetoscreen(static_cast<float>(v))});
    }
    EXPECT_EQ(DrawnPixels(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSamples,
                         ::testing::Values(FailedSampleCase{"1/y", {0, 2, 3, 4, 5}},
                                           FailedSampleCase{"1/(y-1)", {0, 1, 2, 3, 4, 5}},
                                           FailedSampleCase{"1/(y+1.5)", {0, 1, 2, 3, 5}},
                                           FailedSampleCase{"y", {0, 1, 2, 3, 4, 5}}));

TEST_F(Surface, TestPassesStrictlyAndTheTopColorWins)
{
    Prepare(105, 105);
    std::vector<int> lower(94), upper(94);
    float viewtan, viewangle, slant;
    surflix.slx_angleofview(viewtan, viewangle, slant, lower.data(), upper.data());
    TColor color = clWhite;
    EXPECT_EQ(surflix.test(0, 0, color, lower.data(), upper.data()), 1); // both checks pass
    EXPECT_EQ(color, clRed);
    EXPECT_EQ(lower[51], 52);
    EXPECT_EQ(upper[51], 52);
    color = clWhite;
    EXPECT_EQ(surflix.test(0, 0, color, lower.data(), upper.data()), 0); // on both horizons
    EXPECT_EQ(color, clWhite);
    EXPECT_EQ(surflix.test(0, -1, color, lower.data(), upper.data()), 1); // below: the under side
    EXPECT_EQ(color, clPurple);
    EXPECT_EQ(lower[51], 62);

    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    color = clWhite;
    EXPECT_EQ(surflix.test(0, 0, color, lower.data(), upper.data()), 1); // hidden but drawn
    EXPECT_EQ(color, clWhite);
    EXPECT_EQ(surflix.test(-5.0f - 11.9f / 8.1f, 0, color, lower.data(), upper.data()), 0); // column 0
    EXPECT_EQ(surflix.test(5.0f + 1.0f / 8.1f, 0, color, lower.data(), upper.data()), 0);   // column 94
    EXPECT_EQ(color, clWhite);
}

TEST_F(Surface, TransparentModeAddsTheHiddenParts)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const PixelSet opaque = DrawnPixels();
    surflix.slx_cleargraph();
    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const PixelSet transparent = DrawnPixels();
    EXPECT_TRUE(std::includes(transparent.begin(), transparent.end(), opaque.begin(), opaque.end()));
    EXPECT_GT(transparent.size(), opaque.size() + 500);
}

TEST_F(Surface, AxesGoUnderTheMeshOrOverIt)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    surflix.axises();
    const PixelSet axes = PixelsOf(clGray);

    const auto grayAfterPlot = [&](bool overdraw) {
        surflix.slx_cleargraph();
        SurflixAccess(surflix).Fslx_axisesoverdraw = overdraw;
        EXPECT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
        return PixelsOf(clGray);
    };
    EXPECT_EQ(grayAfterPlot(true), axes);
    const PixelSet under = grayAfterPlot(false);
    EXPECT_TRUE(std::includes(axes.begin(), axes.end(), under.begin(), under.end()));
    EXPECT_LT(under.size(), axes.size());
}

TEST_F(Surface, BothPassesOffDrawOnlyAxesAndLabelsAndRecordThePlot)
{
    Prepare(400, 300);
    surflix.axises();
    surflix.numbers();
    const QImage reference = surflix.Picture()->Bitmap()->Image();
    surflix.slx_cleargraph();
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = false;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), reference);
    EXPECT_EQ(surflix.Flastdrawn, 1);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "x*y");
}

struct RejectedCase {
    std::string formula;
    int code;
    int pos;
};

class Rejected : public SurflixFixture, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(Rejected, ReturnsTheCodeAndDrawsNothing)
{
    Prepare(105, 105);
    surflix.Flastdrawn = TSurflix::drawnPointFile;
    SurflixAccess(surflix).Flastsource = "points.txt";
    const RejectedCase& c = GetParam();
    EXPECT_EQ(surflix.slx_drawfromfunction(c.formula.c_str()), c.code);
    EXPECT_EQ(surflix.Ferrorcode, c.code);
    EXPECT_EQ(surflix.Ferrorpos, c.pos);
    EXPECT_EQ(surflix.Ferrortext, errormessages[c.code]);
    EXPECT_EQ(SurflixAccess(surflix).Fexpr, nullptr);
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "points.txt");
}

INSTANTIATE_TEST_SUITE_P(Cases, Rejected,
                         ::testing::Values(RejectedCase{"", 10, 0}, RejectedCase{"sin(x", 1, 5},
                                           RejectedCase{"x*-y", 9, 2},
                                           RejectedCase{std::string(1024, '1'), 7, 1023},
                                           RejectedCase{std::string(5000, '('), 7, 1023}));

TEST_F(Surface, LongestFormulaThatFitsTheRecordIsAccepted)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = false;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    const std::string formula(1023, '7');
    EXPECT_EQ(surflix.slx_drawfromfunction(formula.c_str()), 0);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, formula);
}

TEST_F(Surface, ValueFaultAtValidationDoesNotStopTheDrawing)
{
    Prepare(400, 300);
    ASSERT_EQ(SurflixAccess(surflix).Fvarvalues[0], 0.0); // the first validation meets x = 0
    EXPECT_EQ(surflix.slx_drawfromfunction("1/x"), 0);
    EXPECT_EQ(surflix.Flastdrawn, 1);
    EXPECT_FALSE(PixelsOf(clRed).empty());
}

TEST_F(Surface, HourglassCoversBothPassesOnly)
{
    Prepare(105, 105);
    CursorLog log;
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    EXPECT_EQ(log.changes, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Surface, FloatingPointErrorEndsThePlotButRestoresCursorAndReleasesTheCopy)
{
    Prepare(105, 105);
    CursorLog log;
    EXPECT_THROW(surflix.slx_drawfromfunction("exp(x*100)"), EOverflow); // beyond the float range
    EXPECT_EQ(log.changes, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_EQ(SurflixAccess(surflix).Fexpr, nullptr);
    EXPECT_EQ(surflix.Flastdrawn, 0);
    EXPECT_THROW(surflix.slx_drawfromfunction("ln(0)*0"), EInvalidOp); // NaN reaches the test
    EXPECT_EQ(log.changes, (std::vector<TCursor>{crHourGlass, crDefault, crHourGlass, crDefault}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

struct StepCase {
    const char* property;
    float value;
};

class BadLoops : public SurflixFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BadLoops, AreRefusedByNameBeforeAnythingIsDrawn)
{
    Prepare(105, 105);
    const StepCase& c = GetParam();
    surflix.setProperty(c.property, c.value);
    try {
        surflix.slx_drawfromfunction("x");
        FAIL() << "no error for " << c.property << " = " << c.value;
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(c.property), std::string::npos) << e.what();
    }
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(SurflixAccess(surflix).Fexpr, nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLoops,
    ::testing::Values(StepCase{"slx_fun_xlinestep", 0}, StepCase{"slx_fun_zlinestep", -0.1f},
                      StepCase{"slx_fun_step", std::numeric_limits<float>::quiet_NaN()},
                      StepCase{"slx_fun_xlinestep", 1e-8f},
                      // Exactly half the gap below ±3.14, whose last bits are odd: the first
                      // step rounds to the even neighbour, and from there no step moves.
                      StepCase{"slx_fun_xlinestep", 0x1p-23f}, StepCase{"slx_fun_step", 0x1p-23f},
                      StepCase{"slx_drawxmax", std::numeric_limits<float>::infinity()},
                      StepCase{"slx_drawzmin", std::numeric_limits<float>::quiet_NaN()}));

// Every refusal raises a class of its own, which a host tells from other errors.
struct Refusal {
    const char* property;
    double value;
};

class Refusals : public SurflixFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, RaiseEPropertyRefused)
{
    surflix.resize(105, 105);
    ApplyDemonstrationValues(surflix);
    surflix.setProperty(GetParam().property, GetParam().value);
    surflix.slx_cleargraph();
    EXPECT_THROW(surflix.slx_drawfromfunction("x"), EPropertyRefused);
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusals,
                         ::testing::Values(Refusal{"slx_fun_step", 0}, Refusal{"slx_drawzmax", HUGE_VAL},
                                           Refusal{"slx_graphmargin", -(1 << 24)}));

// Margins the plot area cannot have: the horizons take an entry per column of the plot area,
// which a margin below zero widens, and an area that wraps around the int range has none.
struct RefusedMargin {
    QSize size;
    int margin;
};

class RefusedMargins : public SurflixFixture, public ::testing::WithParamInterface<RefusedMargin> {};

TEST_P(RefusedMargins, AreRefusedBeforeAnythingIsDrawn)
{
    surflix.resize(GetParam().size);
    ApplyDemonstrationValues(surflix);
    SurflixAccess(surflix).Fslx_graphmargin = GetParam().margin;
    surflix.slx_cleargraph();
    try {
        surflix.slx_drawfromfunction("x");
        FAIL() << "no error for the margin " << GetParam().margin << ", a plot area " << surflix.Fright << " pixels wide";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("slx_graphmargin"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Flastdrawn, 0);
}

// Every kind of plot refuses such margins as the formula plot does, with the colour bar, ticks
// and titles on, whose places around the plot area would overflow an int (the sanitizer build
// sees it), and the margin is refused before anything is drawn.
TEST_P(RefusedMargins, AreRefusedByEveryPlotWithItsAnnotations)
{
    QTemporaryDir dir;
    const QString pointFile = dir.filePath("points.txt");
    {
        QFile file(pointFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1 2 3\n-4 0.5 6\n2 -1 0\n");
    }
    const std::vector<float> heights = {0, 1, 2, 3}, triples = {1, 2, 3, -4, 0.5f, 6};
    const std::pair<const char*, std::function<int(TSurflix&)>> plots[] = {
        {"formula", [](TSurflix& s) { return s.slx_drawfromfunction("x"); }},
        {"grid", [&](TSurflix& s) { return s.slx_drawfromgrid(heights, 2, 2); }},
        {"memory points", [&](TSurflix& s) { return s.slx_drawfrompoints(triples); }},
        {"point file", [&](TSurflix& s) { return s.slx_drawfrompoints(pointFile); }},
    };
    surflix.resize(GetParam().size);
    ApplyDemonstrationValues(surflix);
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    SurflixAccess(surflix).Fslx_colorbar = ColorMaps::cbBeside;
    SurflixAccess(surflix).Fslx_ticks = true;
    SurflixAccess fields(surflix);
    fields.Fslx_xtitle = fields.Fslx_ytitle = fields.Fslx_ztitle = "title";
    SurflixAccess(surflix).Fslx_graphmargin = GetParam().margin;
    for (const auto& [kind, plot] : plots) {
        SCOPED_TRACE(kind);
        surflix.slx_cleargraph();
        EXPECT_THROW(plot(surflix), EPropertyRefused);
        EXPECT_TRUE(DrawnPixels().empty());
        EXPECT_EQ(surflix.Flastdrawn, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Margins, RefusedMargins,
    ::testing::Values(
        // Fright one column past the widest widget.
        RefusedMargin{{105, 105}, -(1 << 24) + 105},
        // The right edge of 559 - 2147483647 fits an int but leaves no column, that of
        // 559 + 2147483647 wraps to a negative one.
        RefusedMargin{{559, 340}, 2147483647}, RefusedMargin{{559, 340}, -2147483647},
        RefusedMargin{{559, 340}, 2147483647 - 279}, RefusedMargin{{559, 340}, -2147483647 - 1},
        RefusedMargin{{559, 340}, 8389000}, RefusedMargin{{559, 340}, -1073741824}));

TEST_F(Surface, MarginWiderThanThePictureGivesAPlotAreaLikeAnyOther)
{
    surflix.resize(105, 105);
    ApplyDemonstrationValues(surflix);
    SurflixAccess(surflix).Fslx_graphmargin = -1000;
    surflix.slx_cleargraph();
    EXPECT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    EXPECT_FALSE(DrawnPixels().empty());
}

// Values beyond the float range overflow when stored for their sample, infinite ones too;
// a value that is not a number is an invalid operation.
struct ValueFault {
    const char* formula;
    const char* message;
};

class ValueFaults : public SurflixFixture, public ::testing::WithParamInterface<ValueFault> {};

TEST_P(ValueFaults, EndThePlotWithTheErrorOfTheValue)
{
    Prepare(105, 105);
    try {
        surflix.slx_drawfromfunction(GetParam().formula);
        FAIL() << GetParam().formula << " was plotted";
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), GetParam().message) << GetParam().formula;
    }
    EXPECT_EQ(surflix.Flastdrawn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, ValueFaults,
    ::testing::Values(ValueFault{"exp(x*100)", "Floating point overflow"}, ValueFault{"exp(1000)", "Floating point overflow"},
                      ValueFault{"10^400", "Floating point overflow"}, ValueFault{"!(2000)", "Floating point overflow"},
                      ValueFault{"ln(0)", "Floating point overflow"}, ValueFault{"-exp(1000)", "Floating point overflow"},
                      ValueFault{"ln(0)*0", "Invalid floating point operation"}));

TEST_F(Surface, UnusedStepIsNotChecked)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = false;
    SurflixAccess(surflix).Fslx_fun_xlinestep = 0;
    EXPECT_EQ(surflix.slx_drawfromfunction("x"), 0);
}

TEST_F(Surface, PlotAreaWithoutColumnsShowsNoSample)
{
    Prepare(10, 10); // Fright = -2
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    EXPECT_EQ(surflix.slx_drawfromfunction("x"), 0);
    EXPECT_TRUE(DrawnPixels().empty());
}

TEST_F(Surface, SampleFinerThanAPixelLeavesGaps)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(surflix).Fslx_drawzmin = 3.05f;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    // Only the first segment, one pixel long: the next samples share pixels and hide.
    EXPECT_EQ(DrawnPixels(), (PixelSet{{65, 68}}));
}
