// Turning the plot in the window: a drag with the right button, the arrow keys, + and - to
// zoom, and zoom, pan and readout in a turned view. The way back from a turned view is tested
// with the other ways back, in ExploreTest.
#include "Form1Fixture.h"

#include "Cursor.h"
#include "SurfaceExplorer.h"
#include "ViewChange.h"
#include "SurflixAccess.h"

#include <QToolTip>

namespace {
class Turn : public Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        EnterFormula("sin(x)*sin(y)");
        ASSERT_TRUE(WaitForRedraw());
    }

    QImage Picture() { return Bitmap().Image().copy(); }

    // Turns the view as a right-button drag does and waits for its picture.
    void TurnBy(QPoint drag)
    {
        Drag(QPoint(200, 150), QPoint(200, 150) + drag, Qt::RightButton);
        ASSERT_TRUE(WaitForExploredPicture());
    }
};

TEST_F(Turn, ARightDragTurnsSidewaysByTheAzimuthAndUpAndDownByTheTilt)
{
    const QImage fixed = Picture();
    TurnBy(QPoint(60, -20)); // half a degree a pixel; upwards sees the ground more steeply
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_azimuth, 30);
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_tilt, 10);
    EXPECT_NE(Picture(), fixed);
}

TEST_F(Turn, TheTiltStopsAtTheGroundSeenFromAboveAndEdgeOn)
{
    TurnBy(QPoint(0, -400));
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_tilt, 45);
    TurnBy(QPoint(0, 400));
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_tilt, -45);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    float azimuth, tilt, rangeScale;
};

class Keys : public Turn, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, TurnOrZoomTheFocusedPlot)
{
    const QImage fixed = Picture();
    const ViewSettings before = ViewOf(*form.Surflix1);
    form.Surflix1->setFocus();
    QTest::keyClick(form.Surflix1, GetParam().key);
    ASSERT_TRUE(WaitForExploredPicture());
    const ViewSettings after = ViewOf(*form.Surflix1);
    EXPECT_FLOAT_EQ(after.azimuth, GetParam().azimuth);
    EXPECT_FLOAT_EQ(after.tilt, GetParam().tilt);
    EXPECT_NEAR(after.drawxmax - after.drawxmin, (before.drawxmax - before.drawxmin) * GetParam().rangeScale, 1e-5);
    EXPECT_NE(Picture(), fixed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Keys,
                         ::testing::Values(KeyCase{"Left", Qt::Key_Left, -15, 0, 1},
                                           KeyCase{"Right", Qt::Key_Right, 15, 0, 1},
                                           KeyCase{"Up", Qt::Key_Up, 0, 5, 1}, KeyCase{"Down", Qt::Key_Down, 0, -5, 1},
                                           KeyCase{"Plus", Qt::Key_Plus, 0, 0, 0.8f},
                                           KeyCase{"Minus", Qt::Key_Minus, 0, 0, 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Turn, AQuickRunOfTurnsGivesOnePictureAFrame)
{
    int plots = 0;
    Screen->OnChange = [&plots](TCursor cursor) { plots += cursor == crHourGlass; };
    QTest::mousePress(form.Surflix1, Qt::RightButton, {}, QPoint(100, 150));
    // Sent at once, without the event loop running in between.
    for (int x = 101; x <= 140; ++x) {
        const QPoint at(x, 150);
        QMouseEvent move(QEvent::MouseMove, at, form.Surflix1->mapToGlobal(at), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form.Surflix1, &move);
    }
    QTest::mouseRelease(form.Surflix1, Qt::RightButton, {}, QPoint(140, 150));
    const bool drawn = WaitForExploredPicture();
    Screen->OnChange = nullptr;
    ASSERT_TRUE(drawn);
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_azimuth, 20);
    EXPECT_EQ(plots, 1); // the moves came faster than a frame
}

// In a turned view the wheel and the left drag keep the ground point under the pointer.
struct UnderThePointerCase {
    const char* name;
    QPoint turn;     // the right-button drag that turns the view
    QPoint near;     // where the sample followed is sought
    QPoint drag;     // a left drag by this much, or a wheel step up where it is null
    int tolerance;   // in pixels, across and down together
};

class UnderThePointer : public Turn, public ::testing::WithParamInterface<UnderThePointerCase> {};

TEST_P(UnderThePointer, TheSurfacePointStaysUnderThePointer)
{
    const UnderThePointerCase& c = GetParam();
    TurnBy(c.turn);
    const TPick sample = SampleNear(c.near.x(), c.near.y());
    const QPoint from(sample.X, sample.Y), to = from + c.drag;
    if (c.drag.isNull())
        Wheel(from, 120);
    else
        Drag(from, to);
    ASSERT_TRUE(WaitForExploredPicture());
    const QPoint now = PixelOf(sample);
    EXPECT_LE((now - to).manhattanLength(), c.tolerance) << now.x() << "," << now.y();
}

INSTANTIATE_TEST_SUITE_P(Turned, UnderThePointer,
                         ::testing::Values(UnderThePointerCase{"WheelZoom", QPoint(110, -16), QPoint(230, 150), QPoint(), 3},
                                           UnderThePointerCase{"LeftDragPans", QPoint(-130, 20), QPoint(250, 150),
                                                               QPoint(40, -25), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Turn, TheTooltipReadsTheTurnedPicture)
{
    TurnBy(QPoint(150, 0));
    const TPick sample = SampleNear(220, 140);
    // The reading is of the sample the turned view drew there.
    EXPECT_LE((PixelOf(sample) - QPoint(sample.X, sample.Y)).manhattanLength(), 1);
    QTest::mouseMove(form.Surflix1, QPoint(sample.X, sample.Y));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_TRUE(QToolTip::text().startsWith(QString("x = %1").arg(sample.Values[0], 0, 'f', 2)))
        << QToolTip::text().toStdString();
}
} // namespace
