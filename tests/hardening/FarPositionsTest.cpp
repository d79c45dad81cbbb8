// Positions between the int and the 64-bit range: the screen mapping clamps them, and what
// is drawn there lies far outside any bitmap. Markers and texts placed there draw nothing,
// and the arithmetic around them must not overflow.
#include "PointDots.h"
#include "SurflixFixture.h"

#include <QFile>
#include <QTemporaryDir>

class FarPointValues : public SurflixFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FarPointValues, DrawNothingAndFinishThePlot)
{
    Prepare(105, 105);
    DotsOnly(surflix);
    surflix.Fslx_pointtype = GetParam();
    // 8.1 pixels to the unit across and 10.125 up: 1e17 units lie about 1e18 pixels away,
    // to the right, the left, the top and the bottom, each in a row or column of the picture.
    QTemporaryDir dir;
    const QString path = dir.filePath("far.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 1e17 0\n0 -1e17 0\n0 0 1e17\n0 0 -1e17\n");
    file.close();

    ASSERT_EQ(surflix.slx_drawfrompoints(path.toUtf8().constData()), 0);
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Flastdrawn, 2);
}

INSTANTIATE_TEST_SUITE_P(MarkerTypes, FarPointValues, ::testing::Range(0, 7));

// A screen range of 1e-12 units puts the labels of the other ranges some 1e14 pixels away,
// on either side; the plot goes on and draws the labels that lie inside.
struct TinyRange {
    const char* name;
    float TSurflix::*minimum;
    float TSurflix::*maximum;
};

void PrintTo(const TinyRange& r, std::ostream* out) { *out << r.name; }

class FarLabels : public SurflixFixture, public ::testing::WithParamInterface<TinyRange> {};

TEST_P(FarLabels, DrawNothingAndTheRestOfThePlotIsDrawn)
{
    Prepare(105, 105);
    surflix.*GetParam().minimum = 0;
    surflix.*GetParam().maximum = 1e-12f;
    surflix.Fslx_fun_drawhorizlines = false;
    surflix.Fslx_fun_drawvertlines = false;
    surflix.Fslx_drawaxises = false;
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    // Every label that can be seen starts at the plot area's left or top edge, or beyond.
    for (const auto& [x, y] : DrawnPixels())
        ASSERT_TRUE(x >= surflix.Fleft && y >= surflix.Ftop) << "a label drawn at " << x << ", " << y;
    EXPECT_FALSE(PixelsOf(clOlive).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FarLabels,
    ::testing::Values(TinyRange{"Horizontal", &TSurflix::Fslx_realxmin, &TSurflix::Fslx_realxmax},
                      TinyRange{"Vertical", &TSurflix::Fslx_drawymin, &TSurflix::Fslx_drawymax}),
    [](const auto& info) { return std::string(info.param.name); });
