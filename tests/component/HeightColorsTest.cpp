// Colour by height: the maps' tables, the mapping of heights onto them, the mesh and the
// markers drawn in them, and the colour bar beside them.
#include "ColorBar.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

namespace {
QRgb rgbAt(TColor color)
{
    return ToRgb(color) & 0xFFFFFF;
}

// The bin of `table` holding `colour`, if any.
std::optional<std::size_t> binOf(const ColorMaps::ColorTable& table, TColor color)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == color)
            return i;
    return std::nullopt;
}

// A sample's own pixel is drawn in the colour of its height, unless a segment of a crossing
// line covers it: that line's samples lie at most a line step (0.1) away, where sin(x)*sin(y)
// differs by at most 0.1 * sqrt(2), which is under five bins of the range -4 to 4. Nine picked
// pixels in ten must show exactly the picked value's colour.
void ExpectPickedPixelsShowTheirHeights(TSurflix& surflix, const std::function<TColor(int, int)>& pixelAt)
{
    const ColorMaps::HeightColors colors(ColorMaps::viridis, SurflixAccess(surflix).Fslx_drawymin, SurflixAccess(surflix).Fslx_drawymax);
    int checked = 0, exact = 0;
    for (int Y = 0; Y < surflix.Height(); Y += 7)
        for (int X = 0; X < surflix.Width(); X += 7) {
            const std::optional<TPick> pick = surflix.slx_pick(X, Y);
            if (!pick)
                continue;
            const TColor shown = pixelAt(pick->X, pick->Y);
            std::optional<std::size_t> bin = binOf(ColorMaps::TableOf(ColorMaps::viridis), shown);
            if (!bin)
                bin = binOf(ColorMaps::UnderSideTableOf(ColorMaps::viridis), shown);
            // The value labels are drawn over the mesh, and a line's last sample ends a segment,
            // which leaves out its end pixel: the background or an axis shows there.
            if (shown == SurflixAccess(surflix).Fslx_cl_grtextcolor || shown == SurflixAccess(surflix).Fslx_cl_canvascolor
                || shown == SurflixAccess(surflix).Fslx_cl_axisescolor)
                continue;
            ASSERT_TRUE(bin) << "pixel " << pick->X << "," << pick->Y << " is in no colour of the map: " << std::hex << shown;
            const std::size_t expected = colors.indexOf(pick->Values[2]);
            EXPECT_LE(std::max(*bin, expected) - std::min(*bin, expected), 5u)
                << "pixel " << pick->X << "," << pick->Y << " value " << pick->Values[2];
            exact += *bin == expected;
            ++checked;
        }
    EXPECT_GT(checked, 500);
    EXPECT_GT(exact, checked * 9 / 10) << exact << " of " << checked;
}
} // namespace

TEST(ColorMaps, EndsAreThoseOfThePublishedMaps)
{
    const struct {
        TColorMap map;
        QRgb low, high;
    } cases[] = {
        {ColorMaps::viridis, 0x440154, 0xfde725},
        {ColorMaps::cividis, 0x00224e, 0xfee838},
        {ColorMaps::coolwarm, 0x3b4cc0, 0xb40426},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rgbAt(ColorMaps::TableOf(c.map).front()), c.low) << c.map;
        EXPECT_EQ(rgbAt(ColorMaps::TableOf(c.map).back()), c.high) << c.map;
    }
}

// Every 32nd entry as matplotlib 3.6 gives the map resampled to 256 entries, rounded to bytes:
// viridis and cividis from its listed tables, coolwarm interpolated from Moreland's published
// control points, which a table computed in another way may miss by a unit or two.
TEST(ColorMaps, EntriesAreThoseOfThePublishedMaps)
{
    const struct {
        TColorMap map;
        int tolerance; // in each channel
        std::array<QRgb, 9> entries; // at 0, 32, ..., 224 and 255
    } cases[] = {
        {ColorMaps::viridis, 0, {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c, 0x28ae80, 0x5ec962, 0xaddc30, 0xfde725}},
        {ColorMaps::cividis, 0, {0x00224e, 0x1a386f, 0x434e6c, 0x61656f, 0x7d7c78, 0x9b9476, 0xbcae6c, 0xdec958, 0xfee838}},
        {ColorMaps::coolwarm, 2, {0x3b4cc0, 0x6282ea, 0x8db0fe, 0xb9d0f9, 0xdddcdc, 0xf5c4ac, 0xf4987a, 0xdd5f4b, 0xb40426}},
    };
    for (const auto& c : cases)
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            const std::size_t index = std::min<std::size_t>(32 * k, 255);
            const QRgb shown = rgbAt(ColorMaps::TableOf(c.map)[index]), published = c.entries[k];
            EXPECT_LE(std::abs(qRed(shown) - qRed(published)), c.tolerance) << c.map << " at " << index;
            EXPECT_LE(std::abs(qGreen(shown) - qGreen(published)), c.tolerance) << c.map << " at " << index;
            EXPECT_LE(std::abs(qBlue(shown) - qBlue(published)), c.tolerance) << c.map << " at " << index;
        }
}

