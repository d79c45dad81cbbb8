// Filled surfaces against a reference that casts a ray through every pixel: the side of the
// surface each pixel shows, holes, intersecting surfaces in either order, turned views.
#include "DifferingPixels.h"
#include "FilledViewFixture.h"
#include "RayCastReference.h"
#include "SurflixAccess.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int pictureWidth = 320, pictureHeight = 240;

// Colours no other part of the picture takes: each surface's two sides, and the background.
struct SideColors {
    TColor top, under;
};
const SideColors surfaceColors[] = {{clRed, clLime}, {clBlue, clYellow}};

using Height = std::function<double(double x, double z)>;

struct Surface {
    int nodes;
    Height height;
};

struct FilledCase {
    const char* name;
    double azimuth, tilt;
    std::vector<Surface> surfaces;
};

double saddle(double x, double z) { return (x * x - z * z) / 3; }
double sinsin(double x, double z) { return 2 * std::sin(x) * std::sin(z); }
double peak(double x, double z) { return 3.5 * std::exp(-(x * x + z * z) * 2) - 1; }
double slope(double x, double z) { return 0.6 * x - 0.4 * z + 0.5; }
// sin·sin with no heights in a square around (1, -1).
double holed(double x, double z) { return std::abs(x - 1) < 0.7 && std::abs(z + 1) < 0.7 ? NAN : sinsin(x, z); }

class FilledSurfaceTest : public FilledViewFixture {
protected:
    void SetUp() override { PrepareFilled(pictureWidth, pictureHeight); }

    // The surface's heights at its nodes, as floats for the control and as the reference takes them.
    std::pair<std::vector<float>, RayGrid> Heights(const Surface& surface) const
    {
        std::vector<float> heights;
        RayGrid grid{surface.nodes, surface.nodes, {}};
        for (int r = 0; r < surface.nodes; ++r)
            for (int c = 0; c < surface.nodes; ++c) {
                const double x = std::lerp(double(SurflixAccess(surflix).Fslx_drawxmin), double(SurflixAccess(surflix).Fslx_drawxmax), double(c) / (surface.nodes - 1));
                const double z = std::lerp(double(SurflixAccess(surflix).Fslx_drawzmin), double(SurflixAccess(surflix).Fslx_drawzmax), double(r) / (surface.nodes - 1));
                heights.push_back(static_cast<float>(surface.height(x, z)));
                grid.heights.push_back(heights.back());
            }
        return {heights, grid};
    }

    void Plot(const Surface& surface, int index)
    {
        SurflixAccess(surflix).Fslx_cl_topcolor = surfaceColors[index].top;
        SurflixAccess(surflix).Fslx_cl_bottomcolor = surfaceColors[index].under;
        const std::vector<float> heights = Heights(surface).first;
        ASSERT_EQ(surflix.slx_drawfromgrid(heights, surface.nodes, surface.nodes), 0);
    }

    // What each pixel of the picture shows, read off its colour; surface -2 for a colour
    // that none of them has.
    std::vector<RaySeen> Shown()
    {
        return ShownBy([&](TColor color) {
            RaySeen seen{-2, false};
            if (color == SurflixAccess(surflix).Fslx_cl_canvascolor)
                seen = {-1, false};
            for (int s = 0; s < 2; ++s) {
                if (color == surfaceColors[s].top)
                    seen = {s, true};
                if (color == surfaceColors[s].under)
                    seen = {s, false};
            }
            return seen;
        });
    }

    std::vector<RaySeen> Reference(const FilledCase& c) const
    {
        std::vector<RayGrid> grids;
        for (const Surface& s : c.surfaces)
            grids.push_back(Heights(s).second);
        return RayCastReference(ControlView(pictureWidth, pictureHeight)).Cast(grids);
    }
};

