// Data files plotted in their own units: everything they hold drawn inside the picture at every
// view, colours over the data's heights, notes for skipped rows, refusals as failures.
#include "SurflixFixture.h"

#include "ColorMaps.h"
#include "SurflixAccess.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace {
struct View {
    float azimuth, tilt;
};

const View views[] = {{0, 0}, {30, 10}, {90, 0}, {135, -30}, {200, 45}, {300, 20}};

class DataFilePlot : public SurflixFixture {
protected:
    void SetUp() override { Prepare(420, 300); }

    std::string Write(const std::string& content, const char* name = "data.dat")
    {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Everything drawn, labels included, lies inside the plot area: no label or marker is cut
    // off by the picture's edge or runs into the margin.
    void ExpectAllInsidePlotArea()
    {
        for (const auto& [x, y] : DrawnPixels())
            if (x < surflix.Fleft || y < surflix.Ftop || x > surflix.Fright || y > surflix.Fbottom) {
                ADD_FAILURE() << "drawn outside the plot area: " << x << ", " << y;
                return;
            }
    }

    QTemporaryDir dir;
};

// The file the plotting programs' users write: comments, then scans parted by blank lines.
std::string ScansFile(int scans, int length)
{
    std::string content = "# a surface in scans\n# x depth height\n";
    for (int i = 0; i < scans; ++i) {
        for (int j = 0; j < length; ++j) {
            const double x = 100 + 2.0 * i, depth = -40 + 0.5 * j;
            content += std::to_string(x) + " " + std::to_string(depth) + " "
                       + std::to_string(50 + 20 * std::sin(i / 3.0) * std::cos(j / 4.0)) + "\n";
        }
        content += "\n";
    }
    return content;
}

// Points of a hemisphere, scattered, after comment lines.
std::string HemisphereFile(int points)
{
    std::string content;
    for (int c = 0; c < 17; ++c)
        content += "# comment " + std::to_string(c) + "\n";
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int k = 0; k < points;) {
        const double x = unit(random), y = unit(random);
        if (x * x + y * y >= 1)
            continue;
        content += std::to_string(30 + 8 * x) + "\t" + std::to_string(-7 + 8 * y) + "\t"
                   + std::to_string(8 * std::sqrt(1 - x * x - y * y)) + "\n";
        ++k;
    }
    return content;
}

TEST_F(DataFilePlot, ScansDrawTheirMeshInsideThePictureAtEveryView)
{
    const std::string path = Write(ScansFile(16, 16));
    // Seen through, every node of both passes is drawn and recorded where it is inside.
    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    for (const View view : views) {
        SCOPED_TRACE(testing::Message() << "azimuth " << view.azimuth << " tilt " << view.tilt);
        SurflixAccess(surflix).Fslx_azimuth = view.azimuth;
        SurflixAccess(surflix).Fslx_tilt = view.tilt;
        surflix.slx_cleargraph();
        ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0) << surflix.slx_errortext().toStdString();
        EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 2u * 16 * 16);
        EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawxmin, 100);
        EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawxmax, 130);
        EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawzmin, -40);
        EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawzmax, -32.5);
        ExpectAllInsidePlotArea();
    }
}

TEST_F(DataFilePlot, ScansDrawAMeshNotMarkers)
{
    const std::string path = Write(ScansFile(6, 5));
    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0);
    // Each node is met by a line of each pass, not drawn as a point; lines join the nodes.
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 2u * 6 * 5);
    const PixelSet drawn = PixelsOf(SurflixAccess(surflix).Fslx_cl_topcolor);
    ASSERT_FALSE(drawn.empty());
    const std::optional<TPick> pick = surflix.slx_pick(drawn.begin()->first, drawn.begin()->second);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Kind, pkSample);
    // Lines of 5 and of 6 nodes a pass: far more pixels than the 30 nodes' markers.
    EXPECT_GT(drawn.size(), 30u * 25);
}

TEST_F(DataFilePlot, ScatteredPointsAllLieInsideThePictureAtEveryView)
{
    constexpr int points = 2840;
    const std::string path = Write(HemisphereFile(points));
    for (const View view : views) {
        SCOPED_TRACE(testing::Message() << "azimuth " << view.azimuth << " tilt " << view.tilt);
        SurflixAccess(surflix).Fslx_azimuth = view.azimuth;
        SurflixAccess(surflix).Fslx_tilt = view.tilt;
        surflix.slx_cleargraph();
        ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0) << surflix.slx_errortext().toStdString();
        // A point outside the picture leaves no record.
        EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), std::size_t(points));
        ExpectAllInsidePlotArea();
    }
    const std::optional<TPick> pick = surflix.slx_pick(surflix.Width() / 2, surflix.Height() / 2);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Kind, pkPoint);
}

TEST_F(DataFilePlot, TheRedrawAndATurnFitTheDataAgain)
{
    const std::string path = Write(HemisphereFile(500));
    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0);
    const QImage first = surflix.Picture()->Bitmap()->Image();
    std::remove(path.c_str()); // redrawn from what was read
    surflix.slx_redrawlast();
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), first);
    SurflixAccess(surflix).Fslx_azimuth = 60;
    surflix.slx_redrawlast();
    EXPECT_NE(surflix.Picture()->Bitmap()->Image(), first);
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 500u);
    ExpectAllInsidePlotArea();
}

