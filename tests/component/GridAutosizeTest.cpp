// slx_gridfun_autosize: a grid from memory in its own units. On, its heights' extent becomes the
// height range and the picture is fitted to it; off, the ranges stay the control's own.
#include "ColorMaps.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <cmath>
#include <vector>

namespace {
constexpr int columns = 87, rows = 61;

// An elevation model in metres from 94 to 195, with one node unknown.
std::vector<float> Elevation()
{
    std::vector<float> heights;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            heights.push_back(195.0f - 101.0f * float(c + r) / float(columns - 1 + rows - 1));
    heights[columns * 30 + 40] = NAN;
    return heights;
}

class GridAutosize : public SurflixFixture {
protected:
    void SetUp() override
    {
        Prepare(640, 480);
        surflix.set_slx_colorbyheight(true);
        // The bar would show every colour of the map by itself.
        surflix.set_slx_colorbar(ColorMaps::cbHidden);
    }

    // Whether the map's colour `bin` shows, on the top side or the under side.
    bool Shows(std::size_t bin)
    {
        return !PixelsOf(ColorMaps::TableOf(SurflixAccess(surflix).Fslx_colormap)[bin]).empty()
               || !PixelsOf(ColorMaps::UnderSideTableOf(SurflixAccess(surflix).Fslx_colormap)[bin]).empty();
    }

    // The pixels in colours of the map, top or under side.
    PixelSet MapPixels()
    {
        PixelSet pixels;
        for (const auto* table : {&ColorMaps::TableOf(SurflixAccess(surflix).Fslx_colormap), &ColorMaps::UnderSideTableOf(SurflixAccess(surflix).Fslx_colormap)})
            for (const TColor color : *table) {
                const PixelSet of = PixelsOf(color);
                pixels.insert(of.begin(), of.end());
            }
        return pixels;
    }
};
} // namespace

TEST_F(GridAutosize, OnTheGridFillsThePlotAreaAndTheWholeColorMap)
{
    surflix.set_slx_gridfun_autosize(true);
    const std::vector<float> heights = Elevation();
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, columns, rows), 0);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawymin, 94);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawymax, 195);
    // A mesh line takes the colour between its nodes: the ends' bins show to within one.
    EXPECT_TRUE(Shows(0) || Shows(1));
    EXPECT_TRUE(Shows(ColorMaps::colorCount - 1) || Shows(ColorMaps::colorCount - 2));
    const PixelSet surface = MapPixels();
    ASSERT_GT(surface.size(), 1000u);
    for (const auto& [x, y] : surface) {
        ASSERT_GE(x, surflix.Fleft);
        ASSERT_LE(x, surflix.Fright);
        ASSERT_GE(y, surflix.Ftop);
        ASSERT_LE(y, surflix.Fbottom);
    }
    // Every style draws over the same fitted frame; unlit, a fill shows the map's own colours.
    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    surflix.set_slx_lighting(SurfaceStyles::lgNone);
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, columns, rows), 0);
    EXPECT_TRUE(Shows(0));
    EXPECT_TRUE(Shows(ColorMaps::colorCount - 1));
    for (const auto& [x, y] : MapPixels()) {
        ASSERT_GE(x, surflix.Fleft);
        ASSERT_LE(x, surflix.Fright);
        ASSERT_GE(y, surflix.Ftop);
        ASSERT_LE(y, surflix.Fbottom);
    }
}

TEST_F(GridAutosize, OffTheRangesStayAndHeightsAboveThemTakeTheTopColor)
{
    ASSERT_FALSE(surflix.slx_gridfun_autosize());
    const float ymin = SurflixAccess(surflix).Fslx_drawymin, ymax = SurflixAccess(surflix).Fslx_drawymax;
    const float realxmin = SurflixAccess(surflix).Fslx_realxmin, realxmax = SurflixAccess(surflix).Fslx_realxmax;
    ASSERT_EQ(surflix.slx_drawfromgrid(Elevation(), columns, rows), 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawymin, ymin);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawymax, ymax);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmin, realxmin);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmax, realxmax);
    EXPECT_FALSE(Shows(0));
}