TEST(ColorMaps, TheDivergingMapIsPaleInTheMiddle)
{
    const QColor middle = ToQColor(ColorMaps::TableOf(ColorMaps::coolwarm)[128]);
    EXPECT_GT(middle.lightness(), 200);
    EXPECT_LT(middle.saturation(), 60);
}

TEST(ColorMaps, TheUnderSideIsTheSameColorDarker)
{
    for (const TColorMap map : {ColorMaps::viridis, ColorMaps::cividis, ColorMaps::coolwarm})
        for (std::size_t i = 0; i < ColorMaps::colorCount; ++i) {
            const QColor top = ToQColor(ColorMaps::TableOf(map)[i]);
            const QColor under = ToQColor(ColorMaps::UnderSideTableOf(map)[i]);
            EXPECT_NEAR(under.red(), top.red() * 0.6, 1) << map << " " << i;
            EXPECT_NEAR(under.green(), top.green() * 0.6, 1) << map << " " << i;
            EXPECT_NEAR(under.blue(), top.blue() * 0.6, 1) << map << " " << i;
        }
}

TEST(HeightColors, HeightsFillTheRangeInEqualBinsAndClampOutside)
{
    const ColorMaps::HeightColors colors(ColorMaps::viridis, -4, 4);
    const struct {
        float height;
        std::size_t bin;
    } cases[] = {
        {-4, 0}, {-3.97f, 0}, {-3.96f, 1}, {0, 128}, {-0.01f, 127}, {3.99f, 255}, {4, 255},
        {-100, 0}, {100, 255}, {std::numeric_limits<float>::infinity(), 255}, {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colors.indexOf(c.height), c.bin) << c.height;
    EXPECT_EQ(colors.top(0), ColorMaps::TableOf(ColorMaps::viridis)[128]);
    EXPECT_EQ(colors.under(0), ColorMaps::UnderSideTableOf(ColorMaps::viridis)[128]);
}

class ColorByHeight : public SurflixFixture {
protected:
    void PlotSine(TColorMap map = ColorMaps::viridis)
    {
        Prepare(559, 340);
        SurflixAccess(surflix).Fslx_colorbyheight = true;
        SurflixAccess(surflix).Fslx_colormap = map;
        surflix.slx_cleargraph(); // which leaves room for the colour bar
        ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    }

    std::set<TColor> ColorsDrawn()
    {
        std::set<TColor> colors;
        const TBitmap& bitmap = *surflix.Picture()->Bitmap();
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                colors.insert(bitmap.Pixel(x, y));
        return colors;
    }
};

TEST_F(ColorByHeight, APickedPixelShowsTheColorOfItsHeight)
{
    PlotSine();
    ExpectPickedPixelsShowTheirHeights(surflix, [this](int x, int y) { return PixelAt(x, y); });
}

// A grid from memory goes through the same mesh, and so takes the same colours.
TEST_F(ColorByHeight, AGridIsColoredAsAFormulaIs)
{
    Prepare(559, 340);
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    constexpr int nodes = 63;
    std::vector<float> heights(nodes * nodes);
    for (int row = 0; row < nodes; ++row)
        for (int column = 0; column < nodes; ++column)
            heights[row * nodes + column] = static_cast<float>(
                std::sin(std::lerp(SurflixAccess(surflix).Fslx_drawzmin, SurflixAccess(surflix).Fslx_drawzmax, row / double(nodes - 1)))
                * std::sin(std::lerp(SurflixAccess(surflix).Fslx_drawxmin, SurflixAccess(surflix).Fslx_drawxmax, column / double(nodes - 1))));
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, nodes, nodes), 0);
    EXPECT_GE(ColorsDrawn().size(), 50u);
    ExpectPickedPixelsShowTheirHeights(surflix, [this](int x, int y) { return PixelAt(x, y); });
}

