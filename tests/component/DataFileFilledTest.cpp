// The filled styles on the grids a data file holds: each node at its own x and depth, the
// blocks of one file on one depth buffer. Checked against the same grid from memory, and
// against a reference that casts a ray through every pixel.
#include "DifferingPixels.h"
#include "FilledViewFixture.h"
#include "PlaneWindowFromPicks.h"
#include "RayCastReference.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int pictureWidth = 320, pictureHeight = 240;

// A grid as a data file holds it: row after row of nodes, each with its x, depth and height;
// NaN for a height it lacks.
struct DataGrid {
    int columns, rows;
    std::vector<float> x, depth, height;
};

// The node at (u, v) of a square of parameters from -3 to 3: its x, depth and height.
using NodeAt = std::function<std::array<double, 3>(double u, double v)>;

DataGrid Sampled(int columns, int rows, const NodeAt& nodeAt)
{
    DataGrid grid{columns, rows, {}, {}, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto [x, depth, height] = nodeAt(-3 + 6.0 * c / (columns - 1), -3 + 6.0 * r / (rows - 1));
            grid.x.push_back(static_cast<float>(x));
            grid.depth.push_back(static_cast<float>(depth));
            grid.height.push_back(static_cast<float>(height));
        }
    return grid;
}

// A comment, then each grid's rows as scans parted by a blank line, the grids parted by two;
// a missing height written as the file's users write one, "?" or "NaN".
std::string FileOf(const std::vector<DataGrid>& grids)
{
    std::string content = "# x depth height\n";
    char field[40];
    const auto number = [&](float value) {
        std::snprintf(field, sizeof field, "%.9g", value);
        return std::string(field);
    };
    int missing = 0;
    for (const DataGrid& grid : grids) {
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * grid.columns + c;
                const std::string height = std::isnan(grid.height[i]) ? (missing++ % 2 ? "?" : "NaN") : number(grid.height[i]);
                content += number(grid.x[i]) + " " + number(grid.depth[i]) + " " + height + "\n";
            }
            content += "\n";
        }
        content += "\n";
    }
    return content;
}

RayGrid RayGridOf(const DataGrid& grid)
{
    RayGrid ray{grid.columns, grid.rows, {}};
    ray.heights.assign(grid.height.begin(), grid.height.end());
    ray.xs.assign(grid.x.begin(), grid.x.end());
    ray.zs.assign(grid.depth.begin(), grid.depth.end());
    return ray;
}

double sinsin(double x, double z) { return 1.5 * std::sin(x) * std::sin(z); }

// sin·sin over a grid whose rows bend in depth and whose columns lean in x.
std::array<double, 3> warped(double u, double v)
{
    const double x = u + 0.3 * std::sin(v), depth = v + 0.25 * std::cos(u);
    return {x, depth, sinsin(x, depth)};
}

// The same with no heights in a patch, and along part of a row.
std::array<double, 3> warpedWithHoles(double u, double v)
{
    std::array<double, 3> node = warped(u, v);
    if ((std::abs(u - 1) < 0.8 && std::abs(v + 1) < 0.8) || (std::abs(v - 1.5) < 0.1 && u < -1))
        node[2] = NAN;
    return node;
}

// A plane that cuts through sin·sin, over part of its ground, its columns leaning.
std::array<double, 3> slope(double u, double v)
{
    const double x = 0.6 * u + 0.1 * v, depth = 0.8 * v;
    return {x, depth, 0.3 * x - 0.25 * depth + 0.2};
}

class DataFileFilled : public FilledViewFixture {
protected:
    void SetUp() override
    {
        PrepareFilled(pictureWidth, pictureHeight);
        SurflixAccess(surflix).Fslx_colorbar = ColorMaps::cbHidden;
        SurflixAccess(surflix).Fslx_cl_topcolor = clRed;
        SurflixAccess(surflix).Fslx_cl_bottomcolor = clLime;
    }

    void PlotFile(const std::vector<DataGrid>& grids)
    {
        const QString name = dir.filePath("grids.dat");
        std::ofstream(name.toStdString(), std::ios::binary) << FileOf(grids);
        ASSERT_EQ(surflix.slx_drawfromdatafile(name), 0) << surflix.slx_errortext().toStdString();
    }

    // The view the last data plot was drawn in, its frame read back from what it drew.
    RayView PlottedView()
    {
        RayView view = ControlView(pictureWidth, pictureHeight);
        const RayCastReference plane(view);
        const std::optional<PlaneWindow> window = PlaneWindowFromPicks(
            surflix, [&](double x, double height, double z) { return plane.PlaneOf({x, height, z}).second; });
        EXPECT_TRUE(window) << "no frame maps the samples seen onto their rows";
        if (window) {
            view.ymin = window->low;
            view.ymax = window->high;
        }
        return view;
    }

