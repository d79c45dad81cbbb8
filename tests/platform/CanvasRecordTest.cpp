// The canvas's record of its shapes: what it keeps, that it describes the raster's pixels,
// that it bounds its memory, and that it leaves the raster as it was.
#include "Bitmap.h"
#include "CanvasRecord.h"
#include "CanvasReplay.h"
#include "FlatBlocks.h"
#include "PixelSet.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Shape = CanvasRecord::Shape;

// A bitmap whose canvas records from a whole-surface fill on.
struct RecordedBitmap {
    explicit RecordedBitmap(QSize size)
        : bitmap(size.width(), size.height())
    {
        canvas->StartRecording();
        canvas->Brush.Color = clWhite;
        canvas->FillRect({0, 0, size.width(), size.height()});
    }
    const CanvasRecord& record() const { return *canvas->Record(); }

    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
};

TEST(CanvasRecord, IsCompleteOnlyFromAWholeSurfaceFillOn)
{
    TBitmap bitmap(10, 8);
    TCanvas* canvas = bitmap.Canvas();
    EXPECT_EQ(canvas->Record(), nullptr);
    canvas->StartRecording();
    ASSERT_NE(canvas->Record(), nullptr);
    canvas->Pen.Color = clRed;
    canvas->MoveTo(0, 0);
    canvas->LineTo(5, 0);
    EXPECT_FALSE(canvas->Record()->Complete()) << "what was drawn before recording is unknown";
    EXPECT_TRUE(canvas->Record()->Shapes().empty());
    canvas->FillRect({0, 0, 9, 8}); // one column short
    EXPECT_FALSE(canvas->Record()->Complete());
    canvas->Brush.Color = clNavy;
    canvas->FillRect({-5, -5, 50, 50});
    ASSERT_TRUE(canvas->Record()->Complete());
    ASSERT_EQ(canvas->Record()->Shapes().size(), 1u);
    const Shape fill = canvas->Record()->Shapes()[0];
    EXPECT_EQ(fill.kind, Shape::Fill);
    EXPECT_EQ(fill.color, clNavy);
    EXPECT_EQ(QRectF(QPointF(fill.x1, fill.y1), QPointF(fill.x2, fill.y2)), QRectF(0, 0, 10, 8)) << "clipped to the surface";

    canvas->StopRecording();
    EXPECT_EQ(canvas->Record(), nullptr);
}

struct LineCase {
    const char* name;
    QPoint from, to;
};

void PrintTo(const LineCase& value, std::ostream* out) { *out << value.name; }

class RecordedLines : public ::testing::TestWithParam<LineCase> {};

