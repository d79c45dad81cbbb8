// The oblique projection and the screen mapping.
#include "SurflixFixture.h"

#include "Cursor.h"
#include "MathErrors.h"
#include "SurflixAccess.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

// Checks how a world point becomes a pixel, in two steps: slx_angleofview supplies the constants
// that slx_convertcoordinateto2D uses to reach the plot plane, and slx_convertxvaluetoscreen and
// slx_convertyvaluetoscreen scale plane values to a column and a row. The scaling depends on the
// control's plot area (Fleft, Fright, Ftop, Fbottom) and its range fields, so Prepare has to come
// before a test changes them. Later tests spoil those fields to see which floating-point error
// comes out, first from single mappings and then from whole plots. The last one changes area and
// ranges between calls on one control.
TEST_F(SurflixFixture, ProjectionConstantsAreStoredAsSingles)
{
    Prepare(105, 105);
    float viewtan, viewangle, slant;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    // 150 and 30 degrees in radians, then the tangent of 150 degrees. EXPECT_EQ compares exactly,
    // so a change in rounding to single fails here.
    EXPECT_EQ(viewangle, 2.6179938f);
    EXPECT_EQ(slant, 0.52359879f);
    EXPECT_EQ(viewtan, -0.57735032f);
}

// A world point, its expected place on the plot plane, and the pixel after truncation.
struct WorkedPoint {
    float x, y, z;
    float planex, planey;
    int column, row;
};

class WorkedExample : public SurflixFixture, public ::testing::WithParamInterface<WorkedPoint> {};

TEST_P(WorkedExample, ProjectsAndMapsLikeTheTable)
{
    Prepare(105, 105);
    const WorkedPoint p = GetParam();
    float viewtan, viewangle, slant;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    float planex, planey;
    surflix.slx_convertcoordinateto2D(p.x, p.y, p.z, viewtan, slant, planex, planey);
    EXPECT_NEAR(planex, p.planex, 1e-5);
    EXPECT_NEAR(planey, p.planey, 1e-5);
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(planex), p.column);
    EXPECT_EQ(surflix.slx_convertyvaluetoscreen(planey), p.row);
}

// Second row traced: half the depth 3.14 comes off both x and height, giving (1.57, -1.57). The
// column is 12 + 6.57 * 8.1 = 65.2, cut to 65, and the row 93 - 2.43 * 10.125 = 68.4, cut to 68.
INSTANTIATE_TEST_SUITE_P(Table, WorkedExample,
                         ::testing::Values(WorkedPoint{0, 0, 0, 0, 0, 52, 52},
                                           WorkedPoint{3.14f, 0, 3.14f, 1.57f, -1.57f, 65, 68},
                                           WorkedPoint{-3.14f, 0, -3.14f, -1.57f, 1.57f, 39, 36},
                                           WorkedPoint{3.14f, 0, -3.14f, 4.71f, 1.57f, 90, 36},
                                           WorkedPoint{0, 4, 0, 0, 4, 52, 12},
                                           WorkedPoint{0, -4, 0, 0, -4, 52, 93}));

TEST_F(SurflixFixture, DepthTermIsTheSameOnBothAxesAndSlightlyOverHalf)
{
    Prepare(105, 105);
    float viewtan, viewangle, slant, planex, planey;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    surflix.slx_convertcoordinateto2D(0, 0, 2, viewtan, slant, planex, planey);
    EXPECT_EQ(planex, -1.0000001f);
    EXPECT_EQ(planey, -1.0000001f);
    // The result must lie between -1e-7 and 0. A depth term already rounded to the single
    // -1.00000012 would leave about -1.2e-7 and fail, so the sum has to be carried in more than
    // single precision until it is stored.
    surflix.slx_convertcoordinateto2D(1, 1, 2, viewtan, slant, planex, planey);
    EXPECT_EQ(planex, planey);
    EXPECT_LT(planex, 0.0f);
    EXPECT_GT(planex, -1e-7f);
    surflix.slx_convertcoordinateto2D(1.5f, -2.5f, 0, viewtan, slant, planex, planey);
    EXPECT_EQ(planex, 1.5f);
    EXPECT_EQ(planey, -2.5f);
}

TEST_F(SurflixFixture, ScreenMappingTruncatesTowardZeroAndDoesNotClamp)
{
    Prepare(105, 105);
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(-5), 12);   // realxmin -> Fleft
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(5), 93);    // realxmax -> Fright
    EXPECT_EQ(surflix.slx_convertyvaluetoscreen(-4), 93);   // drawymin -> Fbottom
    EXPECT_EQ(surflix.slx_convertyvaluetoscreen(4), 12);    // drawymax -> Ftop
    // One unit outside the range: 12 - 8.1 = 3.9 gives 3, and below, 93 + 10.125 = 103.125 gives
    // 103. Callers therefore have to expect positions outside the plot area.
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(-6), 3);    // left of the plot area
    EXPECT_EQ(surflix.slx_convertyvaluetoscreen(-5), 103);  // below it
    // -0.5 pixels truncates to 0, not -1: realxmin - 12.5 / 8.1 units.
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(-5.0f - 12.5f / 8.1f), 0);
}

