// The canvas's polygon fill: the pixels whose centres lie inside, polygons sharing an edge
// neither overlapping nor leaving a gap, and a record that keeps each polygon as one shape,
// drawn again without rows showing at a higher resolution.
#include "Bitmap.h"
#include "CanvasRecord.h"
#include "CanvasReplay.h"
#include "PixelSet.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using Shape = CanvasRecord::Shape;

struct PolygonCase {
    const char* name;
    QPolygonF corners;
};

void PrintTo(const PolygonCase& value, std::ostream* out) { *out << value.name; }

const PolygonCase polygonCases[] = {
    {"sloping quadrilateral", QPolygonF({{2.3, 1.7}, {17.6, 4.2}, {14.1, 11.8}, {3.4, 9.1}})},
    {"thin sliver", QPolygonF({{1.2, 2.5}, {18.8, 7.45}, {18.8, 8.4}, {1.2, 3.4}})},
    {"concave arrow", QPolygonF({{1, 1}, {19, 6}, {1, 11}, {7.5, 6}})},
    {"self-crossing bow", QPolygonF({{2, 2}, {18, 10}, {18, 2}, {2, 10}})},
    {"reaching past every edge", QPolygonF({{-30.5, 5}, {10, -40}, {55, 6.5}, {10, 60}})},
    {"corners on pixel centres", QPolygonF({{3.5, 2.5}, {12.5, 2.5}, {12.5, 8.5}, {3.5, 8.5}})},
};

// Whether points `reach` away from `p` diagonally fall on both sides of the boundary.
bool OnBoundary(const QPolygonF& polygon, QPointF p, double reach)
{
    int inside = 0;
    for (const QPointF step : {QPointF(reach, reach), QPointF(-reach, reach), QPointF(reach, -reach), QPointF(-reach, -reach)})
        inside += polygon.containsPoint(p + step, Qt::OddEvenFill);
    return inside != 0 && inside != 4;
}

// The canvas of `bitmap`, 20 by 12 pixels, cleared to white with the navy brush taken up;
// recording from before the clearing when asked.
TCanvas* WhiteCanvasBrushedNavy(TBitmap& bitmap, bool recording = false)
{
    TCanvas* canvas = bitmap.Canvas();
    if (recording)
        canvas->StartRecording();
    canvas->Brush.Color = clWhite;
    canvas->FillRect({0, 0, 20, 12});
    canvas->Brush.Color = clNavy;
    return canvas;
}

class FilledPolygons : public ::testing::TestWithParam<PolygonCase> {};

// Against Qt's own point-in-polygon test at every pixel centre: a centre exactly on the
// boundary may fall either way, so those pixels are left out of the comparison.
TEST_P(FilledPolygons, SetThePixelsWhoseCentresLieInside)
{
    TBitmap bitmap(20, 12);
    TCanvas* canvas = WhiteCanvasBrushedNavy(bitmap);
    canvas->FillPolygon(GetParam().corners);
    const PixelSet filled = PixelsOf(bitmap, clNavy);
    const QPolygonF& polygon = GetParam().corners;
    int inside = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (OnBoundary(polygon, centre, 1e-6))
                continue;
            const bool expected = polygon.containsPoint(centre, Qt::OddEvenFill);
            inside += expected;
            EXPECT_EQ(filled.count({x, y}) == 1, expected) << "pixel " << x << "," << y;
        }
    EXPECT_GT(inside, 0);
}

