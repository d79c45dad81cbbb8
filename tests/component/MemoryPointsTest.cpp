// Clouds of points from memory: the same picture, sizing, errors and picking as the same
// numbers in a point data file; bad data refused before drawing.
#include "ScreenPixel.h"
#include "SurflixFixture.h"

#include "MathErrors.h"
#include "SurflixAccess.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Ten points, three numbers each: depth, x, height.
const std::vector<float> cloud = {0,  0,  0,    4,  1,   2,   -1.5f, 2.25f, 0.5f, 2,  -3, 1,  3.5f, 3,  -2,
                                  -2, 1,  1.75f, 1,  -1,  -1,  0.25f, 2.5f,  3,    -3, 0,  -1, 1.5f, -2, 2.5f};
} // namespace

class MemoryPoints : public SurflixFixture {
protected:
    std::string FileOf(const std::vector<float>& numbers)
    {
        std::ostringstream text;
        text.precision(9);
        for (float n : numbers)
            text << n << '\n';
        const std::string path = dir.filePath("points.txt").toStdString();
        std::ofstream(path) << text.str();
        return path;
    }

    void PrepareBoth(TSurflix& other)
    {
        Prepare(300, 220);
        PrepareControl(other, 300, 220);
    }

    void DrawPreviousPlot()
    {
        Prepare(200, 150);
        ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(cloud)), 0);
        previous = surflix.Picture()->Bitmap()->Image();
    }

    QTemporaryDir dir;
    QImage previous;
};

TEST_F(MemoryPoints, SamePointsFromMemoryAndFromAFileDrawTheSamePicture)
{
    for (const bool autosize : {true, false}) {
        SCOPED_TRACE(autosize);
        TSurflix fromFile;
        PrepareBoth(fromFile);
        SurflixAccess(surflix).Fslx_pointfun_autosize = SurflixAccess(fromFile).Fslx_pointfun_autosize = autosize;
        ASSERT_EQ(fromFile.slx_drawfrompoints(FileOf(cloud).c_str()), 0);
        ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(cloud)), 0);
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), fromFile.Picture()->Bitmap()->Image());
        for (const char* range : {"slx_drawxmin", "slx_drawxmax", "slx_drawymin", "slx_drawymax", "slx_drawzmin",
                                  "slx_drawzmax", "slx_realxmin", "slx_realxmax"})
            EXPECT_EQ(surflix.property(range), fromFile.property(range)) << range;
        EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnPoints);
        EXPECT_EQ(SurflixAccess(surflix).Flastsource, "");
        EXPECT_FALSE(PixelsOf(clRed).empty());
    }
}

TEST_F(MemoryPoints, EachPointCanBePickedWithItsNumbers)
{
    Prepare(300, 220);
    SurflixAccess(surflix).Fslx_pointtype = 0;
    ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(cloud).first(6)), 0);
    const QPoint at = ScreenPixelOf(surflix, 1, 2, 4);
    const std::optional<TPick> pick = surflix.slx_pick(at.x(), at.y());
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->Kind, pkPoint);
    EXPECT_EQ(pick->Values[0], 4);
    EXPECT_EQ(pick->Values[1], 1);
    EXPECT_EQ(pick->Values[2], 2);
}

// A single point at depth 0 empties both ranges, from memory as from a file.
TEST_F(MemoryPoints, EmptiedRangesFailAsTheFileDoes)
{
    TSurflix fromFile;
    PrepareBoth(fromFile);
    std::string fileError, memoryError;
    try {
        fromFile.slx_drawfrompoints(FileOf({0, 1, 2}).c_str());
    } catch (const EMathError& e) {
        fileError = e.what();
    }
    QSignalSpy failed(&surflix, &TSurflix::plotFailed);
    try {
        surflix.slx_drawfrompoints(std::vector<float>{0, 1, 2});
    } catch (const EMathError& e) {
        memoryError = e.what();
    }
    EXPECT_FALSE(fileError.empty());
    EXPECT_EQ(memoryError, fileError);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), fileError);
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnNothing);
}

// No triple: like a file without one, the axes and labels but no point, the ranges kept.
TEST_F(MemoryPoints, EmptyDataDrawNoPointAndKeepTheRanges)
{
    TSurflix fromFile;
    PrepareBoth(fromFile);
    ASSERT_EQ(fromFile.slx_drawfrompoints(FileOf({}).c_str()), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>()), 0);
    EXPECT_EQ(plotted.count(), 1);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), fromFile.Picture()->Bitmap()->Image());
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, -3.14f);
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnPoints);
}

TEST_F(MemoryPoints, BadDataAreRefusedBeforeDrawing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::vector<float> numbers;
        const char* message;
    } cases[] = {
        {"one number", {1}, "The point data hold 1 numbers, which is not a whole number of triples"},
        {"two numbers", {1, 2}, "The point data hold 2 numbers, which is not a whole number of triples"},
        {"a triple and one", {1, 2, 3, 4}, "The point data hold 4 numbers, which is not a whole number of triples"},
        {"NaN", {1, 2, 3, 4, nan, 6}, "The point data hold a number that is not finite: number 5 of 6"},
        {"infinity", {inf, 2, 3}, "The point data hold a number that is not finite: number 1 of 3"},
        {"negative infinity", {1, 2, -inf}, "The point data hold a number that is not finite: number 3 of 3"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        DrawPreviousPlot();
        const float xmin = SurflixAccess(surflix).Fslx_drawxmin;
        QSignalSpy failed(&surflix, &TSurflix::plotFailed);
        QSignalSpy plotted(&surflix, &TSurflix::plotted);
        EXPECT_EQ(surflix.slx_drawfrompoints(bad.numbers), 1);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromUtf8(bad.message));
        EXPECT_EQ(plotted.count(), 0);
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous);
        EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, xmin);
        EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnPoints);
        surflix.slx_redrawlast();
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), previous) << "the record is the previous cloud";
    }
}

TEST_F(MemoryPoints, RedrawRepeatsThePointsWithTheRangesOfTheFirstPlot)
{
    Prepare(200, 150);
    {
        std::vector<float> numbers = cloud;
        ASSERT_EQ(surflix.slx_drawfrompoints(numbers), 0);
        numbers.assign(numbers.size(), 0.0f); // the caller's data change after the plot
    }
    SurflixAccess(surflix).Fslx_drawxmax = 9; // a redraw must not size the ranges again
    surflix.resize(300, 220);
    surflix.slx_redrawlast();
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmax, 9.0f);
    EXPECT_TRUE(SurflixAccess(surflix).Fslx_pointfun_autosize);

    TSurflix fresh;
    PrepareControl(fresh, 300, 220);
    ASSERT_EQ(fresh.slx_drawfrompoints(cloud), 0);
    SurflixAccess(fresh).Fslx_drawxmax = 9;
    SurflixAccess(fresh).Fslx_pointfun_autosize = false;
    fresh.slx_cleargraph();
    ASSERT_EQ(fresh.slx_drawfrompoints(cloud), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), fresh.Picture()->Bitmap()->Image());
}