    // What each pixel shows, read off its colour: the surface (0 for any, -1 for none, -2 for
    // a colour no side has) and its side.
    std::vector<RaySeen> Shown()
    {
        return ShownBy([](TColor colour) {
            return colour == clRed      ? RaySeen{0, true}
                   : colour == clLime  ? RaySeen{0, false}
                   : colour == clBlack ? RaySeen{-1, false}
                                       : RaySeen{-2, false};
        });
    }

    QImage Picture() const { return surflix.Picture()->Bitmap()->Image().copy(); }

    QTemporaryDir dir;
};

// The picture and picks of a regular grid from a data file are those of the same grid from
// memory, fitted to its extent.
struct AlikeCase {
    const char* name;
    SurfaceStyles::TSurfaceStyle style;
    SurfaceStyles::TLighting lighting;
    bool colorbyheight;
    double azimuth, tilt;
};

const AlikeCase alikeCases[] = {
    {"FilledUnlitFixedView", SurfaceStyles::ssFilled, SurfaceStyles::lgNone, false, 0, 0},
    {"FilledLitByHeightTurned", SurfaceStyles::ssFilled, SurfaceStyles::lgLit, true, 30, 20},
    {"FilledWireFromBelow", SurfaceStyles::ssFilledWire, SurfaceStyles::lgLit, true, 150, -45},
    {"FilledWireFromAbove", SurfaceStyles::ssFilledWire, SurfaceStyles::lgLit, false, 250, 45},
    {"WireFixedView", SurfaceStyles::ssWire, SurfaceStyles::lgLit, false, 0, 0},
    {"WireTurned", SurfaceStyles::ssWire, SurfaceStyles::lgLit, true, 150, 15},
};

void PrintTo(const AlikeCase& c, std::ostream* out) { *out << c.name; }

class DataFileLikeMemory : public DataFileFilled, public ::testing::WithParamInterface<AlikeCase> {};

TEST_P(DataFileLikeMemory, ARegularGridDrawsAndPicksAsTheSameGridFromMemory)
{
    const AlikeCase& c = GetParam();
    SurflixAccess(surflix).Fslx_surfacestyle = c.style;
    SurflixAccess(surflix).Fslx_lighting = c.lighting;
    SurflixAccess(surflix).Fslx_colorbyheight = c.colorbyheight;
    SurflixAccess(surflix).Fslx_drawaxises = SurflixAccess(surflix).Fslx_drawnumbers = true;
    constexpr int columns = 23, rows = 19;
    constexpr float xmin = -2.5f, xmax = 3, zmin = -3, zmax = 2;
    // Nodes evenly from each range's end to the other, ends exact, a hole among them.
    const auto even = [](float low, float high, int i, int count) {
        return static_cast<float>(std::lerp(double(low), double(high), double(i) / (count - 1)));
    };
    DataGrid grid{columns, rows, {}, {}, {}};
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            grid.x.push_back(even(xmin, xmax, col, columns));
            grid.depth.push_back(even(zmin, zmax, r, rows));
            const bool hole = col >= 14 && col <= 16 && r >= 4 && r <= 7;
            grid.height.push_back(hole ? NAN : static_cast<float>(sinsin(grid.x.back(), grid.depth.back())));
        }

    View(c.azimuth, c.tilt);
    PlotFile({grid});
    const QImage fromFile = Picture();
    const std::size_t filePicks = SurflixAccess(surflix).Fpicks.Size();
    surflix.slx_redrawlast();
    EXPECT_TRUE(Picture() == fromFile) << "drawn again as it was";

    View(c.azimuth, c.tilt);
    SurflixAccess(surflix).Fslx_gridfun_autosize = true;
    SurflixAccess(surflix).Fslx_drawxmin = xmin;
    SurflixAccess(surflix).Fslx_drawxmax = xmax;
    SurflixAccess(surflix).Fslx_drawzmin = zmin;
    SurflixAccess(surflix).Fslx_drawzmax = zmax;
    ASSERT_EQ(surflix.slx_drawfromgrid(grid.height, columns, rows), 0) << surflix.slx_errortext().toStdString();
    const QImage fromMemory = Picture();
    ASSERT_GT(PixelsNotOf(*surflix.Picture()->Bitmap(), clBlack).size(), 2000u);
    EXPECT_TRUE(fromFile == fromMemory);
    EXPECT_EQ(filePicks, SurflixAccess(surflix).Fpicks.Size());
    EXPECT_GT(filePicks, 100u);
    std::vector<std::optional<TPick>> memoryPicks;
    for (int y = 0; y < pictureHeight; y += 4)
        for (int x = 0; x < pictureWidth; x += 4)
            memoryPicks.push_back(surflix.slx_pick(x, y));

    View(c.azimuth, c.tilt);
    PlotFile({grid});
    std::size_t at = 0, differing = 0;
    for (int y = 0; y < pictureHeight; y += 4)
        for (int x = 0; x < pictureWidth; x += 4) {
            const std::optional<TPick> pick = surflix.slx_pick(x, y), expected = memoryPicks[at++];
            differing += pick.has_value() != expected.has_value()
                || (pick && (pick->X != expected->X || pick->Y != expected->Y
                             || !std::equal(pick->Values, pick->Values + 3, expected->Values)));
        }
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Styles, DataFileLikeMemory, ::testing::ValuesIn(alikeCases),
                         [](const ::testing::TestParamInfo<AlikeCase>& info) { return std::string(info.param.name); });

