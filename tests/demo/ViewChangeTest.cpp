// Zoom and pan arithmetic on the control's ranges and steps.
#include "Presets.h"
#include "Surflix.h"
#include "ViewChange.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Compares the ranges and steps number by number with an absolute tolerance of 1e-5, because going
// there and back in single precision may leave rounding behind. The angles of the view are not
// compared here.
void ExpectNear(const ViewSettings& a, const ViewSettings& b)
{
    const float first[] = {a.drawxmin, a.drawxmax, a.drawymin, a.drawymax, a.drawzmin, a.drawzmax,
                           a.realxmin, a.realxmax, a.xlinestep, a.zlinestep, a.step};
    const float second[] = {b.drawxmin, b.drawxmax, b.drawymin, b.drawymax, b.drawzmin, b.drawzmax,
                            b.realxmin, b.realxmax, b.xlinestep, b.zlinestep, b.step};
    // The bound is the length of both lists, which must hold the same fields in the same order: a
    // failure names a value only by its index.
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR(first[i], second[i], 1e-5) << "value " << i;
}
} // namespace

class ViewChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests' fixed pixels, such as (120, 80) and (300, 20), lie inside this size, so a
        // smaller control would change what they test.
        surflix.resize(559, 340);
        ApplyDemonstrationValues(surflix);
        surflix.slx_cleargraph();
    }

    TSurflix surflix;
};

TEST_F(ViewChange, ZoomingInAndOutAboutAPixelComesBack)
{
    const ViewSettings view = ViewOf(surflix);
    // The factors cancel, 0.8 * 1.25 = 1. Both calls have to report success, since two refused
    // zooms would also leave the view equal to the start.
    ASSERT_TRUE(ZoomView(surflix, QPointF(120, 80), 0.8));
    ASSERT_TRUE(ZoomView(surflix, QPointF(120, 80), 1.25));
    ExpectNear(ViewOf(surflix), view);
}

TEST_F(ViewChange, PanningThereAndBackComesBack)
{
    const ViewSettings view = ViewOf(surflix);
    // The second pan swaps the two points, so the shifts add up to zero.
    ASSERT_TRUE(PanView(surflix, QPointF(120, 80), QPointF(300, 20)));
    ASSERT_TRUE(PanView(surflix, QPointF(300, 20), QPointF(120, 80)));
    ExpectNear(ViewOf(surflix), view);
}

// The ground point under the pixel keeps its plot-plane point, and so its pixel.
TEST_F(ViewChange, ZoomKeepsTheGroundPointUnderThePixel)
{
    // Projects a point of height 0 to its pixel. The angle and the ranges are read from the
    // control on each call, so the same ground point can give another pixel after the zoom.
    const auto pixelOfGround = [this](float x, float z) {
        float viewtan, viewangle, slant, planex, planey;
        surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
        surflix.slx_convertcoordinateto2D(x, 0, z, viewtan, slant, planex, planey);
        return QPoint(surflix.slx_convertxvaluetoscreen(planex), surflix.slx_convertyvaluetoscreen(planey));
    };
    // The ground point (1, 0, 2) lies on some pixel; zooming there keeps it on that pixel
    // while the ground point (0, 0, 0) moves away from it.
    const QPoint pixel = pixelOfGround(1, 2), origin = pixelOfGround(0, 0);
    // Half the range on the same pixels doubles the distances from the fixed pixel.
    ASSERT_TRUE(ZoomView(surflix, pixel, 0.5));
    EXPECT_LE((pixelOfGround(1, 2) - pixel).manhattanLength(), 1);
    // A distance of 50 pixels before has to exceed 2 * 50 - 3 = 97 now; the 3 allows for rounding
    // to whole pixels.
    EXPECT_GT((pixelOfGround(0, 0) - pixel).manhattanLength(), 2 * (origin - pixel).manhattanLength() - 3);
}

// One change that must be refused: spoil prepares the control, and change returns what ZoomView or
// PanView reports.
struct RefusedCase {
    const char* name;
    std::function<void(TSurflix&)> spoil;
    std::function<bool(TSurflix&)> change;
};

class RefusedChange : public ViewChange, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedChange, LeavesTheViewAsItWas)
{
    GetParam().spoil(surflix);
    // Taken after spoil, so the reference is the spoiled view and not the demonstration one.
    const ViewSettings view = ViewOf(surflix);
    EXPECT_FALSE(GetParam().change(surflix));
    // Compared without a tolerance: a refused change may not leave even a rounded value behind.
    EXPECT_EQ(ViewOf(surflix), view);
}

const auto zoomIn = [](TSurflix& s) { return ZoomView(s, QPointF(100, 100), 0.8); };
const auto pan = [](TSurflix& s) { return PanView(s, QPointF(100, 100), QPointF(120, 90)); };
const auto nothing = [](TSurflix&) {};
// Equal edges leave a plot area without a single column.
const auto emptyPlotArea = [](TSurflix& s) { s.Fright = s.Fleft; };
const auto emptyHeight = [](TSurflix& s) { SurflixAccess(s).Fslx_drawymax = SurflixAccess(s).Fslx_drawymin; };
const auto emptyWidth = [](TSurflix& s) { SurflixAccess(s).Fslx_realxmax = SurflixAccess(s).Fslx_realxmin; };

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedChange,
    ::testing::Values(RefusedCase{"ZoomOnAnEmptyPlotArea", emptyPlotArea, zoomIn},
                      RefusedCase{"ZoomOnAnEmptyHeight", emptyHeight, zoomIn},
                      RefusedCase{"ZoomOnAnEmptyWidth", emptyWidth, zoomIn},
                      RefusedCase{"PanOnAnEmptyPlotArea", emptyPlotArea, pan},
                      RefusedCase{"PanOnAnEmptyHeight", emptyHeight, pan},
                      RefusedCase{"ZoomBeyondTheFloatRange", nothing,
                                  [](TSurflix& s) { return ZoomView(s, QPointF(100, 100), 1e38); }},
                      RefusedCase{"PanBeyondTheFloatRange",
                                  [](TSurflix& s) {
                                      // Both ends fit a float, whose largest value is about
                                      // 3.4e38, but their distance of 6e38 does not.
                                      SurflixAccess(s).Fslx_realxmin = -3e38f;
                                      SurflixAccess(s).Fslx_realxmax = 3e38f;
                                  },
                                  [](TSurflix& s) { return PanView(s, QPointF(0, 100), QPointF(500, 100)); }},
                      // Steps too small to move through their ranges in single precision,
                      // which a plot would refuse.
                      RefusedCase{"ZoomBelowTheSmallestStep", nothing,
                                  [](TSurflix& s) { return ZoomView(s, QPointF(100, 100), 1e-9); }},
                      RefusedCase{"PanWhereTheStepsNoLongerMove", nothing,
                                  [](TSurflix& s) {
                                      // The width in x units and the columns in pixels convert a
                                      // shift into a drag: 1e8 * columns / width pixels stand for
                                      // about 1e8 units. Floats of that size lie 8 apart, so
                                      // adding a step below 4 gives the same number again.
                                      const float width = SurflixAccess(s).Fslx_realxmax - SurflixAccess(s).Fslx_realxmin;
                                      const int columns = s.Fright - s.Fleft;
                                      // Far enough that a line step is less than half a float's gap.
                                      return PanView(s, QPointF(0, 100), QPointF(1e8 * columns / width, 100));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });
