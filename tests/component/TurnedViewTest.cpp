// The turned view of slx_azimuth and slx_tilt: the projection, and the frame, axes, point
// clouds (from files and from memory) and picks following it.
#include "ScreenPixel.h"
#include "SurflixFixture.h"

#include "CanvasRecord.h"
#include "PropertyRefused.h"
#include "SurflixAccess.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {
class TurnedView : public SurflixFixture {
protected:
    void SetUp() override { Prepare(400, 300); }

    QPoint PixelOf(float x, float y, float z) { return ScreenPixelOf(surflix, x, y, z); }

    void Turn(float azimuth, float tilt)
    {
        SurflixAccess(surflix).Fslx_azimuth = azimuth;
        SurflixAccess(surflix).Fslx_tilt = tilt;
    }
};

struct Angles {
    float azimuth, tilt;
};

class EveryTurn : public TurnedView, public ::testing::WithParamInterface<Angles> {};

TEST_P(EveryTurn, TheVerticalThroughTheGroundsCentreStaysPut)
{
    SurflixAccess(surflix).Fslx_drawxmin = -1;
    SurflixAccess(surflix).Fslx_drawzmax = 5; // centre (1.07, 0.93)
    Turn(0, GetParam().tilt);
    const QPoint top = PixelOf(1.07f, 2, 0.93f), bottom = PixelOf(1.07f, -2, 0.93f);
    Turn(GetParam().azimuth, GetParam().tilt);
    EXPECT_LE((PixelOf(1.07f, 2, 0.93f) - top).manhattanLength(), 1);
    EXPECT_LE((PixelOf(1.07f, -2, 0.93f) - bottom).manhattanLength(), 1);
}

TEST_P(EveryTurn, AQuarterTurnMovesThePointOnTheRightToTheFront)
{
    // About the centre 0, 0: a turn of 90 more takes (x, z) to where (-z, x) was.
    Turn(GetParam().azimuth, GetParam().tilt);
    const QPoint before = PixelOf(-0.5f, 1, 2);
    Turn(GetParam().azimuth + 90, GetParam().tilt);
    EXPECT_LE((PixelOf(2, 1, 0.5f) - before).manhattanLength(), 1);
}

INSTANTIATE_TEST_SUITE_P(Angles, EveryTurn,
                         ::testing::Values(Angles{0, 10}, Angles{30, 0}, Angles{90, -20}, Angles{200, 45},
                                           Angles{-75, -45}, Angles{330, 30}));

TEST_F(TurnedView, TheTiltSetsTheAngleAndLengthOfTheDepthAxis)
{
    // Seen from above the depth axis runs straight down at full length; edge-on it vanishes.
    Turn(0, 45);
    EXPECT_LE(std::abs(PixelOf(0, 0, 2).x() - PixelOf(0, 0, 0).x()), 1);
    EXPECT_NEAR(PixelOf(0, 0, 2).y() - PixelOf(0, 0, 0).y(), 2 * 34.5, 1);
    Turn(0, -45);
    EXPECT_EQ(PixelOf(0, 0, 2), PixelOf(0, 0, 0));
}

TEST_F(TurnedView, BackAtZeroTheFixedPictureComesBackPixelForPixel)
{
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const QImage fixed = surflix.Picture()->Bitmap()->Image().copy();
    Turn(123, -17);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    ASSERT_NE(surflix.Picture()->Bitmap()->Image(), fixed);
    Turn(0, 0);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), fixed);
}

TEST_F(TurnedView, TheFrameAndAxesFollowTheTurn)
{
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    Turn(90, 10);
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    const PixelSet axes = PixelsOf(SurflixAccess(surflix).Fslx_cl_axisescolor);
    const float x[] = {SurflixAccess(surflix).Fslx_drawxmin, SurflixAccess(surflix).Fslx_drawxmax};
    const float z[] = {SurflixAccess(surflix).Fslx_drawzmin, SurflixAccess(surflix).Fslx_drawzmax};
    for (float cornerx : x)
        for (float cornerz : z) {
            const QPoint corner = PixelOf(cornerx, 0, cornerz);
            EXPECT_TRUE(NearAny(axes, corner)) << cornerx << "," << cornerz;
        }
    // The x axis ends where the turned world puts it: the depth axis's place in the fixed view.
    EXPECT_TRUE(NearAny(axes, PixelOf(SurflixAccess(surflix).Fslx_realxmax, 0, 0)));
    EXPECT_TRUE(NearAny(axes, PixelOf(0, SurflixAccess(surflix).Fslx_drawymax, 0)));
}

