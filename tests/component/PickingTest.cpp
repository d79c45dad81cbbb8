// Picking: the control remembers the samples and points it drew, and a pixel finds the
// nearest of them again.
#include "ScreenPixel.h"
#include "SurflixFixture.h"

#include "MathErrors.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QTemporaryDir>
#include <array>
#include <fstream>
#include <random>

class Picking : public SurflixFixture {
protected:
    std::string Write(const std::string& content)
    {
        const std::string path = dir.filePath("points.txt").toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The picture: 105 x 105, ranges as they stand, one pixel per point.
    void PlotPoints(const std::string& content)
    {
        Prepare(105, 105);
        SurflixAccess(surflix).Fslx_pointfun_autosize = false;
        SurflixAccess(surflix).Fslx_pointtype = 0;
        ASSERT_EQ(surflix.slx_drawfrompoints(Write(content).c_str()), 0);
    }

    Pixel PixelOf(float x, float y, float z)
    {
        const QPoint at = ScreenPixelOf(surflix, x, y, z);
        return {at.x(), at.y()};
    }

    // Every pick found on a grid over the picture.
    std::vector<TPick> PicksOverThePicture(int spacing)
    {
        std::vector<TPick> picks;
        for (int Y = 0; Y < surflix.Height(); Y += spacing)
            for (int X = 0; X < surflix.Width(); X += spacing)
                if (const std::optional<TPick> pick = surflix.slx_pick(X, Y)) {
                    EXPECT_LE((pick->X - X) * (pick->X - X) + (pick->Y - Y) * (pick->Y - Y), 25) << X << "," << Y;
                    picks.push_back(*pick);
                }
        return picks;
    }

    QTemporaryDir dir;
};

TEST_F(Picking, EachPointOfTheFileIsFoundAtItsPixel)
{
    PlotPoints("0 0 0\n3.14 -1.7 0.3\n-3.14 -3.14 0\n");
    const struct {
        Pixel pixel;
        std::array<float, 3> triple;
    } cases[] = {{{52, 52}, {0, 0, 0}}, {{26, 65}, {3.14f, -1.7f, 0.3f}}, {{39, 36}, {-3.14f, -3.14f, 0}}};
    for (const auto& c : cases) {
        const std::optional<TPick> pick = surflix.slx_pick(c.pixel.first, c.pixel.second);
        ASSERT_TRUE(pick) << c.pixel.first << "," << c.pixel.second;
        EXPECT_EQ(pick->Kind, pkPoint);
        EXPECT_EQ((Pixel{pick->X, pick->Y}), c.pixel);
        EXPECT_EQ((std::array<float, 3>{pick->Values[0], pick->Values[1], pick->Values[2]}), c.triple);
    }
    EXPECT_FALSE(surflix.slx_pick(90, 10)) << "no point near the top right";
}

TEST_F(Picking, APixelKeepsThePointDrawnOnItLast)
{
    PlotPoints("0 0 0\n0 0.01 0\n"); // 0.01 is a tenth of a pixel: both on (52, 52)
    const std::optional<TPick> pick = surflix.slx_pick(52, 52);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Values[1], 0.01f);
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 1u);
}

TEST_F(Picking, AHugePointFileKeepsAtMostOneEntryPerPixel)
{
    std::string content;
    std::mt19937 random(18);
    std::uniform_real_distribution<float> range(-3.14f, 3.14f);
    for (int i = 0; i < 70000; ++i) // more than the record holds before it drops duplicates
        content += std::to_string(range(random)) + ' ' + std::to_string(range(random)) + ' '
                   + std::to_string(range(random)) + '\n';
    PlotPoints(content);
    // Before any query, which would drop the duplicates itself: two entries a pixel at most.
    EXPECT_LE(SurflixAccess(surflix).Fpicks.Size(), 2u * 105u * 105u);
    EXPECT_TRUE(surflix.slx_pick(52, 52));
    EXPECT_GT(SurflixAccess(surflix).Fpicks.Size(), 1000u);
    EXPECT_LE(SurflixAccess(surflix).Fpicks.Size(), 105u * 105u);
}

TEST_F(Picking, APlotThatKeepsNoPicksRecordsNothingAndClearingKeepsTheChoice)
{
    surflix.slx_keeppicks(false);
    PlotPoints("0 0 0\n"); // on a cleared picture
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 0u);
    EXPECT_FALSE(surflix.slx_pick(52, 52));
    surflix.slx_keeppicks(true);
    PlotPoints("0 0 0\n");
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 1u);
    EXPECT_TRUE(surflix.slx_pick(52, 52));
}

TEST_F(Picking, ClearingForgetsAndARedrawRemembersAgain)
{
    PlotPoints("0 0 0\n");
    surflix.slx_cleargraph();
    EXPECT_FALSE(surflix.slx_pick(52, 52));
    EXPECT_EQ(SurflixAccess(surflix).Fpicks.Size(), 0u);
    surflix.Flastdrawn = TSurflix::drawnPointFile;
    surflix.slx_redrawlast();
    EXPECT_TRUE(surflix.slx_pick(52, 52));
}

// Each sample found carries the formula's x and y, the value evaluate gives for them,
// and the pixel the projection puts the sample on.
TEST_F(Picking, FormulaSamplesAgreeWithEvaluateAndTheProjection)
{
    Prepare(559, 340);
    const char* formula = "sin(x)*sin(y)";
    ASSERT_EQ(surflix.slx_drawfromfunction(formula), 0);
    const std::vector<TPick> picks = PicksOverThePicture(3);
    EXPECT_GT(picks.size(), 1000u);
    for (const TPick& pick : picks) {
        ASSERT_EQ(pick.Kind, pkSample);
        const double variables[] = {pick.Values[0], pick.Values[1]};
        int code = 0, position = 0;
        const long double value = evaluate(formula, code, position, 2, variables, SurflixAccess(surflix).Fvarnames, 0);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(ToSingle(value), pick.Values[2]) << pick.Values[0] << ", " << pick.Values[1];
        EXPECT_EQ(PixelOf(pick.Values[1], pick.Values[2], pick.Values[0]), (Pixel{pick.X, pick.Y}));
    }
    EXPECT_FALSE(surflix.slx_pick(0, 0)) << "nothing is drawn in the corner";
}

TEST_F(Picking, HiddenSamplesAreLeftOutUnlessTheSurfaceIsTransparent)
{
    Prepare(559, 340);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    surflix.slx_pick(0, 0); // one entry per pixel from here
    const std::size_t visible = SurflixAccess(surflix).Fpicks.Size();
    surflix.slx_cleargraph();
    SurflixAccess(surflix).Fslx_fun_transparentgraph = true;
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    surflix.slx_pick(0, 0);
    EXPECT_GT(SurflixAccess(surflix).Fpicks.Size(), visible + visible / 10);
}

TEST_F(Picking, SamplesWhoseEvaluationFailedAreLeftOut)
{
    Prepare(559, 340);
    ASSERT_EQ(surflix.slx_drawfromfunction("ln(x)"), 0); // fails for x <= 0: half of the depth range
    const std::vector<TPick> picks = PicksOverThePicture(2);
    EXPECT_GT(picks.size(), 100u);
    for (const TPick& pick : picks)
        EXPECT_GT(pick.Values[0], 0) << "x = " << pick.Values[0] << " cannot be drawn";
}