TEST_F(SurflixFixture, AngleOfViewFillsBothHorizonsOrNeither)
{
    Prepare(105, 105);
    // 95 entries reach past Fright (93), and -7 is no row the fill writes, so an untouched entry
    // shows.
    std::vector<int> lower(95, -7), upper(95, -7);
    float viewtan, viewangle, slant;
    surflix.slx_angleofview(viewtan, viewangle, slant, lower.data(), nullptr);
    EXPECT_EQ(lower, std::vector<int>(95, -7));
    surflix.slx_angleofview(viewtan, viewangle, slant, lower.data(), upper.data());
    // Rows grow downwards, so the lower horizon starts at the top row, Ftop, and the upper one at
    // the bottom row, Fbottom. The fill begins at index 0, not at Fleft.
    for (int i = 0; i < 93; ++i) {
        EXPECT_EQ(lower[i], 12);
        EXPECT_EQ(upper[i], 93);
    }
    EXPECT_EQ(lower[93], -7); // entry Fright is left alone
    EXPECT_EQ(upper[93], -7);
}

TEST_F(SurflixFixture, EmptyRangesAndNaNsRaiseFloatingPointErrors)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_realxmax = SurflixAccess(surflix).Fslx_realxmin;
    EXPECT_THROW(surflix.slx_convertxvaluetoscreen(0), EZeroDivide);
    SurflixAccess(surflix).Fslx_drawymax = SurflixAccess(surflix).Fslx_drawymin;
    EXPECT_THROW(surflix.slx_convertyvaluetoscreen(0), EZeroDivide);
    // With no margin and no size the plot area spans 0 pixels, while the vertical range is still
    // empty from above. slx_cleargraph must follow resize so that the plot area takes the new
    // size.
    SurflixAccess(surflix).Fslx_graphmargin = 0;
    surflix.resize(0, 0);
    surflix.slx_cleargraph();
    EXPECT_THROW(surflix.slx_convertyvaluetoscreen(0), EInvalidOp); // 0 / 0

    Prepare(105, 105);
    EXPECT_THROW(surflix.slx_convertxvaluetoscreen(std::numeric_limits<float>::quiet_NaN()), EInvalidOp);
    SurflixAccess(surflix).Fslx_realxmax = 5.0001f;
    SurflixAccess(surflix).Fslx_realxmin = 5;
    // 81 / 0.0001 pixels per unit puts 3e38 beyond the 64-bit range.
    EXPECT_THROW(surflix.slx_convertxvaluetoscreen(3e38f), EInvalidOp);
    // Between the int and the 64-bit range the column is clamped.
    EXPECT_EQ(surflix.slx_convertxvaluetoscreen(1e8f), std::numeric_limits<int>::max());
}

// The same ranges in whole plots: the first mapping that meets them ends the plot with the
// error named, what the picture held stays, and the plot is not recorded.
struct BadRange {
    const char* name;
    // The range field to overwrite, as a pointer to member, so one test body serves both axes.
    float TSurflix::*end;
    float value; // the other end keeps the demonstration's value
    const char* error;
};

void PrintTo(const BadRange& r, std::ostream* out) { *out << r.name; }

class BadRangePlots : public SurflixFixture, public ::testing::WithParamInterface<BadRange> {
protected:
    QTemporaryDir dir;
};

TEST_P(BadRangePlots, EndWithTheNamedErrorAndKeepWhatWasDrawn)
{
    const std::string points = dir.filePath("points.txt").toStdString();
    // The temporary stream closes at the end of the statement, so the points are on disk before a
    // plot reads them.
    std::ofstream(points) << "0 0 0\n1 1 1\n";
    const std::function<int(TSurflix&)> plots[] = {
        [](TSurflix& s) { return s.slx_drawfromfunction("sin(x)*sin(y)"); },
        [&](TSurflix& s) { return s.slx_drawfrompoints(points.c_str()); },
    };
    for (const auto& plot : plots) {
        // Each pass needs sound ranges again, since the pass before left its bad value in the
        // control.
        Prepare(105, 105);
        // With autosize on, the point plot would fit the ranges to its points and could replace
        // the bad value under test.
        SurflixAccess(surflix).Fslx_pointfun_autosize = false;
        // A good plot first, to leave pixels that must survive and "x" as the recorded source that
        // the failed plot must not replace.
        ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
        const PixelSet before = DrawnPixels();
        surflix.*GetParam().end = GetParam().value;
        ExpectPlotEndedBy([&] { plot(surflix); }, GetParam().error, "x");
        const PixelSet after = DrawnPixels();
        // A subset is enough, because the failing plot may add pixels before its error.
        // std::includes needs both sequences sorted, so this relies on PixelSet iterating in
        // order.
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    }
}

