// Exploring the plot with the mouse: the readout in a tooltip, zooming with the wheel,
// panning with a drag, and the way back with Escape or a double-click, also from a turned view.
#include "Form1Fixture.h"

#include "Cursor.h"
#include "SurfaceExplorer.h"
#include "ViewChange.h"
#include "SurflixAccess.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>

#include <optional>

#include <array>
#include <functional>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

namespace {
// Counts the plots drawn while alive: each formula plot shows the hourglass once.
class PlotCounter {
public:
    PlotCounter()
    {
        Screen->OnChange = [this](TCursor cursor) { plots += cursor == crHourGlass; };
    }
    ~PlotCounter() { Screen->OnChange = nullptr; }
    PlotCounter(const PlotCounter&) = delete;
    PlotCounter& operator=(const PlotCounter&) = delete;

    int plots = 0;
};

QString FormulaReadout(const TPick& pick)
{
    char text[128];
    std::snprintf(text, sizeof text, "x = %.2f  y = %.2f  f = %.4f", pick.Values[0], pick.Values[1], pick.Values[2]);
    return QString::fromLatin1(text);
}
} // namespace

class Explore : public Form1Fixture {
protected:
    QImage Picture() { return Bitmap().Image().copy(); }

    // Where the control now draws two opposite corners of the ground under the mesh.
    std::array<QPoint, 2> MeshCorners()
    {
        const TSurflix& s = *form.Surflix1;
        return {PixelOf({pkSample, 0, 0, {SurflixAccess(s).Fslx_drawzmin, SurflixAccess(s).Fslx_drawxmin, 0}}),
                PixelOf({pkSample, 0, 0, {SurflixAccess(s).Fslx_drawzmax, SurflixAccess(s).Fslx_drawxmax, 0}})};
    }

    void ExpectSamePlace(const std::array<QPoint, 2>& before, const std::array<QPoint, 2>& after)
    {
        for (int i = 0; i < 2; ++i)
            EXPECT_LE((after[i] - before[i]).manhattanLength(), 2)
                << "corner " << i << " moved from " << before[i].x() << "," << before[i].y() << " to " << after[i].x()
                << "," << after[i].y();
    }

    // The sine surface plotted, and what a change of the view is measured against: its
    // picture, its view, the sample drawn nearest to (column, row) and the mesh's corners.
    struct Plotted {
        QImage picture;
        ViewSettings view;
        TPick sample;
        std::array<QPoint, 2> corners;
    };
    Plotted PlotSineSurfaceNear(int column, int row)
    {
        EnterFormula("sin(x)*sin(y)");
        return {Picture(), ViewOf(*form.Surflix1), SampleNear(column, row), MeshCorners()};
    }

};

TEST_F(Explore, TooltipReadsTheSampleUnderThePointer)
{
    EnterFormula("sin(x)*sin(y)");
    const TPick sample = SampleNear(200, 150);
    QTest::mouseMove(form.Surflix1, QPoint(sample.X, sample.Y));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), FormulaReadout(sample));
    EXPECT_TRUE(QToolTip::text().contains(QRegularExpression("^x = -?\\d+\\.\\d\\d  y = -?\\d+\\.\\d\\d  f = -?\\d+\\.\\d{4}$")))
        << QToolTip::text().toStdString();

    QTest::mouseMove(form.Surflix1, QPoint(2, 2)); // nothing drawn in the corner
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(Explore, TooltipReadsTheFilledSurfaceUnderThePointerBetweenItsSamples)
{
    TSurflix& surflix = *form.Surflix1;
    surflix.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    EnterFormula("sin(x)*sin(y)");
    // A pixel whose surface point reads otherwise than the sample drawn nearest to it.
    std::optional<QPoint> between;
    std::optional<TPick> surface;
    for (int x = 200; x < 260 && !between; ++x) {
        surface = surflix.slx_surfaceat(x, 150);
        const std::optional<TPick> sample = surflix.slx_pick(x, 150);
        if (surface && sample && FormulaReadout(*surface) != FormulaReadout(*sample))
            between = QPoint(x, 150);
    }
    ASSERT_TRUE(between);
    EXPECT_NEAR(surface->Values[2], std::sin(surface->Values[0]) * std::sin(surface->Values[1]), 1e-5);
    QTest::mouseMove(form.Surflix1, *between);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), FormulaReadout(*surface));
}

TEST_F(Explore, TooltipReadsThePointTriple)
{
    DrawPointFile("0 0 0\n3.14 -1.7 0.3\n-3.14 -3.14 0\n");
    const QPoint pixel = PixelOf({pkPoint, 0, 0, {3.14f, -1.7f, 0.3f}});
    QTest::mouseMove(form.Surflix1, pixel);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), "3.14  -1.7  0.3");
}

struct WheelCase {
    const char* name;
    int delta;
    double scale; // of every range
};

