// Filled surfaces against a reference that casts a ray through every pixel: the side of the
// surface each pixel shows, holes, intersecting surfaces in either order, turned views.
#include "RayCastReference.h"
#include "SurflixFixture.h"

#include <QImage>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int pictureWidth = 320, pictureHeight = 240;

// Colours no other part of the picture takes: each surface's two sides, and the background.
struct SideColours {
    TColor top, under;
};
const SideColours surfaceColours[] = {{clRed, clLime}, {clBlue, clYellow}};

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

class FilledSurfaceTest : public SurflixFixture {
protected:
    void SetUp() override
    {
        Prepare(pictureWidth, pictureHeight);
        surflix.Fslx_drawaxises = false;
        surflix.Fslx_drawnumbers = false;
        surflix.Fslx_cl_canvascolor = clBlack;
        surflix.Fslx_surfacestyle = SurfaceStyles::ssFilled;
        surflix.Fslx_lighting = SurfaceStyles::lgNone;
    }

    void View(double azimuth, double tilt)
    {
        surflix.Fslx_azimuth = static_cast<float>(azimuth);
        surflix.Fslx_tilt = static_cast<float>(tilt);
        surflix.slx_cleargraph();
    }

    RayView ReferenceView() const
    {
        const TSurflix& s = surflix;
        return {s.Fslx_azimuth, s.Fslx_tilt, s.Fslx_drawxmin, s.Fslx_drawxmax, s.Fslx_drawymin, s.Fslx_drawymax,
                s.Fslx_drawzmin, s.Fslx_drawzmax, s.Fslx_realxmin, s.Fslx_realxmax, s.Fleft, s.Fright, s.Ftop,
                s.Fbottom, pictureWidth, pictureHeight};
    }

    // The surface's heights at its nodes, as floats for the control and as the reference takes them.
    std::pair<std::vector<float>, RayGrid> Heights(const Surface& surface) const
    {
        std::vector<float> heights;
        RayGrid grid{surface.nodes, surface.nodes, {}};
        for (int r = 0; r < surface.nodes; ++r)
            for (int c = 0; c < surface.nodes; ++c) {
                const double x = std::lerp(double(surflix.Fslx_drawxmin), double(surflix.Fslx_drawxmax), double(c) / (surface.nodes - 1));
                const double z = std::lerp(double(surflix.Fslx_drawzmin), double(surflix.Fslx_drawzmax), double(r) / (surface.nodes - 1));
                heights.push_back(static_cast<float>(surface.height(x, z)));
                grid.heights.push_back(heights.back());
            }
        return {heights, grid};
    }

    void Plot(const Surface& surface, int index)
    {
        surflix.Fslx_cl_topcolor = surfaceColours[index].top;
        surflix.Fslx_cl_bottomcolor = surfaceColours[index].under;
        const std::vector<float> heights = Heights(surface).first;
        ASSERT_EQ(surflix.slx_drawfromgrid(heights, surface.nodes, surface.nodes), 0);
    }

    // What each pixel of the picture shows, read off its colour; surface -2 for a colour
    // that none of them has.
    std::vector<RaySeen> Shown()
    {
        std::vector<RaySeen> shown;
        const QImage& image = surflix.Picture()->Bitmap()->Image();
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x) {
                const TColor colour = FromRgb(image.pixel(x, y));
                RaySeen seen{-2, false};
                if (colour == surflix.Fslx_cl_canvascolor)
                    seen = {-1, false};
                for (int s = 0; s < 2; ++s) {
                    if (colour == surfaceColours[s].top)
                        seen = {s, true};
                    if (colour == surfaceColours[s].under)
                        seen = {s, false};
                }
                shown.push_back(seen);
            }
        return shown;
    }

    std::vector<RaySeen> Reference(const FilledCase& c) const
    {
        std::vector<RayGrid> grids;
        for (const Surface& s : c.surfaces)
            grids.push_back(Heights(s).second);
        return RayCastReference(ReferenceView()).Cast(grids);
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
        surflix.Fslx_lighting = SurfaceStyles::lgLit;
        picture(reversed);
        return surflix.Picture()->Bitmap()->Image().copy();
    };
    const std::vector<bool> nearEdges = NearEdges(reference, pictureWidth, pictureHeight);
    const QImage litInOrder = image(false), litReversed = image(true);
    int differing = 0, differingAwayFromEdges = 0;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            if (litInOrder.pixel(x, y) != litReversed.pixel(x, y)) {
                ++differing;
                differingAwayFromEdges += !nearEdges[static_cast<std::size_t>(y) * pictureWidth + x];
            }
    // Only ties where the surfaces cross may differ: a few pixels along that line.
    EXPECT_EQ(differingAwayFromEdges, 0);
    EXPECT_LT(differing, 20);
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, inOrder, pictureWidth, pictureHeight), 0);
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, reversed, pictureWidth, pictureHeight), 0);
}
} // namespace
