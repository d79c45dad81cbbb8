// A control that redraws by itself: after resizes, once they stop, and after a setting changes.
#include "SurflixFixture.h"

#include "MathErrors.h"
#include "SurflixAccess.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

class AutoRedraw : public SurflixFixture {
protected:
    // A shown control, never cleared by the test: with auto-redraw on it needs no clearing.
    static void ShowSelfRedrawing(TSurflix& s, int width, int height)
    {
        s.resize(width, height);
        ApplyDemonstrationValues(s);
        s.set_slx_autoredraw(true);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    }
    void ShowSelfRedrawing(int width, int height) { ShowSelfRedrawing(surflix, width, height); }

    static QImage Image(TSurflix& s) { return s.Picture()->Bitmap()->Image(); }
    QImage Image() { return Image(surflix); }

    // Lets the event loop run what is due now. Nothing more can come by itself once no redraw
    // is pending.
    static void ExpectNothingMoreToCome(const TSurflix& s, const QSignalSpy& plotted, int count)
    {
        EXPECT_FALSE(s.redrawPending()) << "another redraw waits";
        QCoreApplication::processEvents();
        EXPECT_EQ(plotted.count(), count);
    }
    void ExpectNothingMoreToCome(const QSignalSpy& plotted, int count) { ExpectNothingMoreToCome(surflix, plotted, count); }

    // The picture a control of that size shows after clearing and drawing the formula.
    static QImage FreshPlot(int width, int height, const char* formula, TColor top = clRed, float azimuth = 0,
                            float tilt = 0)
    {
        TSurflix fresh;
        PrepareControl(fresh, width, height, [&](TSurflix& s) {
            SurflixAccess(s).Fslx_cl_topcolor = top;
            SurflixAccess(s).Fslx_azimuth = azimuth;
            SurflixAccess(s).Fslx_tilt = tilt;
        });
        EXPECT_EQ(fresh.slx_drawfromfunction(formula), 0);
        return fresh.Picture()->Bitmap()->Image();
    }
};

// The first plot, or one after another, shows what a fresh control shows.
TEST_F(AutoRedraw, EachPlotStartsOnAFreshPicture)
{
    for (const char* before : {"", "x*x/4"}) {
        SCOPED_TRACE(before);
        TSurflix s;
        ShowSelfRedrawing(s, 240, 180);
        if (*before) {
            ASSERT_EQ(s.slx_drawfromfunction(before), 0);
        }
        ASSERT_EQ(s.slx_drawfromfunction("sin(x)*y"), 0);
        EXPECT_EQ(Image(s), FreshPlot(240, 180, "sin(x)*y"));
    }
}

TEST_F(AutoRedraw, AResizeAloneRedrawsAtTheNewSize)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.resize(360, 260);
    EXPECT_EQ(Image().size(), QSize(240, 180)) << "the old picture stays until the control redraws";
    ASSERT_TRUE(plotted.wait(5000));
    EXPECT_EQ(Image(), FreshPlot(360, 260, "sin(x)*y"));
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "sin(x)*y");
    ExpectNothingMoreToCome(plotted, 1);
}

TEST_F(AutoRedraw, ABurstOfResizesRedrawsOnceAfterTheLast)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    for (int i = 1; i <= 5; ++i)
        surflix.resize(240 + 10 * i, 180 + 5 * i);
    ASSERT_TRUE(plotted.wait(5000));
    ExpectNothingMoreToCome(plotted, 1);
    EXPECT_EQ(Image().size(), QSize(290, 205));
}

// The half second is the wait itself, so this test takes it in real time: no redraw during the
// first half of it, and a resize then starts it again.
TEST_F(AutoRedraw, TheRedrawComesHalfASecondAfterTheLastResize)
{
    constexpr int halfASecond = 500;
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    QElapsedTimer sinceResize;
    surflix.resize(300, 200);
    sinceResize.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceResize.elapsed() >= halfASecond / 2; }, 5000));
    EXPECT_EQ(plotted.count(), 0) << "redrawn " << sinceResize.elapsed() << " ms after the resize";
    surflix.resize(320, 210);
    sinceResize.restart();
    ASSERT_TRUE(plotted.wait(5000));
    // A timer may fire up to 5 % early.
    EXPECT_GE(sinceResize.elapsed(), halfASecond * 9 / 10) << "the second resize did not start the wait again";
    ExpectNothingMoreToCome(plotted, 1);
    EXPECT_EQ(Image().size(), QSize(320, 210));
}

// Settings set one after another in one turn of the event loop redraw once, with all of them.
TEST_F(AutoRedraw, SettingsChangedTogetherRedrawOnce)
{
    const struct {
        const char* name;
        std::function<void(TSurflix&)> change;
        TColor top;
        float azimuth, tilt;
    } cases[] = {
        {"colour and numbers",
         [](TSurflix& s) {
             s.set_slx_cl_topcolor(clBlue);
             s.setProperty("slx_drawnumbers", false);
             s.setProperty("slx_drawnumbers", true);
         },
         clBlue, 0, 0},
        {"a turn",
         [](TSurflix& s) {
             s.setProperty("slx_azimuth", 30.0);
             s.setProperty("slx_tilt", 10.0);
         },
         clRed, 30, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSurflix s;
        ShowSelfRedrawing(s, 240, 180);
        ASSERT_EQ(s.slx_drawfromfunction("sin(x)*y"), 0);
        QSignalSpy plotted(&s, &TSurflix::plotted);
        c.change(s);
        ASSERT_TRUE(plotted.wait(5000));
        ExpectNothingMoreToCome(s, plotted, 1);
        const QImage changed = FreshPlot(240, 180, "sin(x)*y", c.top, c.azimuth, c.tilt);
        EXPECT_NE(changed, FreshPlot(240, 180, "sin(x)*y")) << "a change that shows";
        EXPECT_EQ(Image(s), changed);
    }
}

TEST_F(AutoRedraw, OffItLeavesRedrawingToTheHost)
{
    Prepare(240, 180);
    surflix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surflix));
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    const QImage before = Image();
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.resize(360, 260);
    surflix.set_slx_cl_topcolor(clBlue);
    ExpectNothingMoreToCome(plotted, 0);
    EXPECT_EQ(Image(), before);
}

// A redraw from the event loop reports its error by signal, once; it must not throw into the loop.
TEST_F(AutoRedraw, AFailingRedrawIsReportedBySignal)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    QSignalSpy failed(&surflix, &TSurflix::plotFailed);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.set_slx_fun_step(0);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("The step property slx_fun_step"));
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnFormula);
    ExpectNothingMoreToCome(plotted, 0);
    EXPECT_EQ(failed.count(), 1);
}

// Nothing drawn yet, for instance while the control is placed on a form: nothing to redraw.
TEST_F(AutoRedraw, WithoutAPlotAResizeDrawsNothing)
{
    surflix.resize(240, 180);
    surflix.set_slx_autoredraw(true);
    surflix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surflix));
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.resize(300, 200);
    ASSERT_TRUE(surflix.redrawPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surflix.redrawPending(); }, 5000));
    ExpectNothingMoreToCome(plotted, 0);
    EXPECT_TRUE(surflix.Picture()->Empty());
}