// How many of the colours drawn come from one table, and how many at least: every colour drawn,
// the under side's darker map, the map chosen.
struct ColorsDrawnCase {
    const char* name;
    TColorMap map;
    const ColorMaps::ColorTable& (*from)(TColorMap); // null: every colour drawn counts
    std::size_t atLeast;
};

class ColorsDrawnFrom : public ColorByHeight, public ::testing::WithParamInterface<ColorsDrawnCase> {};

TEST_P(ColorsDrawnFrom, TheirTable)
{
    const ColorsDrawnCase& c = GetParam();
    PlotSine(c.map);
    std::size_t counted = 0;
    for (const TColor color : ColorsDrawn())
        counted += !c.from || binOf(c.from(c.map), color).has_value();
    EXPECT_GE(counted, c.atLeast);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ColorsDrawnFrom,
    ::testing::Values(ColorsDrawnCase{"ManyColors", ColorMaps::viridis, nullptr, 50},
                      ColorsDrawnCase{"TheUnderSideDarker", ColorMaps::viridis, ColorMaps::UnderSideTableOf, 11},
                      ColorsDrawnCase{"TheMapChosen", ColorMaps::coolwarm, ColorMaps::TableOf, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorByHeight, PointMarkersTakeTheColorOfTheirHeight)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("points.txt").toStdString();
    // Depth, x, height: the low end, the middle and the high end of -4 to 4.
    std::ofstream(path) << "0 -2 -4\n0 0 0\n0 2 3.99\n";
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    const ColorMaps::ColorTable& table = ColorMaps::TableOf(ColorMaps::viridis);
    const struct {
        float height;
        TColor color;
    } cases[] = {{-4, table[0]}, {0, table[128]}, {3.99f, table[255]}};
    for (const auto& c : cases) {
        bool found = false;
        for (int Y = 0; Y < 105 && !found; ++Y)
            for (int X = 0; X < 105 && !found; ++X)
                if (const std::optional<TPick> pick = surflix.slx_pick(X, Y);
                    pick && pick->Values[2] == c.height && pick->X == X && pick->Y == Y) {
                    EXPECT_EQ(PixelAt(X, Y), c.color) << c.height;
                    found = true;
                }
        EXPECT_TRUE(found) << c.height;
    }
}

// The colour bar shows the map from its low end at the plot area's bottom to its high end at
// the top, in a band right of the plot area that the mesh never reaches.
TEST_F(ColorByHeight, TheColorBarStandsBesideThePlotArea)
{
    PlotSine();
    const TBitmap& bitmap = *surflix.Picture()->Bitmap();
    const ColorMaps::ColorTable& table = ColorMaps::TableOf(ColorMaps::viridis);
    ASSERT_LT(surflix.Fright, surflix.Width() - SurflixAccess(surflix).Fslx_graphmargin - 20) << "the plot area leaves room";
    int stripLeft = -1;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = surflix.Fright + 1; x < bitmap.Width(); ++x) {
            const TColor shown = bitmap.Pixel(x, y);
            EXPECT_FALSE(binOf(ColorMaps::UnderSideTableOf(ColorMaps::viridis), shown)) << "the mesh at " << x << "," << y;
            if (binOf(table, shown) && (stripLeft < 0 || x < stripLeft))
                stripLeft = x;
        }
    ASSERT_GT(stripLeft, surflix.Fright);
    // Down the strip the bins never rise, from the high end to the low end.
    const int column = stripLeft + 2;
    std::optional<std::size_t> above;
    for (int y = surflix.Ftop; y <= surflix.Fbottom; ++y) {
        const std::optional<std::size_t> bin = binOf(table, bitmap.Pixel(column, y));
        ASSERT_TRUE(bin) << "row " << y;
        if (above) {
            EXPECT_LE(*bin, *above) << "row " << y;
        }
        above = bin;
    }
    EXPECT_EQ(binOf(table, bitmap.Pixel(column, surflix.Ftop)), table.size() - 1);
    EXPECT_EQ(binOf(table, bitmap.Pixel(column, surflix.Fbottom)), 0u);
    // The bar is no part of the pick record: nothing is picked on it, where the mesh is.
    ASSERT_TRUE(surflix.slx_pick((surflix.Fleft + surflix.Fright) / 2, (surflix.Ftop + surflix.Fbottom) / 2));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = stripLeft; x < bitmap.Width(); ++x)
            if (const std::optional<TPick> pick = surflix.slx_pick(x, y)) {
                ADD_FAILURE() << "picked at " << x << "," << y << " a sample at " << pick->X << "," << pick->Y;
            }
}