// A grid that is not rectilinear against the reference, at a few views: no wrong pixel
// farther than a pixel from an edge.
struct IrregularCase {
    const char* name;
    double azimuth, tilt;
    std::array<double, 3> (*nodeAt)(double, double);
};

const IrregularCase irregularCases[] = {
    {"FixedView", 0, 0, warped},           {"Turned30Over20", 30, 20, warped},
    {"Turned150Over15", 150, 15, warped},  {"FromItsLevel", 300, -45, warped},
    {"FromAbove", 120, 45, warped},        {"WithHoles", 200, 25, warpedWithHoles},
};

void PrintTo(const IrregularCase& c, std::ostream* out) { *out << c.name; }

class IrregularDataGrid : public DataFileFilled, public ::testing::WithParamInterface<IrregularCase> {
protected:
    // Draws the case's grid from a file in its view; what the reference sees of it there.
    std::vector<RaySeen> PlotAndCast()
    {
        View(GetParam().azimuth, GetParam().tilt);
        PlotFile({grid});
        return RayCastReference(PlottedView()).Cast({RayGridOf(grid)});
    }

    const DataGrid grid = Sampled(25, 25, GetParam().nodeAt);
};

TEST_P(IrregularDataGrid, EveryPixelAwayFromAnEdgeShowsTheNearestSideOfTheSurface)
{
    const std::vector<RaySeen> reference = PlotAndCast();
    const std::vector<RaySeen> shown = Shown();
    EXPECT_EQ(WrongPixelsAwayFromEdges(reference, shown, pictureWidth, pictureHeight), 0);
    int expected = 0, agreeing = 0, under = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        if (reference[i].surface == 0) {
            ++expected;
            under += !reference[i].upper;
            agreeing += shown[i] == reference[i];
        }
    EXPECT_GT(expected, 5000);
    EXPECT_GT(agreeing, expected * 9 / 10);
    if (GetParam().tilt < 0) {
        EXPECT_GT(under, 500) << "seen from below, the under side shows";
    }
    // What is picked is a node of the file, with its own depth, x and height.
    std::set<std::array<float, 3>> nodes;
    for (std::size_t i = 0; i < grid.height.size(); ++i)
        nodes.insert({grid.depth[i], grid.x[i], grid.height[i]});
    int picked = 0, notANode = 0;
    for (int y = 0; y < pictureHeight; y += 5)
        for (int x = 0; x < pictureWidth; x += 5)
            if (const std::optional<TPick> pick = surflix.slx_pick(x, y)) {
                ++picked;
                notANode += !nodes.contains({pick->Values[0], pick->Values[1], pick->Values[2]});
            }
    EXPECT_GT(picked, 200);
    EXPECT_EQ(notANode, 0);
}

