// Lines, pixels, point markers and texts on the control's canvas.
#include "CanvasRecord.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {
// Marks a pixel set from rows of text: 'X' set, anything else not, centred on (cx, cy).
PixelSet Shape(std::initializer_list<const char*> rows, int cx, int cy, int centreColumn, int centreRow)
{
    PixelSet pixels;
    int r = 0;
    for (const char* row : rows) {
        for (int c = 0; row[c]; ++c)
            if (row[c] == 'X')
                pixels.insert({cx + c - centreColumn, cy + r - centreRow});
        ++r;
    }
    return pixels;
}

struct MarkerCase {
    int pointtype;
    std::initializer_list<const char*> rows; // 7 columns x 5 rows around the centre (3, 2)
    QPoint penEnd; // where the last stroke leaves the pen, from the centre
};

const MarkerCase markerCases[] = {
    {0, {".......", ".......", "...X...", ".......", "......."}, {1, 1}},
    {7, {".......", ".......", "...X...", ".......", "......."}, {1, 1}},
    {-1, {".......", ".......", "...X...", ".......", "......."}, {1, 1}},
    {1, {".XXXXX.", ".X...X.", ".X...X.", ".X...X.", ".XXXXX."}, {2, -2}},
    {2, {"...X...", "..X.X..", ".X...X.", "..X.X..", "...X..."}, {2, 2}},
    {3, {"...X...", "...X...", ".XXXXX.", "...X...", "...X..."}, {0, 3}},
    {4, {".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X."}, {-3, 3}},
    {5, {"...X...", "..X.X..", ".X...X.", "XXXXXXX", "......."}, {3, 1}},
    {6, {".......", "XXXXXXX", ".X...X.", "..X.X..", "...X..."}, {3, -1}},
};
} // namespace

class Markers : public SurflixFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Markers, SetExactlyTheShapesPixels)
{
    Prepare(105, 105);
    const MarkerCase& c = GetParam();
    SurflixAccess(surflix).Fslx_pointtype = c.pointtype;
    surflix.slx_putpixel(0, 0, clLime); // the centre of the worked example: (52, 52)
    EXPECT_EQ(PixelsOf(clLime), Shape(c.rows, 52, 52, 3, 2)) << "pointtype " << c.pointtype;
}

// Inside the picture a marker's pixels are set at once, across an edge its strokes are clipped:
// either way the pixels are the shape's own that fall inside, and the pen ends where the last
// stroke ends.
TEST_P(Markers, AreTheShapeCutByThePictureWhereverTheCentreIs)
{
    const int width = 32, height = 30; // the plot area keeps a few pixels inside the margin
    Prepare(width, height);
    const MarkerCase& c = GetParam();
    SurflixAccess(surflix).Fslx_pointtype = c.pointtype;
    // One plot-plane unit per pixel: column = planex, row = Fbottom + Ftop - planey.
    SurflixAccess(surflix).Fslx_realxmin = static_cast<float>(surflix.Fleft);
    SurflixAccess(surflix).Fslx_realxmax = static_cast<float>(surflix.Fright);
    SurflixAccess(surflix).Fslx_drawymin = static_cast<float>(surflix.Ftop);
    SurflixAccess(surflix).Fslx_drawymax = static_cast<float>(surflix.Fbottom);
    for (int Y = -4; Y < height + 4; ++Y) {
        for (int X = -5; X < width + 5; ++X) {
            surflix.slx_cleargraph();
            surflix.slx_putpixel(static_cast<float>(X), static_cast<float>(surflix.Fbottom + surflix.Ftop - Y), clLime);
            PixelSet expected;
            for (const auto& [x, y] : Shape(c.rows, X, Y, 3, 2))
                if (x >= 0 && x < width && y >= 0 && y < height)
                    expected.insert({x, y});
            ASSERT_EQ(PixelsOf(clLime), expected) << "pointtype " << c.pointtype << " at " << X << "," << Y;
            ASSERT_EQ(surflix.Canvas()->PenPos(), QPoint(X, Y) + c.penEnd) << "pointtype " << c.pointtype;
        }
    }
}

namespace {
// Where the worked example's mapping places a plot-plane point before truncation: 8.1 pixels a
// unit from column 12 at -5, 10.125 pixels a unit up from row 93 at -4.
QPointF RealPosition(float planex, float planey)
{
    return QPointF(12 + (double(planex) + 5) * 8.1, 93 - (double(planey) + 4) * 10.125);
}

// The shapes a recording canvas keeps, after the whole-surface fill that starts the record.
std::vector<CanvasRecord::Shape> RecordedShapes(TSurflix& surflix, const std::function<void()>& draw)
{
    surflix.Canvas()->StartRecording();
    surflix.slx_cleargraph();
    draw();
    const std::vector<CanvasRecord::Shape>& shapes = surflix.Canvas()->Record()->Shapes();
    return std::vector<CanvasRecord::Shape>(shapes.begin() + 1, shapes.end());
}
} // namespace

