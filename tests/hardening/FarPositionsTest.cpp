// Positions between the int and the 64-bit range: the screen mapping clamps them, and what
// is drawn there lies far outside any bitmap. Markers and texts placed there draw nothing,
// and the arithmetic around them must not overflow.
#include "PointDots.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QTemporaryDir>

class FarPointValues : public SurflixFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FarPointValues, DrawNothingAndFinishThePlot)
{
    Prepare(105, 105);
    DotsOnly(surflix);
    SurflixAccess(surflix).Fslx_pointtype = GetParam();
    // 8.1 pixels to the unit across and 10.125 up: 1e17 units lie about 1e18 pixels away,
    // to the right, the left, the top and the bottom, each in a row or column of the picture.
    // The last triple lies inside: the reading goes on past the far ones.
    QTemporaryDir dir;
    const auto write = [&](const char* name, const char* content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path.toStdString();
    };
    const std::string far = write("far.txt", "0 1e17 0\n0 -1e17 0\n0 0 1e17\n0 0 -1e17\n0 1 1\n");
    const std::string near = write("near.txt", "0 1 1\n");

    ASSERT_EQ(surflix.slx_drawfrompoints(far.c_str()), 0);
    const PixelSet drawn = DrawnPixels();
    EXPECT_EQ(surflix.Flastdrawn, 2);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfrompoints(near.c_str()), 0);
    ASSERT_FALSE(DrawnPixels().empty());
    EXPECT_EQ(drawn, DrawnPixels());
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
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = false;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    // Every label that can be seen starts at the plot area's left or top edge, or beyond.
    for (const auto& [x, y] : DrawnPixels())
        ASSERT_TRUE(x >= surflix.Fleft && y >= surflix.Ftop) << "a label drawn at " << x << ", " << y;
    EXPECT_FALSE(PixelsOf(clOlive).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FarLabels,
    ::testing::Values(TinyRange{"Horizontal", SurflixAccess::Member::Fslx_realxmin, SurflixAccess::Member::Fslx_realxmax},
                      TinyRange{"Vertical", SurflixAccess::Member::Fslx_drawymin, SurflixAccess::Member::Fslx_drawymax}),
    [](const auto& info) { return std::string(info.param.name); });

// Ticks in place of the labels, and the axis titles: the frame's corners, the ticks' labels and
// the axes' ends lie at the int's ends, where the boxes around them must not overflow (the
// sanitizer build sees it).
TEST_P(FarLabels, TicksDrawNothingThereAndTheRestOfThePlotIsDrawn)
{
    Prepare(105, 105);
    surflix.*GetParam().minimum = 0;
    surflix.*GetParam().maximum = 1e-12f;
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = false;
    SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_ticks = true;
    SurflixAccess(surflix).Fslx_xtitle = "x";
    SurflixAccess(surflix).Fslx_ytitle = "y";
    SurflixAccess(surflix).Fslx_ztitle = "z";
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    // The titles are pushed inside the picture, and the other axes keep their ticks.
    EXPECT_FALSE(PixelsOf(clOlive).empty());
    EXPECT_FALSE(PixelsOf(SurflixAccess(surflix).Fslx_cl_axisescolor).empty());
}

// A filled grid with a node some 1e38 units above the picture: the fill draws what lies inside,
// and the node, which no pixel shows, is no pick (the sanitizer build sees the conversion of its
// position, beyond the int range).
TEST_F(SurflixFixture, FarNodeOfAFilledGridIsNoPick)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssFilled;
    const std::vector<float> heights{0, 1, 3e38f, -1};
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, 2, 2), 0);
    int picked = 0;
    for (int y = 0; y < surflix.Height(); ++y)
        for (int x = 0; x < surflix.Width(); ++x)
            if (const std::optional<TPick> pick = SurflixAccess(surflix).Fpicks.Nearest(x, y)) {
                ++picked;
                ASSERT_NE(pick->Values[2], 3e38f) << "the far node picked at " << pick->X << ", " << pick->Y;
            }
    EXPECT_GT(picked, 0);
}

// Markers over a filled surface: a point some 1e17 units away, whose screen position lies beyond
// the int range, draws nothing, and the near one is drawn (the sanitizer build sees the
// conversion).
TEST_F(SurflixFixture, FarPointOverAFilledSurfaceDrawsNothing)
{
    Prepare(105, 105);
    DotsOnly(surflix);
    SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssFilled;
    const std::vector<float> far{0, 1e17f, 0, 0, 1, 1}, near{0, 1, 1};
    ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(far)), 0);
    const PixelSet drawn = DrawnPixels();
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(near)), 0);
    ASSERT_FALSE(DrawnPixels().empty());
    EXPECT_EQ(drawn, DrawnPixels());
}