const FilledCase filledCases[] = {
    {"SaddleFixedView", 0, 0, {{21, saddle}}},
    {"Saddle30Over20", 30, 20, {{21, saddle}}},
    {"Saddle150Over15", 150, 15, {{41, saddle}}},
    {"Saddle250Over35", 250, 35, {{21, saddle}}},
    {"SaddleFromItsLevel", 30, -45, {{21, saddle}}},
    {"SaddleFromAbove", 120, 45, {{21, saddle}}},
    {"SinSinWithAHole", 150, 15, {{41, holed}}},
    {"SharpPeak", 30, 20, {{41, peak}}},
    {"IntersectingSurfaces", 0, 0, {{21, saddle}, {17, slope}}},
    {"IntersectingSurfacesTurned", 250, 35, {{21, sinsin}, {17, slope}}},
    {"InterlockingSurfacesTiltedDown", 150, -45, {{21, saddle}, {21, [](double x, double z) { return -saddle(x, z); }}}},
};

void PrintTo(const FilledCase& c, std::ostream* out) { *out << c.name; }

class FilledAgainstRays : public FilledSurfaceTest, public ::testing::WithParamInterface<FilledCase> {};

TEST_P(FilledAgainstRays, EveryPixelAwayFromAnEdgeShowsTheNearestSurfaceAndItsSide)
{
    const FilledCase& c = GetParam();
    View(c.azimuth, c.tilt);
    for (int s = 0; s < static_cast<int>(c.surfaces.size()); ++s)
        Plot(c.surfaces[s], s);
    const std::vector<RaySeen> reference = Reference(c);
    const std::vector<RaySeen> shown = Shown();
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, shown, pictureWidth, pictureHeight), 0);
    // Each surface is seen, and on the larger part of what the reference sees of it.
    for (int s = 0; s < static_cast<int>(c.surfaces.size()); ++s) {
        int expected = 0, agreeing = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            if (reference[i].surface == s) {
                ++expected;
                agreeing += shown[i] == reference[i];
            }
        EXPECT_GT(expected, 500) << "surface " << s;
        EXPECT_GT(agreeing, expected * 9 / 10) << "surface " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, FilledAgainstRays, ::testing::ValuesIn(filledCases),
                         [](const ::testing::TestParamInfo<FilledCase>& info) { return std::string(info.param.name); });

TEST_F(FilledSurfaceTest, TwoIntersectingSurfacesComeOutAlikeInEitherOrder)
{
    const Surface first{21, sinsin}, second{17, slope};
    const auto picture = [&](bool reversed) {
        View(250, 35);
        Plot(reversed ? second : first, reversed ? 1 : 0);
        Plot(reversed ? first : second, reversed ? 0 : 1);
        return Shown();
    };
    const std::vector<RaySeen> inOrder = picture(false), reversed = picture(true);
    const std::vector<RaySeen> reference = Reference({"", 250, 35, {first, second}});
    // Lit and with smoothed edges, the pictures themselves are compared, not what they show.
    const auto image = [&](bool reversed) {
        SurflixAccess(surflix).Fslx_lighting = SurfaceStyles::lgLit;
        picture(reversed);
        return surflix.Picture()->Bitmap()->Image().copy();
    };
    const std::vector<bool> nearEdges = NearEdges(reference, pictureWidth, pictureHeight);
    const QImage litInOrder = image(false), litReversed = image(true);
    // Only ties where the surfaces cross may differ: a few pixels along that line.
    EXPECT_EQ(DifferingPixelsAwayFromEdges(litInOrder, litReversed, nearEdges), 0);
    EXPECT_LT(DifferingPixels(litInOrder, litReversed), 20);
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, inOrder, pictureWidth, pictureHeight), 0);
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, reversed, pictureWidth, pictureHeight), 0);
}