class WheelZoom : public Explore, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelZoom, ANotchScalesTheViewAboutThePointer)
{
    const Plotted start = PlotSineSurfaceNear(180, 130);
    const ViewSettings& view = start.view;
    const QPoint pointer(start.sample.X, start.sample.Y);
    Wheel(pointer, GetParam().delta);
    ASSERT_TRUE(WaitForExploredPicture());
    ExpectSamePlace(start.corners, MeshCorners()); // the mesh keeps its place and so its density

    EXPECT_NE(Picture(), start.picture);
    const ViewSettings zoomed = ViewOf(*form.Surflix1);
    const double scale = GetParam().scale;
    EXPECT_NEAR(zoomed.drawxmax - zoomed.drawxmin, (view.drawxmax - view.drawxmin) * scale, 1e-5);
    EXPECT_NEAR(zoomed.drawzmax - zoomed.drawzmin, (view.drawzmax - view.drawzmin) * scale, 1e-5);
    EXPECT_NEAR(zoomed.realxmax - zoomed.realxmin, (view.realxmax - view.realxmin) * scale, 1e-5);
    EXPECT_NEAR(zoomed.drawymax - zoomed.drawymin, (view.drawymax - view.drawymin) * scale, 1e-5);
    EXPECT_FLOAT_EQ(zoomed.xlinestep, static_cast<float>(view.xlinestep * scale));
    EXPECT_FLOAT_EQ(zoomed.zlinestep, static_cast<float>(view.zlinestep * scale));
    EXPECT_FLOAT_EQ(zoomed.step, static_cast<float>(view.step * scale));
    // The surface point under the pointer stays under it.
    const QPoint now = PixelOf(start.sample);
    EXPECT_LE((now - pointer).manhattanLength(), 3) << now.x() << "," << now.y();
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelZoom,
                         ::testing::Values(WheelCase{"ForwardZoomsIn", 120, 0.8},
                                           WheelCase{"BackwardZoomsOut", -120, 1.25},
                                           WheelCase{"HalfNotch", 60, std::sqrt(0.8)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Explore, AQuickRunOfNotchesGivesOneRedraw)
{
    EnterFormula("sin(x)*sin(y)");
    const ViewSettings view = ViewOf(*form.Surflix1);
    PlotCounter counter;
    for (int i = 0; i < 10; ++i)
        Wheel(QPoint(279, 170), 120);
    ASSERT_TRUE(WaitForExploredPicture());
    EXPECT_EQ(counter.plots, 1);
    const ViewSettings zoomed = ViewOf(*form.Surflix1);
    EXPECT_NEAR(zoomed.drawxmax - zoomed.drawxmin, (view.drawxmax - view.drawxmin) * std::pow(0.8, 10), 1e-5);
}

struct DragCase {
    const char* name;
    QPoint by;
};

class DragPan : public Explore, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragPan, TheSurfaceFollowsThePointer)
{
    const Plotted start = PlotSineSurfaceNear(250, 150);
    const ViewSettings& view = start.view;
    const QPoint from(start.sample.X, start.sample.Y), to = from + GetParam().by;
    Drag(from, to);
    ASSERT_TRUE(WaitForExploredPicture());
    ExpectSamePlace(start.corners, MeshCorners()); // the surface moves under a mesh that stays

    EXPECT_NE(Picture(), start.picture);
    const ViewSettings panned = ViewOf(*form.Surflix1);
    EXPECT_NE(panned, view);
    EXPECT_NEAR(panned.drawxmax - panned.drawxmin, view.drawxmax - view.drawxmin, 1e-5);
    EXPECT_NEAR(panned.drawzmax - panned.drawzmin, view.drawzmax - view.drawzmin, 1e-5);
    EXPECT_NEAR(panned.realxmax - panned.realxmin, view.realxmax - view.realxmin, 1e-5);
    EXPECT_NEAR(panned.drawymax - panned.drawymin, view.drawymax - view.drawymin, 1e-5);
    EXPECT_EQ(panned.step, view.step);
    const QPoint now = PixelOf(start.sample);
    EXPECT_LE((now - to).manhattanLength(), 2) << now.x() << "," << now.y();
}

INSTANTIATE_TEST_SUITE_P(Cases, DragPan,
                         ::testing::Values(DragCase{"Right", {60, 0}}, DragCase{"Down", {0, 40}},
                                           DragCase{"UpAndLeft", {-30, -25}}),
                         [](const auto& info) { return std::string(info.param.name); });

// What changes the view before the way back: the wheel and a pan, or a turn and the wheel.
enum class ViewChangedBy { ZoomAndPan, TurnAndZoom };

class Restore : public Explore, public ::testing::WithParamInterface<std::tuple<ViewChangedBy, bool>> {};

TEST_P(Restore, EscapeOrADoubleClickBringsBackTheOriginalPicture)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage original = Picture();
    const ViewSettings view = ViewOf(*form.Surflix1);
    if (std::get<0>(GetParam()) == ViewChangedBy::ZoomAndPan) {
        Wheel(QPoint(150, 100), 120);
        Wheel(QPoint(300, 200), 240);
        Drag(QPoint(200, 200), QPoint(230, 170));
    } else {
        Drag(QPoint(200, 150), QPoint(290, 120), Qt::RightButton);
        Wheel(QPoint(200, 150), 120);
    }
    ASSERT_TRUE(WaitForExploredPicture());
    ASSERT_NE(Picture(), original);