// Where the bar would take more than a quarter of the picture it is left out, and the plot
// is the one drawn without it; turned off, it is left out too.
TEST_F(ColorByHeight, TheColorBarGivesWayOnASmallPictureOrWhenHidden)
{
    Prepare(559, 340);
    const auto plot = [](int width, int height, TColorBar bar) {
        TSurflix control;
        PrepareControl(control, width, height, [bar](TSurflix& s) {
            SurflixAccess(s).Fslx_colorbyheight = true;
            SurflixAccess(s).Fslx_colorbar = bar;
        });
        EXPECT_EQ(control.slx_drawfromfunction("sin(x)*sin(y)"), 0);
        return std::pair(control.Fright, control.Picture()->Bitmap()->Image().copy());
    };
    const int margin = SurflixAccess(surflix).Fslx_graphmargin;
    const auto [smallRight, small] = plot(120, 90, ColorMaps::cbBeside);
    EXPECT_EQ(smallRight, 120 - margin);
    EXPECT_EQ(small, plot(120, 90, ColorMaps::cbHidden).second);
    const auto [hiddenRight, hidden] = plot(559, 340, ColorMaps::cbHidden);
    EXPECT_EQ(hiddenRight, 559 - margin);
    const auto [besideRight, beside] = plot(559, 340, ColorMaps::cbBeside);
    EXPECT_LT(besideRight, hiddenRight);
    EXPECT_NE(hidden, beside);
}

TEST(ColorBarLayout, LabelsStandApartInsideThePictureAtRoundNumbers)
{
    // Seven pixels a character, thirteen high.
    const auto textSize = [](const QString& text) { return QSize(7 * text.size(), 13); };
    const std::optional<ColorBarLayout> bar = LayOutColorBar(-4, 4, 12, 328, 400, QSize(559, 340), textSize);
    ASSERT_TRUE(bar);
    ASSERT_GE(bar->labels.size(), 2u);
    EXPECT_EQ(bar->strip.top(), 12);
    EXPECT_EQ(bar->strip.bottom(), 328);
    EXPECT_GT(bar->strip.left(), 400);
    for (std::size_t i = 0; i < bar->labels.size(); ++i) {
        const ColorBarLayout::Label& label = bar->labels[i];
        EXPECT_TRUE(QRect(0, 0, 559, 340).contains(label.box)) << label.text.toStdString();
        EXPECT_GT(label.box.left(), bar->strip.right());
        EXPECT_LE(label.box.right(), 400 + bar->band) << "inside the band";
        EXPECT_NEAR(label.row, 328 - (328 - 12) * (label.text.toDouble() + 4) / 8, 1) << label.text.toStdString();
        if (i > 0) {
            EXPECT_GT(label.box.top(), bar->labels[i - 1].box.bottom() + 1) << label.text.toStdString();
        }
    }
    const struct {
        const char* why;
        float low, high;
        int top, bottom;
        QSize size;
    } none[] = {
        {"an empty range", 1, 1, 12, 328, QSize(559, 340)},
        {"a range that is not a number", std::nanf(""), 4, 12, 328, QSize(559, 340)},
        {"a narrow picture", -4, 4, 12, 328, QSize(120, 340)},
        {"a strip too short for two labels", -4, 4, 12, 30, QSize(559, 340)},
        {"no rows", -4, 4, 30, 12, QSize(559, 340)},
    };
    for (const auto& c : none)
        EXPECT_FALSE(LayOutColorBar(c.low, c.high, c.top, c.bottom, 400, c.size, textSize)) << c.why;
}