// The segment spans the drawn pixels edge to edge along the major axis and passes through
// every drawn pixel's square.
TEST_P(RecordedLines, CoverTheirRunOfPixelsEdgeToEdge)
{
    RecordedBitmap recorded(QSize(20, 12));
    recorded.canvas->Pen.Color = clRed;
    recorded.canvas->MoveTo(GetParam().from.x(), GetParam().from.y());
    recorded.canvas->LineTo(GetParam().to.x(), GetParam().to.y());
    const PixelSet pixels = PixelsOf(recorded.bitmap, clRed);
    ASSERT_FALSE(pixels.empty());
    ASSERT_EQ(recorded.record().Shapes().size(), 2u);
    const Shape segment = recorded.record().Shapes()[1];
    ASSERT_EQ(segment.kind, Shape::Segment);
    EXPECT_EQ(segment.color, clRed);

    const QPoint d = GetParam().to - GetParam().from;
    const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
    const auto major = [&](double x, double y) { return xMajor ? x : y; };
    const auto minor = [&](double x, double y) { return xMajor ? y : x; };
    const double a1 = major(segment.x1, segment.y1), a2 = major(segment.x2, segment.y2);
    const double b1 = minor(segment.x1, segment.y1), b2 = minor(segment.x2, segment.y2);
    int lowest = INT_MAX, highest = INT_MIN;
    for (const auto& [x, y] : pixels) {
        const int a = int(major(x, y)), b = int(minor(x, y));
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        const double crossing = b1 + (b2 - b1) * ((a + 0.5) - a1) / (a2 - a1);
        EXPECT_GE(crossing, b - 1e-3) << "pixel " << x << "," << y;
        EXPECT_LE(crossing, b + 1 + 1e-3) << "pixel " << x << "," << y;
    }
    EXPECT_DOUBLE_EQ(std::min(a1, a2), lowest);
    EXPECT_DOUBLE_EQ(std::max(a1, a2), highest + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedLines,
    ::testing::Values(LineCase{"Horizontal", {2, 5}, {9, 5}}, LineCase{"VerticalUp", {4, 10}, {4, 1}},
                      LineCase{"Diagonal", {1, 1}, {8, 8}}, LineCase{"ShallowLeftward", {17, 2}, {3, 7}},
                      LineCase{"SteepDownward", {6, 0}, {9, 11}},
                      LineCase{"ClippedAtBothEnds", {-30, -4}, {45, 16}},
                      LineCase{"FarAwayStart", {-2000000000, 6}, {10, 6}},
                      LineCase{"OnePixelOfALongLine", {19, 3}, {40, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasRecord, ASinglePixelIsItsSquareAndAnEmptyLineNothing)
{
    RecordedBitmap recorded(QSize(10, 8));
    TCanvas* canvas = recorded.canvas;
    canvas->Pen.Color = clGreen;
    canvas->MoveTo(3, 4);
    canvas->LineTo(4, 5); // the pixel (3, 4)
    canvas->LineTo(4, 5); // nothing
    canvas->MoveTo(-5, -5);
    canvas->LineTo(-1, 9); // wholly outside
    canvas->MoveTo(9, 2);
    canvas->LineTo(8, 2); // one step to the left: the pixel (9, 2), a short stroke
    ASSERT_EQ(recorded.record().Shapes().size(), 3u);
    const Shape pixel = recorded.record().Shapes()[1];
    EXPECT_EQ(pixel.kind, Shape::Fill);
    EXPECT_EQ(pixel.color, clGreen);
    EXPECT_EQ(QRectF(QPointF(pixel.x1, pixel.y1), QPointF(pixel.x2, pixel.y2)), QRectF(3, 4, 1, 1));
    const Shape step = recorded.record().Shapes()[2];
    EXPECT_EQ(step.kind, Shape::Segment);
    EXPECT_EQ(QLineF(step.x1, step.y1, step.x2, step.y2), QLineF(10, 2.5, 9, 2.5));
}

// A line told where its ends really lie.
struct RealLineCase {
    const char* name;
    QPoint fromPixel;
    QPointF fromReal;
    QPoint toPixel;
    QPointF toReal;
    bool kept;
    QLineF segment; // where it really runs, cut a pixel outside the surface; empty: where its pixels are
};

void PrintTo(const RealLineCase& value, std::ostream* out) { *out << value.name; }

class RecordedRealLines : public ::testing::TestWithParam<RealLineCase> {};

// The raster is the one the pixels give; the record keeps the line where it really runs besides
// where its pixels are.
TEST_P(RecordedRealLines, SetThePixelsOfTheirEndsAndKeepTheRealLine)
{
    const RealLineCase& c = GetParam();
    const QSize size(20, 12);
    RecordedBitmap recorded(size), plain(size);
    for (TCanvas* canvas : {recorded.canvas, plain.canvas})
        canvas->Pen.Color = clRed;
    recorded.canvas->MoveTo(c.fromPixel, c.fromReal);
    recorded.canvas->LineTo(c.toPixel, c.toReal);
    plain.canvas->MoveTo(c.fromPixel.x(), c.fromPixel.y());
    plain.canvas->LineTo(c.toPixel.x(), c.toPixel.y());
    EXPECT_EQ(recorded.bitmap.Image(), plain.bitmap.Image());
    EXPECT_EQ(recorded.canvas->PenPos(), c.toPixel);

    const auto& shapes = recorded.record().Shapes();
    ASSERT_EQ(shapes.size(), c.kept ? 2u : 1u);
    if (!c.kept)
        return;
    const Shape segment = shapes[1];
    ASSERT_EQ(segment.kind, Shape::Segment);
    EXPECT_EQ(segment.color, clRed);
    const QLineF expected = c.segment.isNull() ? QLineF(segment.x1, segment.y1, segment.x2, segment.y2) : c.segment;
    const QLineF kept(segment.rx1, segment.ry1, segment.rx2, segment.ry2);
    EXPECT_NEAR(kept.x1(), expected.x1(), 1e-4);
    EXPECT_NEAR(kept.y1(), expected.y1(), 1e-4);
    EXPECT_NEAR(kept.x2(), expected.x2(), 1e-4);
    EXPECT_NEAR(kept.y2(), expected.y2(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedRealLines,
    ::testing::Values(
        RealLineCase{"Inside", {3, 4}, {3.7, 4.2}, {15, 9}, {15.1, 9.9}, true, {3.7, 4.2, 15.1, 9.9}},
        // One diagonal step is a line here, not a pixel's square: it is a piece of a longer line.
        RealLineCase{"OneDiagonalStep", {3, 4}, {3.2, 4.6}, {4, 5}, {4.9, 5.1}, true, {3.2, 4.6, 4.9, 5.1}},
        RealLineCase{"FarEndCutAPixelOutside", {5, 6}, {5.5, 6.25}, {2000000000, 6}, {2000000000.5, 6.25}, true,
                     {5.5, 6.25, 21, 6.25}},
        // A pixel clamped to the int range: the record follows the real line, not the clamped one.
        RealLineCase{"ClampedEndFollowsTheRealLine", {10, 6}, {10.5, 6.5}, {INT_MAX, INT_MAX}, {1e17, 1e17}, true,
                     {10.5, 6.5, 17, 13}},
        RealLineCase{"WhollyOutside", {-9, 3}, {-8.5, 3.5}, {-2, 20}, {-1.5, 20.5}, false, {}},
        RealLineCase{"RealLineAwayFromThePicture", {-5, 5}, {-5.5, 5.5}, {INT_MAX, 5}, {1e17, -1e18}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line continues from where the pen really is; after the calls without a real position the
// pen's pixel centre stands for it.
TEST(CanvasRecord, RealLinesContinueFromThePensRealPosition)
{
    RecordedBitmap recorded(QSize(20, 12));
    TCanvas* canvas = recorded.canvas;
    canvas->MoveTo(QPoint(2, 2), QPointF(2.3, 2.9));
    canvas->LineTo(QPoint(9, 3), QPointF(9.6, 3.1));
    canvas->LineTo(QPoint(15, 8), QPointF(15.2, 8.8));
    canvas->MoveTo(4, 10);
    canvas->LineTo(QPoint(12, 10), QPointF(12.4, 10.7));
    const auto& shapes = recorded.record().Shapes();
    ASSERT_EQ(shapes.size(), 4u);
    const auto line = [&](std::size_t i) { return QLineF(shapes[i].rx1, shapes[i].ry1, shapes[i].rx2, shapes[i].ry2); };
    EXPECT_EQ(line(1), QLineF(QPointF(float(2.3), float(2.9)), QPointF(float(9.6), float(3.1))));
    EXPECT_EQ(line(2), QLineF(QPointF(float(9.6), float(3.1)), QPointF(float(15.2), float(8.8))));
    EXPECT_EQ(line(3), QLineF(QPointF(4.5, 10.5), QPointF(float(12.4), float(10.7))));
}

// The offset moves what the record keeps of the lines without a real position, pixels'
// squares included, and nothing else: not the raster, not the lines that have one.
TEST(CanvasRecord, AnOffsetMovesThePixelShapesItKeeps)
{
    const QPointF offset(0.25, -0.375);
    const auto draw = [](TCanvas& canvas) {
        canvas.Pen.Color = clBlue;
        canvas.MoveTo(3, 4);
        canvas.LineTo(4, 5); // the pixel (3, 4)
        canvas.MoveTo(2, 8);
        canvas.LineTo(15, 3);
        canvas.MoveTo(QPoint(1, 1), QPointF(1.5, 1.5));
        canvas.LineTo(QPoint(9, 1), QPointF(9.5, 1.5));
    };
    RecordedBitmap moved(QSize(20, 12)), unmoved(QSize(20, 12));
    moved.canvas->SetRecordOffset(offset);
    draw(*moved.canvas);
    moved.canvas->SetRecordOffset({});
    moved.canvas->MoveTo(5, 10);
    moved.canvas->LineTo(6, 11);
    draw(*unmoved.canvas);
    unmoved.canvas->MoveTo(5, 10);
    unmoved.canvas->LineTo(6, 11);
    EXPECT_EQ(moved.bitmap.Image(), unmoved.bitmap.Image());

    const auto& shapes = moved.record().Shapes();
    const auto& reference = unmoved.record().Shapes();
    ASSERT_EQ(shapes.size(), 5u);
    ASSERT_EQ(reference.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(shapes[i].kind, reference[i].kind) << i;
        const QPointF shift = i <= 2 ? offset : QPointF();
        EXPECT_NEAR(shapes[i].rx1, reference[i].rx1 + shift.x(), 1e-5) << i;
        EXPECT_NEAR(shapes[i].ry1, reference[i].ry1 + shift.y(), 1e-5) << i;
        EXPECT_NEAR(shapes[i].rx2, reference[i].rx2 + shift.x(), 1e-5) << i;
        EXPECT_NEAR(shapes[i].ry2, reference[i].ry2 + shift.y(), 1e-5) << i;
        EXPECT_EQ(shapes[i].x1, reference[i].x1) << i << ": the pixels' place stays";
        EXPECT_EQ(shapes[i].y2, reference[i].y2) << i;
    }
}

TEST(CanvasRecord, KeepsTextsWithTheirColorAndASolidBackgroundBeforeThem)
{
    RecordedBitmap recorded(QSize(60, 30));
    TCanvas* canvas = recorded.canvas;
    canvas->Font.Color = clPurple;
    canvas->Brush.Style = bsClear;
    canvas->TextOut(2, 3, "1.5");
    canvas->TextOut(500, 3, "outside");
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = clYellow;
    canvas->TextOut(50, 20, "óóó");
    const auto& shapes = recorded.record().Shapes();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[1].kind, Shape::Text);
    EXPECT_EQ(shapes[1].color, clPurple);
    EXPECT_EQ(QPointF(shapes[1].x1, shapes[1].y1), QPointF(2, 3));
    EXPECT_EQ(recorded.record().Texts()[shapes[1].text], "1.5");
    EXPECT_EQ(shapes[2].kind, Shape::Fill);
    EXPECT_EQ(shapes[2].color, clYellow);
    EXPECT_EQ(QRectF(QPointF(shapes[2].x1, shapes[2].y1), QPointF(shapes[2].x2, shapes[2].y2)),
              QRectF(50, 20, 10, 10)) << "the text's box, clipped to the surface";
    EXPECT_EQ(shapes[3].kind, Shape::Text);
    EXPECT_EQ(recorded.record().Texts()[shapes[3].text], "óóó");
}

TEST(CanvasRecord, GivesUpPastItsCapacityUntilTheNextWholeSurfaceFill)
{
    RecordedBitmap recorded(QSize(64, 64));
    TCanvas* canvas = recorded.canvas;
    for (std::size_t n = 0; n <= CanvasRecord::Capacity; ++n) {
        canvas->MoveTo(int(n % 60), 1);
        canvas->LineTo(int(n % 60) + 3, 1);
    }
    EXPECT_FALSE(recorded.record().Complete());
    EXPECT_TRUE(recorded.record().Shapes().empty());
    EXPECT_EQ(recorded.record().Shapes().capacity(), 0u) << "the memory is given back";
    canvas->MoveTo(0, 2);
    canvas->LineTo(5, 2);
    EXPECT_TRUE(recorded.record().Shapes().empty());

    canvas->FillRect({0, 0, 64, 64});
    EXPECT_TRUE(recorded.record().Complete());
    EXPECT_EQ(recorded.record().Shapes().size(), 1u);
}

// The same drawing on two bitmaps, one of them recording: the pixels must not differ.
TEST(CanvasRecord, LeavesTheRasterAsItIs)
{
    const std::function<void(TCanvas&)> draw = [](TCanvas& canvas) {
        canvas.Brush.Color = clSilver;
        canvas.FillRect({0, 0, 80, 50});
        canvas.Pen.Color = clMaroon;
        canvas.MoveTo(3, 40);
        canvas.LineTo(70, 2);
        canvas.LineTo(71, 3);
        canvas.Font.Color = clBlue;
        canvas.Brush.Style = bsClear;
        canvas.TextOut(10, 10, "-2.5");
    };
    TBitmap plain(80, 50), recording(80, 50);
    recording.Canvas()->StartRecording();
    draw(*plain.Canvas());
    draw(*recording.Canvas());
    EXPECT_EQ(recording.Image(), plain.Image());
}

// Drawn again at twice the resolution, lines are one device pixel wide: the picture is not
// the raster blown up.
TEST(CanvasReplay, AtTwiceTheResolutionLinesAreThinnerThanABlock)
{
    RecordedBitmap recorded(QSize(60, 40));
    TCanvas* canvas = recorded.canvas;
    canvas->Pen.Color = clBlack;
    for (int k = 0; k < 8; ++k) {
        canvas->MoveTo(2 + k * 7, 2);
        canvas->LineTo(5 + k * 5, 37);
    }
    QImage twice(120, 80, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    QPainter painter(&twice);
    DrawPicture(recorded.bitmap, painter);
    painter.end();
    EXPECT_LT(FlatBlockShare(twice, qRgb(255, 255, 255)), 0.5);
    EXPECT_EQ(FlatBlockShare(recorded.bitmap.Image().scaled(120, 80), qRgb(255, 255, 255)), 1.0)
        << "the check itself: the raster blown up is all flat blocks";
}

// Without a complete record the picture falls back to its pixels.
TEST(CanvasReplay, WithoutACompleteRecordDrawsThePixels)
{
    TBitmap bitmap(20, 10);
    bitmap.Canvas()->Pen.Color = clRed;
    bitmap.Canvas()->MoveTo(0, 4);
    bitmap.Canvas()->LineTo(20, 4);
    bitmap.Canvas()->StartRecording(); // too late to know the line
    EXPECT_FALSE(HasCompleteRecord(bitmap));
    QImage copy(20, 10, QImage::Format_RGB32);
    copy.fill(Qt::black);
    QPainter painter(&copy);
    DrawPicture(bitmap, painter);
    painter.end();
    EXPECT_EQ(copy, bitmap.Image());
}

} // namespace