    const bool escape = std::get<1>(GetParam());
    if (escape)
        QTest::keyClick(form.ComboBox1, Qt::Key_Escape); // where the focus is after Enter
    else
        QTest::mouseDClick(form.Surflix1, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(WaitForExploredPicture());
    EXPECT_EQ(ViewOf(*form.Surflix1), view);
    EXPECT_EQ(Picture(), original);
}

INSTANTIATE_TEST_SUITE_P(Gestures, Restore,
                         ::testing::Combine(::testing::Values(ViewChangedBy::ZoomAndPan, ViewChangedBy::TurnAndZoom),
                                            ::testing::Values(true, false)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == ViewChangedBy::ZoomAndPan ? "ZoomAndPan_"
                                                                                                     : "TurnAndZoom_")
                                    + (std::get<1>(info.param) ? "Escape" : "DoubleClick");
                         });

class StaleTooltip;

struct ViewGesture {
    const char* name;
    std::function<void(StaleTooltip&)> change;
};

void PrintTo(const ViewGesture& gesture, std::ostream* out) { *out << gesture.name; }

// The gestures reach the window as the user's do.
class StaleTooltip : public Explore, public ::testing::WithParamInterface<ViewGesture> {
public:
    using Explore::Drag;
    using Explore::form;
    using Explore::Wheel;
};

// A readout belongs to the view it was read in: a change of the view takes it away, and
// the pointer reads nothing from the old picture while the new one waits to be drawn.
TEST_P(StaleTooltip, GoesWithTheView)
{
    EnterFormula("sin(x)*sin(y)");
    Wheel(QPoint(279, 170), 120); // so that Escape has a view to leave
    ASSERT_TRUE(WaitForExploredPicture());
    const TPick sample = SampleNear(200, 150);
    const QPoint at(sample.X, sample.Y);
    QTest::mouseMove(form.Surflix1, QPoint(2, 2)); // a move to where the pointer is would not be one
    QTest::mouseMove(form.Surflix1, at);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));

    GetParam().change(*this);
    ASSERT_TRUE(form.Explorer->RedrawTimer->isActive()) << "the view did not change";
    QTest::mouseMove(form.Surflix1, at + QPoint(1, 0));
    ASSERT_TRUE(WaitForExploredPicture());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << QToolTip::text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, StaleTooltip,
    ::testing::Values(
        ViewGesture{"Escape", [](StaleTooltip& t) { QTest::keyClick(t.form.ComboBox1, Qt::Key_Escape); }},
        ViewGesture{"Wheel", [](StaleTooltip& t) { t.Wheel(QPoint(200, 150), 120); }},
        ViewGesture{"Drag", [](StaleTooltip& t) { t.Drag(QPoint(200, 150), QPoint(240, 120)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// "Draw fun" and the redraw after a resize keep the view the wheel left.
class ZoomedView : public Explore, public ::testing::WithParamInterface<bool> {}; // true: a resize

TEST_P(ZoomedView, IsKept)
{
    EnterFormula("sin(x)*sin(y)");
    const ViewSettings start = ViewOf(*form.Surflix1);
    Wheel(QPoint(200, 120), 120);
    ASSERT_TRUE(WaitForExploredPicture());
    const QImage zoomed = Picture();
    const ViewSettings view = ViewOf(*form.Surflix1);
    ASSERT_FALSE(view == start);
    if (GetParam()) {
        form.resize(form.width() + 60, form.height() + 40);
        ASSERT_TRUE(WaitForRedraw());
        EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
        EXPECT_EQ(ViewOf(*form.Surflix1), view);
        // What "Draw fun" gives at the new size, from the view it keeps.
        const QImage redrawn = Picture();
        EnterFormula("sin(x)*sin(y)");
        EXPECT_EQ(Picture(), redrawn);
    } else {
        EnterFormula("sin(x)*sin(y)");
        EXPECT_EQ(Picture(), zoomed);
    }
    EXPECT_EQ(ViewOf(*form.Surflix1), view);
}

INSTANTIATE_TEST_SUITE_P(After, ZoomedView, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Resize" : "DrawFun"; });

TEST_F(Explore, APointPlotIsNeitherZoomedNorPanned)
{
    DrawPointFile("0 0 0\n1 2 3\n-1 -2 -3\n");
    const QImage before = Picture();
    const ViewSettings view = ViewOf(*form.Surflix1);
    PlotCounter counter;
    Wheel(QPoint(200, 120), 120);
    Drag(QPoint(200, 200), QPoint(230, 170));
    QTest::keyClick(form.ComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(form.Explorer->RedrawTimer->isActive());
    EXPECT_EQ(ViewOf(*form.Surflix1), view);
    EXPECT_EQ(counter.plots, 0);
    EXPECT_EQ(Picture(), before);
}