// A marker whose position lies off its pixel's centre is kept where it really lies: its strokes
// are those of a marker centred on the pixel, moved by the difference. The pixels do not move.
TEST_P(Markers, AreRecordedCentredOnTheirRealPosition)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointtype = GetParam().pointtype;
    // (0, 0) lies at the centre of the pixel (52, 52); (-0.02, 0.02) in the same pixel, up and left.
    ASSERT_EQ(RealPosition(0, 0), QPointF(52.5, 52.5));
    const std::vector<CanvasRecord::Shape> centred = RecordedShapes(surflix, [&] { surflix.slx_putpixel(0, 0, clLime); });
    const PixelSet pixels = PixelsOf(clLime);
    const std::vector<CanvasRecord::Shape> off = RecordedShapes(surflix, [&] { surflix.slx_putpixel(-0.02f, 0.02f, clLime); });
    EXPECT_EQ(PixelsOf(clLime), pixels);
    const QPointF shift = RealPosition(-0.02f, 0.02f) - QPointF(52.5, 52.5);
    ASSERT_LT(shift.x(), -0.1);
    ASSERT_LT(shift.y(), -0.1);
    ASSERT_FALSE(centred.empty());
    ASSERT_EQ(off.size(), centred.size());
    for (std::size_t i = 0; i < off.size(); ++i) {
        EXPECT_EQ(off[i].kind, centred[i].kind) << i;
        EXPECT_NEAR(off[i].rx1, centred[i].rx1 + shift.x(), 1e-4) << i;
        EXPECT_NEAR(off[i].ry1, centred[i].ry1 + shift.y(), 1e-4) << i;
        EXPECT_NEAR(off[i].rx2, centred[i].rx2 + shift.x(), 1e-4) << i;
        EXPECT_NEAR(off[i].ry2, centred[i].ry2 + shift.y(), 1e-4) << i;
    }
}

// A point cloud's markers, from slx_drawpoint and from memory, are recorded as slx_putpixel
// records a marker at the point's place on the plane: where the point really lies.
TEST_P(Markers, OfPointCloudsAreRecordedWhereTheirPointsReallyLie)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointtype = GetParam().pointtype;
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawaxises = SurflixAccess(surflix).Fslx_drawnumbers = false;
    // The world point (1.2, 0.7, 2.1), drawn by slx_drawpoint with its depth negated.
    const float x = 1.2f, y = 0.7f, z = -2.1f;
    float viewtan, viewangle, slant, planex, planey;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    surflix.slx_convertcoordinateto2D(x, y, -z, viewtan, slant, planex, planey);
    const QPointF real = RealPosition(planex, planey);
    ASSERT_GT(std::fabs(real.x() - std::floor(real.x()) - 0.5), 0.1) << "off its pixel's centre";
    ASSERT_GT(std::fabs(real.y() - std::floor(real.y()) - 0.5), 0.1) << "off its pixel's centre";
    const std::vector<CanvasRecord::Shape> reference =
        RecordedShapes(surflix, [&] { surflix.slx_putpixel(planex, planey, SurflixAccess(surflix).Fslx_cl_topcolor); });
    ASSERT_FALSE(reference.empty());
    const std::vector<float> triple{-z, x, y}; // depth, x, height
    const struct {
        const char* name;
        std::function<void()> draw;
    } clouds[] = {
        {"slx_drawpoint", [&] { surflix.slx_drawpoint(x, y, z); }},
        {"from memory", [&] { ASSERT_EQ(surflix.slx_drawfrompoints(triple), 0); }},
    };
    for (const auto& cloud : clouds) {
        SCOPED_TRACE(cloud.name);
        const std::vector<CanvasRecord::Shape> drawn = RecordedShapes(surflix, cloud.draw);
        // A plot from memory may draw the frame first; the marker comes last.
        ASSERT_GE(drawn.size(), reference.size());
        const std::size_t first = drawn.size() - reference.size();
        for (std::size_t i = 0; i < reference.size(); ++i) {
            const CanvasRecord::Shape &d = drawn[first + i], &r = reference[i];
            EXPECT_EQ(d.kind, r.kind) << i;
            EXPECT_EQ(d.color, r.color) << i;
            EXPECT_NEAR(d.rx1, r.rx1, 1e-4) << i;
            EXPECT_NEAR(d.ry1, r.ry1, 1e-4) << i;
            EXPECT_NEAR(d.rx2, r.rx2, 1e-4) << i;
            EXPECT_NEAR(d.ry2, r.ry2, 1e-4) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, Markers, ::testing::ValuesIn(markerCases));

TEST_F(SurflixFixture, MarkerNearTheEdgeIsDrawnPartly)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointtype = 3;
    surflix.slx_putpixel(-5.0f - 12.0f / 8.1f + 0.01f, 0, clLime); // centre in column 0
    EXPECT_EQ(PixelsOf(clLime), (PixelSet{{0, 50}, {0, 51}, {0, 52}, {0, 53}, {0, 54}, {1, 52}, {2, 52}}));
}