// Drawn again from the record, one device pixel a pixel it is the raster; at twice and three
// times the resolution each device pixel whose centre lies inside has the fill's colour, each
// one outside the background's: no rows or seams show.
TEST_P(FilledPolygons, AreKeptAsOneShapeAndDrawnWholeAtEveryResolution)
{
    TBitmap bitmap(20, 12);
    TCanvas* canvas = WhiteCanvasBrushedNavy(bitmap, true);
    canvas->FillPolygon(GetParam().corners);
    ASSERT_EQ(canvas->Record()->Shapes().size(), 2u);
    EXPECT_EQ(canvas->Record()->Shapes()[1].kind, Shape::Polygon);
    EXPECT_EQ(canvas->Record()->Shapes()[1].color, clNavy);

    QImage replayed(20, 12, QImage::Format_RGB32);
    {
        QPainter painter(&replayed);
        DrawPicture(bitmap, painter);
    }
    EXPECT_EQ(replayed, bitmap.Image().convertToFormat(QImage::Format_RGB32));

    const QPolygonF& polygon = GetParam().corners;
    for (const int scale : {2, 3}) {
        QImage dense(20 * scale, 12 * scale, QImage::Format_RGB32);
        dense.setDevicePixelRatio(scale);
        {
            QPainter painter(&dense);
            DrawPicture(bitmap, painter);
        }
        int inside = 0;
        for (int y = 0; y < dense.height(); ++y)
            for (int x = 0; x < dense.width(); ++x) {
                const QPointF centre((x + 0.5) / scale, (y + 0.5) / scale);
                if (OnBoundary(polygon, centre, 0.5 / scale))
                    continue;
                const bool expected = polygon.containsPoint(centre, Qt::OddEvenFill);
                inside += expected;
                EXPECT_EQ(dense.pixel(x, y), expected ? ToRgb(clNavy) : ToRgb(clWhite))
                    << "scale " << scale << " device pixel " << x << "," << y;
            }
        EXPECT_GT(inside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, FilledPolygons, ::testing::ValuesIn(polygonCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// The two halves of a quadrilateral cut along a diagonal fill it exactly, each pixel once.
TEST(PolygonFill, NeighboursSharingAnEdgeNeitherOverlapNorLeaveAGap)
{
    const QPointF a(1.3, 0.6), b(18.2, 2.9), c(16.7, 11.4), d(2.8, 8.3);
    const auto fill = [](const QPolygonF& polygon) {
        TBitmap bitmap(20, 12);
        WhiteCanvasBrushedNavy(bitmap)->FillPolygon(polygon);
        return PixelsOf(bitmap, clNavy);
    };
    const PixelSet whole = fill(QPolygonF({a, b, c, d}));
    const PixelSet first = fill(QPolygonF({a, b, c})), second = fill(QPolygonF({a, c, d}));
    PixelSet both = first;
    int twice = 0;
    for (const auto& pixel : second)
        twice += !both.insert(pixel).second;
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(both, whole);
    EXPECT_GT(whole.size(), 100u);
}

// A polygon with a corner that is not a number, or brushed clear, sets nothing and is not kept;
// corners far outside are kept as the part near the surface.
TEST(PolygonFill, LeavesOutWhatCannotBeDrawnAndKeepsFarCornersNear)
{
    TBitmap bitmap(20, 12);
    TCanvas* canvas = WhiteCanvasBrushedNavy(bitmap, true);
    const double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e30;
    canvas->FillPolygon(QPolygonF({{1, 1}, {nan, 5}, {10, 10}}));
    canvas->FillPolygon(QPolygonF({{1, 1}, {10, 1}, {10, std::numeric_limits<double>::infinity()}}));
    canvas->Brush.Style = bsClear;
    canvas->FillPolygon(QPolygonF({{1, 1}, {10, 1}, {10, 10}}));
    canvas->Brush.Style = bsSolid;
    EXPECT_TRUE(PixelsOf(bitmap, clNavy).empty());
    EXPECT_EQ(canvas->Record()->Shapes().size(), 1u);

    canvas->FillPolygon(QPolygonF({{-huge, -huge}, {huge, -huge}, {huge, huge}, {-huge, huge}}));
    EXPECT_EQ(PixelsOf(bitmap, clNavy).size(), 20u * 12u);
    ASSERT_EQ(canvas->Record()->Shapes().size(), 2u);
    const Shape kept = canvas->Record()->Shapes()[1];
    EXPECT_EQ(QRectF(QPointF(kept.x1, kept.y1), QPointF(kept.x2, kept.y2)), QRectF(-1, -1, 22, 14));
}

} // namespace