// The surface under a position of the control is where the ray through it meets the grid.
TEST_P(IrregularDataGrid, TheSurfaceUnderAPositionIsWhereTheRayMeetsIt)
{
    const std::vector<RaySeen> reference = PlotAndCast();
    const std::vector<bool> near = NearEdges(reference, pictureWidth, pictureHeight);
    int surfacePixels = 0, missing = 0, misplaced = 0, overCanvas = 0;
    double worst = 0;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * pictureWidth + x;
            if (near[i])
                continue;
            const std::optional<TPick> found = surflix.slx_surfaceat(x + 0.5, y + 0.5);
            if (reference[i].surface < 0) {
                overCanvas += found.has_value();
                continue;
            }
            ++surfacePixels;
            if (!found) {
                ++missing;
                continue;
            }
            const auto& [px, py, pz] = reference[i].point;
            const double off = std::max({std::fabs(found->Values[0] - pz), std::fabs(found->Values[1] - px),
                                         std::fabs(found->Values[2] - py)});
            worst = std::max(worst, off);
            misplaced += off > 0.005;
        }
    RecordProperty("worst_difference", std::to_string(worst));
    EXPECT_GT(surfacePixels, 5000);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(misplaced, 0) << "worst by " << worst;
    EXPECT_EQ(overCanvas, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, IrregularDataGrid, ::testing::ValuesIn(irregularCases),
                         [](const ::testing::TestParamInfo<IrregularCase>& info) { return std::string(info.param.name); });

// Two blocks of one file that cut through each other hide each other exactly, whichever
// comes first in the file, and each is seen.
TEST_F(DataFileFilled, TwoIntersectingBlocksComeOutAlikeInEitherOrder)
{
    const DataGrid surface = Sampled(21, 21, warped), plane = Sampled(13, 11, slope);
    const auto picture = [&](const std::vector<DataGrid>& grids) {
        View(250, 35);
        PlotFile(grids);
        return Picture();
    };
    // Unlit and coloured by height, each pixel shows the map's colour of the height seen
    // there, whichever block that is: to a bin, as the height is rounded to the pixel's centre.
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    const QImage unlit = picture({surface, plane});
    const RayView view = PlottedView();
    const std::vector<RaySeen> reference = RayCastReference(view).Cast({RayGridOf(surface), RayGridOf(plane)});
    const std::vector<bool> nearEdges = NearEdges(reference, pictureWidth, pictureHeight);
    const ColorMaps::ColorTable& map = ColorMaps::TableOf(SurflixAccess(surflix).Fslx_colormap);
    const double low = SurflixAccess(surflix).Fslx_drawymin, perBin = (SurflixAccess(surflix).Fslx_drawymax - low) / map.size();
    int wrong = 0, ofThePlane = 0, ofTheSurface = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const RaySeen& seen = reference[i];
        if (nearEdges[i] || seen.surface < 0)
            continue;
        (seen.surface == 1 ? ofThePlane : ofTheSurface) += 1;
        const int bin = static_cast<int>(std::floor((seen.height - low) / perBin));
        const TColor shown = FromRgb(unlit.pixel(static_cast<int>(i % pictureWidth), static_cast<int>(i / pictureWidth)));
        bool near = false;
        for (int b = std::max(bin - 1, 0); b <= std::min<int>(bin + 1, map.size() - 1); ++b)
            near = near || shown == map[b];
        wrong += !near;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(ofThePlane, 1000);
    EXPECT_GT(ofTheSurface, 1000);

    SurflixAccess(surflix).Fslx_lighting = SurfaceStyles::lgLit;
    const QImage inOrder = picture({surface, plane}), reversed = picture({plane, surface});
    // Only ties where the blocks cross may differ: a few pixels along that line.
    EXPECT_EQ(DifferingPixelsAwayFromEdges(inOrder, reversed, nearEdges), 0);
    EXPECT_LT(DifferingPixels(inOrder, reversed), 20);
}

// Points of a file are hidden by its filled grid, whichever block comes first: of two points
// over the middle of a flat grid, the one above it is seen, the one below it is not.
TEST_F(DataFileFilled, PointsOfAFileBehindItsFilledGridAreHidden)
{
    const DataGrid flat = Sampled(11, 11, [](double u, double v) { return std::array<double, 3>{u, v, 0}; });
    const std::string points = "0 0 1\n0 0 -1\n";
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    const ColorMaps::ColorTable& map = ColorMaps::TableOf(SurflixAccess(surflix).Fslx_colormap);
    std::map<TColor, int> binOf;
    for (int b = 0; b < static_cast<int>(map.size()); ++b)
        binOf.emplace(map[b], b);
    const auto pixelsOfBins = [&](int first, int end) {
        std::size_t count = 0;
        const QImage& image = surflix.Picture()->Bitmap()->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const auto bin = binOf.find(FromRgb(image.pixel(x, y)));
                count += bin != binOf.end() && bin->second >= first && bin->second < end;
            }
        return count;
    };
    for (const bool pointsFirst : {false, true}) {
        SCOPED_TRACE(pointsFirst ? "points first" : "grid first");
        for (const auto style : {SurfaceStyles::ssFilled, SurfaceStyles::ssFilledWire}) {
            SurflixAccess(surflix).Fslx_surfacestyle = style;
            View(0, 0);
            const std::string grid = FileOf({flat}).substr(std::string("# x depth height\n").size());
            const QString name = dir.filePath("mixed.dat");
            std::ofstream(name.toStdString(), std::ios::binary) << (pointsFirst ? points + "\n\n" + grid : grid + points);
            ASSERT_EQ(surflix.slx_drawfromdatafile(name), 0) << surflix.slx_errortext().toStdString();
            ASSERT_GT(pixelsOfBins(96, 160), 5000u) << "the grid, at the middle of the heights";
            EXPECT_GT(pixelsOfBins(200, 256), 0u) << "the point above";
            EXPECT_EQ(pixelsOfBins(0, 56), 0u) << "the point below";
        }
    }
}

