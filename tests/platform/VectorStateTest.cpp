// Drawing through Qt leaves the upper halves of the AVX registers clear, so that the plain SSE
// code and the math library that run next are not slowed by the state Qt's vectorised
// routines can leave behind.
#include "Bitmap.h"
#include "VectorUnitState.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct QtDrawing {
    const char* name;
    std::function<void(TBitmap&)> draw;
};

void PrintTo(const QtDrawing& drawing, std::ostream* os)
{
    *os << drawing.name;
}

class VectorState : public testing::TestWithParam<QtDrawing> {};

TEST_P(VectorState, UpperHalvesAreClearAfterwardsWhateverTheyWereBefore)
{
    if (!UpperVectorHalvesInUse())
        GTEST_SKIP() << "this processor does not report which register state is in use";
    TBitmap bitmap(200, 100);
    LeaveUpperVectorHalvesInUse();
    ASSERT_EQ(UpperVectorHalvesInUse(), true);
    GetParam().draw(bitmap);
    EXPECT_EQ(UpperVectorHalvesInUse(), false);
}

INSTANTIATE_TEST_SUITE_P(
    QtDrawings, VectorState,
    testing::Values(QtDrawing{"NewBitmap", [](TBitmap&) { TBitmap white(300, 200); }},
                    QtDrawing{"TextOnSolidBrush",
                              [](TBitmap& bitmap) {
                                  bitmap.Canvas()->Brush.Style = bsSolid;
                                  bitmap.Canvas()->TextOut(5, 5, "-3.14 2.5");
                              }},
                    QtDrawing{"TextOnClearBrush",
                              [](TBitmap& bitmap) {
                                  bitmap.Canvas()->Brush.Style = bsClear;
                                  bitmap.Canvas()->TextOut(5, 5, "-3.14 2.5");
                              }}),
    [](const testing::TestParamInfo<QtDrawing>& info) { return info.param.name; });

} // namespace