// Unlit, every pixel inside the surface is a colour of the map; lit, the light changes each
// colour's lightness and keeps its hue, in hundreds of shades.
TEST_F(FilledSurfaceTest, UnlitPixelsAreMapColorsAndLightKeepsTheHue)
{
    View(30, 20);
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    SurflixAccess(surflix).Fslx_colorbar = ColorMaps::cbHidden;
    surflix.slx_cleargraph();
    const Surface surface{41, sinsin};
    Plot(surface, 0);
    const std::vector<bool> nearEdges = NearEdges(Reference({"", 30, 20, {surface}}), pictureWidth, pictureHeight);
    const ColorMaps::ColorTable& map = ColorMaps::TableOf(SurflixAccess(surflix).Fslx_colormap);
    const std::set<TColor> mapColors(map.begin(), map.end());
    const QImage unlit = surflix.Picture()->Bitmap()->Image().copy();
    int inside = 0, notOfTheMap = 0;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const TColor color = FromRgb(unlit.pixel(x, y));
            if (nearEdges[static_cast<std::size_t>(y) * pictureWidth + x] || color == SurflixAccess(surflix).Fslx_cl_canvascolor)
                continue;
            ++inside;
            notOfTheMap += !mapColors.contains(color);
        }
    EXPECT_GT(inside, 5000);
    EXPECT_EQ(notOfTheMap, 0);

    SurflixAccess(surflix).Fslx_colorbyheight = false;
    SurflixAccess(surflix).Fslx_lighting = SurfaceStyles::lgLit;
    surflix.slx_cleargraph();
    Plot(surface, 0);
    SurflixAccess(surflix).Fslx_cl_topcolor = FromRgb(qRgb(200, 120, 40));
    SurflixAccess(surflix).Fslx_cl_bottomcolor = FromRgb(qRgb(40, 90, 200));
    surflix.slx_cleargraph();
    const std::vector<float> heights = Heights(surface).first;
    ASSERT_EQ(surflix.slx_drawfromgrid(heights, surface.nodes, surface.nodes), 0);
    const QImage lit = surflix.Picture()->Bitmap()->Image();
    std::set<QRgb> shades;
    int otherHue = 0;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const QRgb pixel = lit.pixel(x, y);
            if (nearEdges[static_cast<std::size_t>(y) * pictureWidth + x] || FromRgb(pixel) == SurflixAccess(surflix).Fslx_cl_canvascolor)
                continue;
            shades.insert(pixel);
            // Scaled and moved towards white alike, the channels keep the ratio of their differences:
            // 80 : 80 for the top colour, 50 : 110 for the bottom one, to the rounding of each channel.
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            const bool top = r >= b;
            otherHue += top ? std::abs((r - g) - (g - b)) > 2 : std::abs(11 * (g - r) - 5 * (b - g)) > 16;
        }
    EXPECT_GT(shades.size(), 200u);
    EXPECT_EQ(otherHue, 0);
}

// A point behind the surface is hidden, one before it is seen, whichever is plotted first.
TEST_F(FilledSurfaceTest, PointsBehindTheSurfaceAreHiddenInEitherOrder)
{
    const Surface flat{11, [](double, double) { return 0.0; }};
    struct PointCase {
        float height;
        bool seen;
    };
    for (const PointCase point : {PointCase{-1, false}, PointCase{1, true}})
        for (const bool pointsFirst : {false, true}) {
            View(0, 0);
            SurflixAccess(surflix).Fslx_pointfun_autosize = false;
            // A triple is depth z, x, height; the point over the middle of the ground.
            const std::vector<float> triple{0, 0, point.height};
            const auto points = [&] {
                SurflixAccess(surflix).Fslx_cl_topcolor = clBlue;
                ASSERT_EQ(surflix.slx_drawfrompoints(triple), 0);
            };
            if (pointsFirst)
                points();
            Plot(flat, 0);
            if (!pointsFirst)
                points();
            EXPECT_EQ(!PixelsOf(clBlue).empty(), point.seen) << point.height << (pointsFirst ? " first" : " last");
        }
}

// A picture drawn again at twice the resolution keeps the fill as one image in its record; a
// vector file embeds it and keeps the labels as text.
TEST_F(FilledSurfaceTest, VectorFilesEmbedTheFillAsAnImageAndKeepTheLabelsAsText)
{
    SurflixAccess(surflix).Fslx_drawnumbers = true;
    surflix.Canvas()->StartRecording(2);
    View(30, 20);
    Plot({41, sinsin}, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(surflix.slx_savetofile(folder.filePath("filled.svg"))) << surflix.slx_errortext().toStdString();
    QFile svg(folder.filePath("filled.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_EQ(text.count("<image"), 1);
    EXPECT_TRUE(text.contains("-3.14"));

    SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssWire;
    View(30, 20);
    Plot({41, sinsin}, 0);
    ASSERT_TRUE(surflix.slx_savetofile(folder.filePath("wire.svg")));
    QFile wire(folder.filePath("wire.svg"));
    ASSERT_TRUE(wire.open(QIODevice::ReadOnly));
    EXPECT_FALSE(wire.readAll().contains("<image"));
}
} // namespace
