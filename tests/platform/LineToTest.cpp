// LineTo: the exact pixel sets of straight and diagonal lines, Bresenham on other
// slopes, and clipping that keeps the pixels of the unclipped line.
#include "Bitmap.h"
#include "LineRaster.h"
#include "PixelSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

namespace {

struct LineCase {
    const char* name;
    QPoint from, to;
    PixelSet expected;
};

PixelSet DrawLine(QPoint from, QPoint to, QSize size = {20, 20})
{
    TBitmap bitmap(size.width(), size.height());
    Fill(bitmap, clWhite);
    bitmap.Canvas()->Pen.Color = clRed;
    bitmap.Canvas()->MoveTo(from.x(), from.y());
    bitmap.Canvas()->LineTo(to.x(), to.y());
    return PixelsNotOf(bitmap, clWhite);
}

TEST(LineTo, SetsExactlyThePixelsOfStraightAndDiagonalLines)
{
    const LineCase cases[] = {
        {"right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"left", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"down", {5, 2}, {5, 5}, {{5, 2}, {5, 3}, {5, 4}}},
        {"up", {5, 5}, {5, 2}, {{5, 5}, {5, 4}, {5, 3}}},
        {"down-right", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"up-left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
        {"down-left", {4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
        {"up-right", {1, 4}, {4, 1}, {{1, 4}, {2, 3}, {3, 2}}},
        {"single pixel", {3, 3}, {4, 4}, {{3, 3}}},
        {"one step right", {3, 3}, {4, 3}, {{3, 3}}},
        {"zero length", {3, 3}, {3, 3}, {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(DrawLine(c.from, c.to), c.expected) << c.name;
}

TEST(LineTo, DrawsInPenColorAndMovesThePenToTheEnd)
{
    TBitmap bitmap(10, 10);
    Fill(bitmap, clWhite);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen.Color = static_cast<TColor>(0x123456);
    canvas->MoveTo(1, 1);
    canvas->LineTo(5, 1);
    EXPECT_EQ(canvas->PenPos(), QPoint(5, 1));
    canvas->LineTo(5, 4); // continues from the end, which the first line left out
    EXPECT_EQ(PixelsOf(bitmap, static_cast<TColor>(0x123456)),
              (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}));
    canvas->LineTo(-50, -70); // a line wholly outside still moves the pen
    EXPECT_EQ(canvas->PenPos(), QPoint(-50, -70));
}

// The marker shapes are stroke sequences whose pixel sets follow from the LineTo rule.
TEST(LineTo, MarkerStrokesGiveTheMarkerPixelSets)
{
    struct Stroke {
        int x0, y0, x1, y1;
    };
    struct Marker {
        const char* name;
        std::vector<Stroke> strokes;
        bool (*member)(int dx, int dy);
        size_t count;
    };
    const Marker markers[] = {
        {"square",
         {{-2, -2, 3, -2}, {-2, 2, 2, 2}, {-2, -2, -2, 2}, {2, 2, 2, -2}},
         [](int dx, int dy) { return std::max(std::abs(dx), std::abs(dy)) == 2; },
         16},
        {"plus",
         {{-2, 0, 3, 0}, {0, -2, 0, 3}},
         [](int dx, int dy) { return (dy == 0 && std::abs(dx) <= 2) || (dx == 0 && std::abs(dy) <= 2); },
         9},
        {"cross",
         {{-2, -2, 3, 3}, {2, -2, -3, 3}},
         [](int dx, int dy) { return std::abs(dx) == std::abs(dy) && std::abs(dx) <= 2; },
         9},
        {"triangle up",
         {{0, -2, 4, 2}, {0, -2, -4, 2}, {-3, 1, 3, 1}},
         [](int dx, int dy) { return (dy < 1 && std::abs(dx) == dy + 2) || (dy == 1 && std::abs(dx) <= 3); },
         12},
        {"triangle down",
         {{0, 2, 4, -2}, {0, 2, -4, -2}, {-3, -1, 3, -1}},
         [](int dx, int dy) { return (dy > -1 && std::abs(dx) == 2 - dy) || (dy == -1 && std::abs(dx) <= 3); },
         12},
    };
    const QPoint centre(10, 10);
    for (const Marker& m : markers) {
        TBitmap bitmap(21, 21);
        Fill(bitmap, clWhite);
        TCanvas* canvas = bitmap.Canvas();
        for (const Stroke& s : m.strokes) {
            canvas->MoveTo(centre.x() + s.x0, centre.y() + s.y0);
            canvas->LineTo(centre.x() + s.x1, centre.y() + s.y1);
        }
        PixelSet expected;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if (m.member(dx, dy))
                    expected.insert({centre.x() + dx, centre.y() + dy});
        ASSERT_EQ(expected.size(), m.count) << m.name;
        EXPECT_EQ(PixelsNotOf(bitmap, clWhite), expected) << m.name;
    }
}

TEST(LineTo, GeneralSlopesFollowBresenham)
{
    // Ties (exactly half a pixel off) step towards the end point.
    EXPECT_EQ(DrawLine({0, 0}, {5, 2}), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(DrawLine({0, 0}, {4, 2}), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));
    EXPECT_EQ(DrawLine({0, 0}, {2, 5}), (PixelSet{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}));

    // On any slope: one pixel per step of the longer axis, start included and end left
    // out, each within half a pixel of the ideal line.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 39);
    for (int n = 0; n < 400; ++n) {
        const QPoint from(coordinate(random), coordinate(random));
        const QPoint to(coordinate(random), coordinate(random));
        const PixelSet pixels = DrawLine(from, to, {40, 40});
        const int dx = to.x() - from.x();
        const int dy = to.y() - from.y();
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int major = std::max(std::abs(dx), std::abs(dy));
        ASSERT_EQ(pixels.size(), size_t(major)) << "from " << from.x() << "," << from.y();
        if (major == 0)
            continue;
        EXPECT_TRUE(pixels.count({from.x(), from.y()}));
        std::set<int> steps;
        for (auto [x, y] : pixels) {
            const int i = xMajor ? (x - from.x()) * (dx < 0 ? -1 : 1) : (y - from.y()) * (dy < 0 ? -1 : 1);
            EXPECT_TRUE(i >= 0 && i < major) << x << "," << y;
            steps.insert(i);
            // |minor offset - i * minorDelta / major| <= 1/2, scaled by 2 * major to stay integral.
            const int minorOff = xMajor ? y - from.y() : x - from.x();
            const int minorDelta = xMajor ? dy : dx;
            EXPECT_LE(std::abs(2 * (minorOff * major - i * minorDelta)), major)
                << "pixel " << x << "," << y << " of line " << from.x() << "," << from.y() << " -> " << to.x()
                << "," << to.y();
        }
        EXPECT_EQ(steps.size(), size_t(major)); // no step taken twice, none skipped
    }
}

// Clipping must not change which pixels inside the picture a line sets.
TEST(LineTo, ClippedLinesSetThePixelsOfTheUnclippedLine)
{
    const QSize small(16, 12);
    const QPoint offset(240, 240); // where the small picture sits inside the big one
    TBitmap big(offset.x() * 2 + small.width(), offset.y() * 2 + small.height());
    TBitmap clipped(small.width(), small.height());
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-200, small.width() + 199);
    std::uniform_int_distribution<int> y(-200, small.height() + 199);
    std::uniform_int_distribution<int> insideX(0, small.width() - 1);
    std::uniform_int_distribution<int> insideY(0, small.height() - 1);
    int linesThroughThePicture = 0;
    for (int n = 0; n < 300; ++n) {
        // Two in three lines are aimed through a pixel of the picture from far outside.
        const QPoint from(x(random), y(random));
        const QPoint via(insideX(random), insideY(random));
        const QPoint to = n % 3 ? 2 * via - from : QPoint(x(random), y(random));
        for (TBitmap* b : {&big, &clipped}) {
            Fill(*b, clWhite);
            const QPoint shift = b == &big ? offset : QPoint();
            b->Canvas()->MoveTo(from.x() + shift.x(), from.y() + shift.y());
            b->Canvas()->LineTo(to.x() + shift.x(), to.y() + shift.y());
        }
        PixelSet expected;
        for (int py = 0; py < small.height(); ++py)
            for (int px = 0; px < small.width(); ++px)
                if (big.Pixel(px + offset.x(), py + offset.y()) != clWhite)
                    expected.insert({px, py});
        linesThroughThePicture += !expected.empty();
        ASSERT_EQ(PixelsNotOf(clipped, clWhite), expected)
            << "line " << from.x() << "," << from.y() << " -> " << to.x() << "," << to.y();
    }
    EXPECT_GT(linesThroughThePicture, 150); // the sample really exercises clipping
}

// A line with both ends inside the picture is drawn whole, without the clipping arithmetic; one
// end a pixel further, just outside, must change nothing, since the end pixel is left out.
TEST(LineTo, LinesEndingAtTheEdgeSetThePixelsOfTheSameLinesInALargerPicture)
{
    const QSize size(12, 9);
    const QPoint offset(30, 30); // where the picture sits inside the larger one
    const struct {
        const char* name;
        QPoint from, to;
    } cases[] = {
        {"to the last column", {1, 2}, {11, 7}},
        {"past the last column", {1, 2}, {12, 7}},
        {"to the last row", {10, 0}, {3, 8}},
        {"past the last row", {10, 0}, {3, 9}},
        {"to the first column", {11, 8}, {0, 3}},
        {"past the first column", {11, 8}, {-1, 3}},
        {"to the first row", {2, 8}, {9, 0}},
        {"past the first row", {2, 8}, {9, -1}},
        {"corner to corner", {0, 0}, {11, 8}},
        {"past the far corner", {0, 0}, {12, 9}},
        {"from the far corner", {11, 8}, {0, 0}},
    };
    for (const auto& c : cases) {
        const PixelSet drawn = DrawLine(c.from, c.to, size);
        PixelSet expected;
        for (const auto& [x, y] : DrawLine(c.from + offset, c.to + offset, size + QSize(60, 60)))
            if (x - offset.x() >= 0 && x - offset.x() < size.width() && y - offset.y() >= 0
                && y - offset.y() < size.height())
                expected.insert({x - offset.x(), y - offset.y()});
        EXPECT_FALSE(drawn.empty()) << c.name;
        EXPECT_EQ(drawn, expected) << c.name;
    }
}

PixelSet Row(int y, int width)
{
    PixelSet row;
    for (int x = 0; x < width; ++x)
        row.insert({x, y});
    return row;
}

PixelSet Column(int x, int height)
{
    PixelSet column;
    for (int y = 0; y < height; ++y)
        column.insert({x, y});
    return column;
}

// Lines billions of pixels long draw only their inside part, computed directly.
TEST(LineTo, FarAwayEndpointsAreClippedExactly)
{
    const int big = 2000000000;
    const QSize size(100, 10);
    EXPECT_EQ(DrawLine({0, 0}, {big, 5}, size), Row(0, 100));
    EXPECT_EQ(DrawLine({-big, 5}, {big, 5}, size), Row(5, 100));
    EXPECT_EQ(DrawLine({big, 5}, {-big, 5}, size), Row(5, 100));
    EXPECT_EQ(DrawLine({-big, -1}, {big, -1}, size), PixelSet{});
    PixelSet diagonal;
    for (int k = 0; k < 10; ++k)
        diagonal.insert({k, k});
    EXPECT_EQ(DrawLine({-big, -big}, {big, big}, size), diagonal);
    EXPECT_EQ(DrawLine({big, big}, {-big, -big}, size), diagonal);
    // Half way down the steep line the column changes from 3 to 4, exactly at row 0.
    EXPECT_EQ(DrawLine({3, -big}, {4, big}, size), Column(4, 10));
    // The extreme int coordinates, whose differences overflow 32 bits.
    EXPECT_EQ(DrawLine({INT_MIN, 3}, {INT_MAX, 3}, size), Row(3, 100));
    EXPECT_EQ(DrawLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, size).size(), 10u);
}

TEST(ClipLine, EmptyRasterOrZeroLengthGivesNoPixels)
{
    EXPECT_EQ(ClipLine({0, 0}, {5, 5}, {0, 0}).count, 0);
    EXPECT_EQ(ClipLine({2, 2}, {2, 2}, {10, 10}).count, 0);
    TBitmap empty(0, 0);
    empty.Canvas()->MoveTo(0, 0);
    empty.Canvas()->LineTo(10, 10); // must not touch memory
    EXPECT_EQ(empty.Canvas()->PenPos(), QPoint(10, 10));
}

} // namespace