// In a turned wire the surface of each block hides the lines of the others: a block below a
// wider one, seen from above, leaves no line in the picture, wherever it lies under it.
TEST_F(DataFileFilled, ATurnedWireBlockHidesTheLinesOfTheBlocksBelowIt)
{
    SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssWire;
    const auto level = [](double height, double scale, double shift) {
        return Sampled(9, 9, [=](double u, double v) { return std::array<double, 3>{scale * u + shift, scale * v, height}; });
    };
    const DataGrid roof = Sampled(17, 17, [](double u, double v) {
        return std::array<double, 3>{u, v, 0.2 * std::sin(u) * std::cos(v)};
    });
    for (const auto& [azimuth, tilt] : {std::pair{30.0, 30.0}, std::pair{200.0, 40.0}}) {
        SCOPED_TRACE(azimuth);
        const auto picture = [&](const std::vector<DataGrid>& grids) {
            View(azimuth, tilt);
            PlotFile(grids);
            return Picture();
        };
        // The same roof over a floor alone, then with a block under its left or right part.
        const QImage left = picture({roof, level(-0.5, 0.25, -0.8), level(-0.5, 0.2, 0)});
        const QImage right = picture({level(-0.5, 0.25, 0.8), roof, level(-0.5, 0.2, 0)});
        const QImage floorOnly = picture({roof, level(-0.5, 0.2, 0)});
        EXPECT_TRUE(left == floorOnly);
        EXPECT_TRUE(right == floorOnly);
        EXPECT_GT(PixelsNotOf(*surflix.Picture()->Bitmap(), clBlack).size(), 2000u);
    }
}

// A filled grid holds its nodes in memory, at most 2^21 of them: a data file with a larger
// grid is refused in the filled styles with a message; a turned wire hides its lines by the
// floating horizon instead, as a formula's does.
TEST_F(DataFileFilled, AGridTooLargeToFillIsRefusedFilledAndDrawnAsAWire)
{
    constexpr int columns = 2049, rows = 1025;
    std::string row;
    for (int c = 0; c < columns; ++c)
        row += c % 2 ? "1 " : "0 ";
    row += "\n";
    const QString name = dir.filePath("large.txt");
    {
        std::ofstream file(name.toStdString(), std::ios::binary);
        for (int r = 0; r < rows; ++r)
            file << row;
    }
    TDataFileOptions matrix;
    matrix.matrix = true;
    surflix.set_slx_nothrow(true);
    View(30, 20);
    EXPECT_EQ(surflix.slx_drawfromdatafile(name, matrix), TSurflix::plotFaulted);
    EXPECT_EQ(surflix.slx_errortext().toStdString(),
              "The property slx_surfacestyle must not ask a filled surface for more than 2097152 nodes: a grid of "
              "the data file has 2100225");
    SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssWire;
    View(30, 20);
    EXPECT_EQ(surflix.slx_drawfromdatafile(name, matrix), 0) << surflix.slx_errortext().toStdString();
}

// A filled data file recorded at twice its resolution, as for a vector file or a screen of
// device pixel ratio 2, keeps its blocks' fill as one image and its labels as text.
TEST_F(DataFileFilled, VectorFilesEmbedTheFillOfEveryBlockAsOneImage)
{
    SurflixAccess(surflix).Fslx_drawnumbers = SurflixAccess(surflix).Fslx_drawaxises = true;
    surflix.Canvas()->StartRecording(2);
    View(30, 20);
    PlotFile({Sampled(21, 21, warped), Sampled(13, 11, slope)});
    ASSERT_TRUE(surflix.slx_savetofile(dir.filePath("filled.svg"))) << surflix.slx_errortext().toStdString();
    QFile svg(dir.filePath("filled.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_EQ(text.count("<image"), 1);
    EXPECT_GT(text.count("<text"), 3);
}
} // namespace