// The empty ranges set one end equal to the demonstration's other end, -4 for the vertical and -5
// for the horizontal. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BadRangePlots,
    ::testing::Values(
        BadRange{"EmptyVertical", SurflixAccess::Member::Fslx_drawymax, -4, "Floating point division by zero"},
        BadRange{"EmptyScreen", SurflixAccess::Member::Fslx_realxmax, -5, "Floating point division by zero"},
        BadRange{"VerticalEndNoNumber", SurflixAccess::Member::Fslx_drawymin, std::numeric_limits<float>::quiet_NaN(),
                 "Invalid floating point operation"},
        BadRange{"ScreenEndNoNumber", SurflixAccess::Member::Fslx_realxmax, std::numeric_limits<float>::quiet_NaN(),
                 "Invalid floating point operation"},
        BadRange{"InfiniteVerticalEnd", SurflixAccess::Member::Fslx_drawymax, std::numeric_limits<float>::infinity(),
                 "Invalid floating point operation"},
        BadRange{"InfiniteScreenEnd", SurflixAccess::Member::Fslx_realxmin, -std::numeric_limits<float>::infinity(),
                 "Invalid floating point operation"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each mapping uses the plot area and ranges as they are at the call, whatever the calls before
// it used, and an empty range faults at every call, also after good ones and before any.
TEST_F(SurflixFixture, ScreenMappingFollowsEveryChangeOfAreaAndRange)
{
    Prepare(105, 105);
    // The order of the steps matters, as each runs on the state the last one left. With twice the
    // ranges a unit is 4.05 pixels wide and 5.0625 high: 12 + 11 * 4.05 = 56.55 gives column 56,
    // and 93 - 9 * 5.0625 = 47.4 gives row 47.
    const struct {
        const char* name;
        int left, right, top, bottom;
        float xmin, xmax, ymin, ymax;
        int column, row; // of the plot-plane point (1, 1); -1 when the mapping faults
    } steps[] = {
        {"first mapping, no plot area, empty ranges", 0, 0, 0, 0, 0, 0, 0, 0, -1, -1},
        {"worked example", 12, 93, 12, 93, -5, 5, -4, 4, 60, 42},
        {"again", 12, 93, 12, 93, -5, 5, -4, 4, 60, 42},
        {"twice the ranges", 12, 93, 12, 93, -10, 10, -8, 8, 56, 47},
        {"empty ranges", 12, 93, 12, 93, 3, 3, 2, 2, -1, -1},
        {"empty ranges again", 12, 93, 12, 93, 3, 3, 2, 2, -1, -1},
        {"back to the worked example", 12, 93, 12, 93, -5, 5, -4, 4, 60, 42},
        {"a narrower plot area", 12, 81, 12, 81, -5, 5, -4, 4, 53, 37},
        {"no plot area", 0, 0, 0, 0, -5, 5, -4, 4, 0, 0},
        {"no plot area, empty ranges", 0, 0, 0, 0, 3, 3, 2, 2, -1, -1},
    };
    for (const auto& s : steps) {
        // The fields are written directly, without a resize or slx_cleargraph, so a scale kept
        // from an earlier call would have to be checked against them.
        surflix.Fleft = s.left;
        surflix.Fright = s.right;
        surflix.Ftop = s.top;
        surflix.Fbottom = s.bottom;
        SurflixAccess(surflix).Fslx_realxmin = s.xmin;
        SurflixAccess(surflix).Fslx_realxmax = s.xmax;
        SurflixAccess(surflix).Fslx_drawymin = s.ymin;
        SurflixAccess(surflix).Fslx_drawymax = s.ymax;
        if (s.column < 0) {
            // EMathError covers both outcomes: 81 pixels over an empty range is a division by
            // zero, 0 pixels over it an invalid operation.
            EXPECT_THROW(surflix.slx_convertxvaluetoscreen(1), EMathError) << s.name;
            EXPECT_THROW(surflix.slx_convertyvaluetoscreen(1), EMathError) << s.name;
        } else {
            EXPECT_EQ(surflix.slx_convertxvaluetoscreen(1), s.column) << s.name;
            EXPECT_EQ(surflix.slx_convertyvaluetoscreen(1), s.row) << s.name;
        }
    }
}