TEST_F(SurflixFixture, LineDrawsItsFirstEndAndNotItsSecond)
{
    Prepare(105, 105);
    surflix.slx_line(0, 0, 1, 0, clLime); // (52, 52) to (60, 52)
    PixelSet expected;
    for (int x = 52; x < 60; ++x)
        expected.insert({x, 52});
    EXPECT_EQ(PixelsOf(clLime), expected);

    surflix.slx_cleargraph();
    surflix.slx_line(1, 0, 0, 0, clLime);
    expected.clear();
    for (int x = 60; x > 52; --x)
        expected.insert({x, 52});
    EXPECT_EQ(PixelsOf(clLime), expected);
}

// The axes' lines are kept where the raster has them: between their pixels' centres.
TEST_F(SurflixFixture, LineIsRecordedBetweenItsPixelsCentres)
{
    Prepare(105, 105);
    const std::vector<CanvasRecord::Shape> shapes = RecordedShapes(surflix, [&] { surflix.slx_line(0, 0, 1.57f, -1.57f, clLime); });
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, CanvasRecord::Shape::Segment);
    const QPointF to = RealPosition(1.57f, -1.57f);
    const QPointF toPixel(int(to.x()), int(to.y()));
    EXPECT_EQ(toPixel, QPointF(65, 68)) << "the worked example's pixel";
    EXPECT_EQ(QLineF(shapes[0].rx1, shapes[0].ry1, shapes[0].rx2, shapes[0].ry2),
              QLineF(QPointF(52.5, 52.5), toPixel + QPointF(0.5, 0.5)));
}

TEST_F(SurflixFixture, LineWithinOnePixelDrawsNothing)
{
    Prepare(105, 105);
    surflix.slx_line(0, 0, 0, 0, clLime);
    surflix.slx_line(0, 0, 0.01f, -0.01f, clLime); // both ends map to (52, 52)
    EXPECT_TRUE(PixelsOf(clLime).empty());
}

TEST_F(SurflixFixture, PutpixelUsesThePenColorOfTheLastMarker)
{
    Prepare(105, 105);
    surflix.slx_putpixel(0, 0, clLime);
    surflix.putpixel(5, 6);
    EXPECT_EQ(PixelAt(5, 6), clLime);
}

// A primitive whose point cannot be mapped sets its pen colour first and then raises the error of
// the axis it maps first: lines and the horizon test map a point's row first, markers its column.
struct FaultyMappingCase {
    const char* name;
    std::function<void(TSurflix&)> draw;
    const char* error; // with an empty horizontal range and a vertical range that is no number
    TColor pen;        // the pen's colour afterwards
};

void PrintTo(const FaultyMappingCase& c, std::ostream* out) { *out << c.name; }

class FaultyMapping : public SurflixFixture, public ::testing::WithParamInterface<FaultyMappingCase> {};

TEST_P(FaultyMapping, SetsThePenAndRaisesTheErrorOfTheAxisMappedFirst)
{
    Prepare(105, 105);
    surflix.Canvas()->Pen.Color = clGray;
    SurflixAccess(surflix).Fslx_realxmax = SurflixAccess(surflix).Fslx_realxmin;
    SurflixAccess(surflix).Fslx_drawymax = std::numeric_limits<float>::quiet_NaN();
    try {
        GetParam().draw(surflix);
        ADD_FAILURE() << "no error";
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
    EXPECT_EQ(surflix.Canvas()->Pen.Color, GetParam().pen);
    EXPECT_TRUE(DrawnPixels().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, FaultyMapping,
    ::testing::Values(
        FaultyMappingCase{"Line", [](TSurflix& s) { s.slx_line(0, 0, 1, 1, clLime); },
                          "Invalid floating point operation", clLime},
        FaultyMappingCase{"Test",
                          [](TSurflix& s) {
                              std::vector<int> lower(200), upper(200);
                              TColor color = clLime;
                              s.test(0, 0, color, lower.data(), upper.data());
                          },
                          "Invalid floating point operation", clGray},
        FaultyMappingCase{"Marker", [](TSurflix& s) { s.slx_putpixel(0, 0, clLime); },
                          "Floating point division by zero", clLime},
        FaultyMappingCase{"Point", [](TSurflix& s) { s.slx_drawpoint(0, 0, 0); },
                          "Floating point division by zero", clRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurflixFixture, TextIsTransparentAndRestoresTheBrushStyle)
{
    Prepare(105, 105);
    TCanvas* canvas = surflix.Canvas();
    canvas->Brush.Style = bsSolid;
    surflix.slx_textxy(0, 0, "", clYellow);
    EXPECT_EQ(canvas->Font.Color, clYellow);
    EXPECT_TRUE(DrawnPixels().empty());

    surflix.slx_textxy(0, 0, "8", clYellow);
    EXPECT_EQ(canvas->Brush.Style, bsSolid);
    const PixelSet text = DrawnPixels();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, PixelsOf(clYellow)); // no other colour: no background box, no antialiasing
    for (const auto& [x, y] : text) {
        EXPECT_GE(x, 52);
        EXPECT_GE(y, 52);
    }
}