// Half a turn about the ground's centre swaps the ends of x and of z: each range-end label of
// the turned picture stands where its opposite end's stood in the untouched one.
TEST_F(TurnedView, LabelsFollowTheTurn)
{
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    // The text and top-left corner of every label drawn.
    const auto labels = [&] {
        surflix.Canvas()->StartRecording();
        surflix.slx_cleargraph();
        EXPECT_EQ(surflix.slx_drawfromfunction("x"), 0);
        std::multiset<std::tuple<std::string, int, int>> drawn;
        const CanvasRecord* record = surflix.Canvas()->Record();
        for (const CanvasRecord::Shape& shape : record->Shapes())
            if (shape.kind == CanvasRecord::Shape::Text)
                drawn.insert({record->Texts()[shape.text].toStdString(), qRound(shape.x1), qRound(shape.y1)});
        return drawn;
    };
    const auto fixed = labels();
    Turn(180, 0);
    const auto turned = labels();
    ASSERT_EQ(turned.size(), fixed.size());
    ASSERT_GE(fixed.size(), 7u) << "two ends of each axis and the origin";
    for (const auto& [text, x, y] : turned) {
        // The flat axes' ends are opposite numbers; the height's and the origin's stay.
        const bool flat = text != "4" && text != "-4" && text != "0";
        const std::string opposite = !flat ? text : text[0] == '-' ? text.substr(1) : "-" + text;
        bool found = false;
        for (const auto& [otherText, otherX, otherY] : fixed)
            found |= otherText == opposite && std::abs(otherX - x) <= 1 && std::abs(otherY - y) <= 1;
        EXPECT_TRUE(found) << text << " at " << x << "," << y;
    }
}

// The axes' titles stand at their ends, untouched and turned: the x title above and left of the
// x axis's end, the height title left of the upright axis's top, the depth title left of the
// depth axis's near end, centred on it.
TEST_F(TurnedView, TitlesFollowTheTurn)
{
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    const struct {
        QString TSurflix::* title;
        std::function<QPoint()> end;
        QPoint (*corner)(QPoint end, QSize size);
    } cases[] = {
        {SurflixAccess::Member::Fslx_xtitle, [this] { return PixelOf(SurflixAccess(surflix).Fslx_realxmax, 0, 0); },
         [](QPoint end, QSize size) { return end - QPoint(size.width(), size.height() + 3); }},
        {SurflixAccess::Member::Fslx_ytitle, [this] { return PixelOf(0, SurflixAccess(surflix).Fslx_drawymax, 0); },
         [](QPoint end, QSize size) { return end - QPoint(size.width() + 3, 0); }},
        {SurflixAccess::Member::Fslx_ztitle, [this] { return PixelOf(0, 0, SurflixAccess(surflix).Fslx_drawzmax); },
         [](QPoint end, QSize size) { return end - QPoint(size.width() + 3, size.height() / 2); }},
    };
    for (const Angles angles : {Angles{90, 10}, Angles{0, 0}, Angles{200, -20}})
        for (const auto& c : cases) {
            Turn(angles.azimuth, angles.tilt);
            SurflixAccess fields(surflix);
            fields.Fslx_xtitle = fields.Fslx_ytitle = fields.Fslx_ztitle = QString();
            surflix.*c.title = QStringLiteral("Wy");
            surflix.slx_cleargraph();
            ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
            const QPoint end = c.end();
            const QRect box(c.corner(end, surflix.Canvas()->TextExtent("Wy")), surflix.Canvas()->TextExtent("Wy"));
            ASSERT_TRUE(QRect(0, 0, 400, 300).contains(box)) << "unclamped";
            const PixelSet text = PixelsOf(SurflixAccess(surflix).Fslx_cl_grtextcolor);
            ASSERT_FALSE(text.empty());
            for (const auto& [x, y] : text)
                EXPECT_TRUE(box.contains(x, y)) << x << "," << y << " outside the title's box at " << end.x() << ","
                                                << end.y() << " turned " << angles.azimuth << "/" << angles.tilt;
        }
}