// An elevation grid in metres, coloured by height, spans the colour map from end to end.
TEST_F(DataFilePlot, AMatrixInMetresColoredByHeightUsesTheWholeMap)
{
    std::string content;
    for (int r = 0; r < 61; ++r) {
        for (int c = 0; c < 87; ++c)
            content += std::to_string(94 + 101 * std::exp(-((c - 43) * (c - 43) + (r - 30) * (r - 30)) / 300.0)) + " ";
        content += "\n";
    }
    const std::string path = Write(content);
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    TDataFileOptions options;
    options.matrix = true;
    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str(), options), 0) << surflix.slx_errortext().toStdString();
    const float low = SurflixAccess(surflix).Fslx_drawymin, high = SurflixAccess(surflix).Fslx_drawymax;
    EXPECT_NEAR(low, 94, 0.05);
    EXPECT_NEAR(high, 195, 1e-3);
    // The colours of the lowest and the highest tenth of the map both show.
    const HeightColors colors(SurflixAccess(surflix).Fslx_colormap, low, high);
    std::set<TColor> lowColors, highColors;
    for (int i = 0; i < 10; ++i) {
        lowColors.insert(colors.top(low + (high - low) * i / 100));
        highColors.insert(colors.top(high - (high - low) * i / 100));
    }
    bool lowShown = false, highShown = false;
    const TBitmap& bitmap = *surflix.Picture()->Bitmap();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < surflix.Fright; ++x) { // the plot, not the colour bar
            lowShown = lowShown || lowColors.count(bitmap.Pixel(x, y));
            highShown = highShown || highColors.count(bitmap.Pixel(x, y));
        }
    EXPECT_TRUE(lowShown);
    EXPECT_TRUE(highShown);
    // The colour bar beside the plot labels the data's heights.
    EXPECT_GT(surflix.Width() - SurflixAccess(surflix).Fslx_graphmargin - surflix.Fright, 0);
    EXPECT_EQ(PixelsOf(colors.top(high)).empty(), false);
}

TEST_F(DataFilePlot, SkippedRowsAreNotedOnceAndTheRestDrawn)
{
    std::string clean, dirty;
    for (int i = 0; i < 100; ++i) {
        const std::string row = std::to_string(i % 10) + " " + std::to_string(i / 10) + " " + std::to_string(i % 7) + "\n";
        if (i == 20 || i == 50 || i == 80)
            dirty += "3 4 five\n";
        clean += row;
        dirty += row;
    }
    ASSERT_EQ(surflix.slx_drawfromdatafile(Write(clean, "clean.dat").c_str()), 0);
    const QImage expected = surflix.Picture()->Bitmap()->Image();
    surflix.slx_cleargraph();
    QSignalSpy notes(&surflix, &TSurflix::plotNoted), plotted(&surflix, &TSurflix::plotted);
    const std::string path = Write(dirty, "dirty.dat");
    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.at(0).at(0).toString().toStdString(),
              "The data file " + path + ": skipped 3 rows that cannot be read; the first, line 21: 'five' is not a number (column 3)");
    EXPECT_EQ(plotted.count(), 1);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), expected);
}

TEST_F(DataFilePlot, FilesWithNothingToDrawFail)
{
    const struct {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"comments.dat", "# only\n# comments\n", "holds no rows of numbers that can be drawn"},
        {"binary.dat", std::string("\x7f" "ELF\0\0\x01", 7), "holds a NUL byte: it is a binary file, not text"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.content, c.name);
        QSignalSpy failed(&surflix, &TSurflix::plotFailed), plotted(&surflix, &TSurflix::plotted);
        EXPECT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 1);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), "The data file " + path + " " + c.message);
        EXPECT_EQ(plotted.count(), 0);
        EXPECT_TRUE(DrawnPixels().empty());
    }
    EXPECT_EQ(surflix.slx_drawfromdatafile(dir.filePath("absent").toStdString().c_str()), 1);
    EXPECT_EQ(surflix.slx_errortext(), "The data file " + dir.filePath("absent") + " cannot be opened");
}

// A new picture: the file replaces what was drawn once it has been read, while a file that cannot
// be read leaves the picture, its redraw and its kind of plot as they were.
TEST_F(DataFilePlot, ANewPictureReplacesThePlotOnlyOnceTheFileIsRead)
{
    const std::string path = Write(ScansFile(8, 8));
    TSurflix other;
    PrepareControl(other, surflix.Width(), surflix.Height());
    ASSERT_EQ(other.slx_drawfromdatafile(path.c_str()), 0);
    const QImage alone = other.Picture()->Bitmap()->Image();

    TDataFileOptions fresh;
    fresh.newpicture = true;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const QImage formula = surflix.Picture()->Bitmap()->Image();
    ASSERT_GT(DrawnPixels().size(), 1000u);
    EXPECT_EQ(surflix.slx_drawfromdatafile(Write("# nothing\n", "empty.dat").c_str(), fresh), 1);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), formula);
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnFormula);

    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str(), fresh), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), alone);
    surflix.slx_redrawlast();
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), alone);
}

// Separate blocks share one picture and one fit.
TEST_F(DataFilePlot, BlocksShareOnePicture)
{
    const std::string path = Write("0 0 0\n1 1 1\n\n\n10 20 30\n");
    ASSERT_EQ(surflix.slx_drawfromdatafile(path.c_str()), 0);
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 3u);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawxmax, 10);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawzmax, 20);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fslx_drawymax, 30);
}
} // namespace