// Points are given as a file's triples are: depth, x, height.
struct TurnedPointsCase {
    const char* name;
    float azimuth, tilt;
    bool fromMemory; // or one by one through slx_drawpoint, which takes the depth negated
    std::vector<float> triples;
};

class TurnedPoints : public TurnedView, public ::testing::WithParamInterface<TurnedPointsCase> {};

TEST_P(TurnedPoints, FollowTheTurnAndArePickedThere)
{
    const TurnedPointsCase& c = GetParam();
    SurflixAccess(surflix).Fslx_drawaxises = SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    Turn(c.azimuth, c.tilt);
    if (c.fromMemory)
        ASSERT_EQ(surflix.slx_drawfrompoints(std::span<const float>(c.triples)), 0);
    else
        for (std::size_t i = 0; i < c.triples.size(); i += 3)
            surflix.slx_drawpoint(c.triples[i + 1], c.triples[i + 2], -c.triples[i]);
    const PixelSet drawn = PixelsOf(SurflixAccess(surflix).Fslx_cl_topcolor);
    ASSERT_FALSE(drawn.empty());
    for (std::size_t i = 0; i < c.triples.size(); i += 3) {
        const QPoint expected = PixelOf(c.triples[i + 1], c.triples[i + 2], c.triples[i]);
        EXPECT_TRUE(NearAny(drawn, expected)) << expected.x() << "," << expected.y();
        const std::optional<TPick> pick = surflix.slx_pick(expected.x(), expected.y());
        ASSERT_TRUE(pick.has_value()) << i;
        EXPECT_EQ(pick->Kind, pkPoint);
        EXPECT_EQ(pick->Values[0], c.triples[i]);
        EXPECT_EQ(pick->Values[1], c.triples[i + 1]);
        EXPECT_EQ(pick->Values[2], c.triples[i + 2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, TurnedPoints,
                         ::testing::Values(TurnedPointsCase{"OneByOne", 60, 20, false, {3, 2, 1}},
                                           TurnedPointsCase{"FromMemory", 140, -15, true, {3, 2, 1, -2, -1.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnedView, EveryPickLiesWhereTheTurnedViewDrawsItsSample)
{
    Turn(215, 25);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    int checked = 0;
    for (int row = 20; row < 280; row += 20)
        for (int column = 20; column < 380; column += 20)
            if (const std::optional<TPick> pick = surflix.slx_pick(column, row)) {
                // The formula's x is the depth z, its y the ground's x.
                const QPoint at = PixelOf(pick->Values[1], pick->Values[2], pick->Values[0]);
                EXPECT_LE((at - QPoint(pick->X, pick->Y)).manhattanLength(), 1) << column << "," << row;
                ++checked;
            }
    EXPECT_GT(checked, 50);
}

struct BadAngle {
    const char* name;
    float azimuth, tilt;
    const char* property;
};

// What the refused plot would have drawn.
enum class Source { Formula, Grid };

class BadAngles : public TurnedView, public ::testing::WithParamInterface<std::tuple<BadAngle, Source>> {};

TEST_P(BadAngles, RefuseThePlotBeforeItDraws)
{
    const auto [angle, source] = GetParam();
    // Redrawing by itself, the control starts each plot on a fresh picture: a refusal must come
    // before that, and leave the plot already drawn.
    surflix.set_slx_autoredraw(true);
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    Turn(angle.azimuth, angle.tilt);
    const QImage before = surflix.Picture()->Bitmap()->Image().copy();
    try {
        if (source == Source::Formula)
            surflix.slx_drawfromfunction("sin(x)");
        else
            surflix.slx_drawfromgrid(std::vector<float>(9, 1.0f), 3, 3);
        ADD_FAILURE() << "drawn";
    } catch (const EPropertyRefused& e) {
        EXPECT_NE(std::string(e.what()).find(angle.property), std::string::npos) << e.what();
    }
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadAngles,
                         ::testing::Combine(::testing::Values(BadAngle{"TiltAboveStraightDown", 0, 45.01f, "slx_tilt"},
                                                              BadAngle{"TiltBelowEdgeOn", 10, -60, "slx_tilt"},
                                                              BadAngle{"TiltNotANumber", 10, NAN, "slx_tilt"},
                                                              BadAngle{"AzimuthInfinite", INFINITY, 0, "slx_azimuth"}),
                                            ::testing::Values(Source::Formula, Source::Grid)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == Source::Formula ? "_Formula" : "_Grid");
                         });
} // namespace
