// A control that redraws by itself: after resizes, once they stop, and after a setting changes.
#include "SurflixFixture.h"

#include "MathErrors.h"

#include <QSignalSpy>
#include <QTest>

class AutoRedraw : public SurflixFixture {
protected:
    // A shown control, never cleared by the test: with auto-redraw on it needs no clearing.
    void ShowSelfRedrawing(int width, int height)
    {
        surflix.resize(width, height);
        ApplyDemonstrationValues(surflix);
        surflix.set_slx_autoredraw(true);
        surflix.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surflix));
    }

    QImage Image() { return surflix.Picture()->Bitmap()->Image(); }

    // The picture a control of that size shows after clearing and drawing the formula.
    static QImage FreshPlot(int width, int height, const char* formula, TColor top = clRed, float azimuth = 0,
                            float tilt = 0)
    {
        TSurflix fresh;
        fresh.resize(width, height);
        ApplyDemonstrationValues(fresh);
        fresh.Fslx_cl_topcolor = top;
        fresh.Fslx_azimuth = azimuth;
        fresh.Fslx_tilt = tilt;
        fresh.slx_cleargraph();
        EXPECT_EQ(fresh.slx_drawfromfunction(formula), 0);
        return fresh.Picture()->Bitmap()->Image();
    }
};

TEST_F(AutoRedraw, FirstPlotNeedsNoClearing)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    EXPECT_EQ(Image(), FreshPlot(240, 180, "sin(x)*y"));
}

TEST_F(AutoRedraw, EachPlotStartsOnAFreshPicture)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x*x/4"), 0);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    EXPECT_EQ(Image(), FreshPlot(240, 180, "sin(x)*y"));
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
    EXPECT_EQ(surflix.Flastsource, "sin(x)*y");
}

TEST_F(AutoRedraw, ABurstOfResizesRedrawsOnceAfterTheLast)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    for (int i = 1; i <= 5; ++i)
        surflix.resize(240 + 10 * i, 180 + 5 * i);
    ASSERT_TRUE(plotted.wait(5000));
    EXPECT_FALSE(plotted.wait(2 * TAutoRedrawImage::resizeDelay)) << "a second redraw";
    EXPECT_EQ(plotted.count(), 1);
    EXPECT_EQ(Image().size(), QSize(290, 205));
}

TEST_F(AutoRedraw, SettingsChangedTogetherRedrawOnce)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.set_slx_cl_topcolor(clBlue);
    surflix.setProperty("slx_drawnumbers", false);
    surflix.setProperty("slx_drawnumbers", true);
    ASSERT_TRUE(plotted.wait(5000));
    EXPECT_FALSE(plotted.wait(TAutoRedrawImage::resizeDelay)) << "a second redraw";
    EXPECT_EQ(Image(), FreshPlot(240, 180, "sin(x)*y", clBlue));
}

TEST_F(AutoRedraw, ATurnRedrawsTheTurnedPicture)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    surflix.setProperty("slx_azimuth", 30.0);
    surflix.setProperty("slx_tilt", 10.0);
    ASSERT_TRUE(plotted.wait(5000));
    EXPECT_FALSE(plotted.wait(TAutoRedrawImage::resizeDelay)) << "a second redraw";
    const QImage turned = FreshPlot(240, 180, "sin(x)*y", clRed, 30, 10);
    EXPECT_NE(turned, FreshPlot(240, 180, "sin(x)*y"));
    EXPECT_EQ(Image(), turned);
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
    EXPECT_FALSE(plotted.wait(3 * TAutoRedrawImage::resizeDelay));
    EXPECT_EQ(Image(), before);
}

// A redraw from the event loop reports its error by signal; it must not throw into the loop.
TEST_F(AutoRedraw, AFailingRedrawIsReportedBySignal)
{
    ShowSelfRedrawing(240, 180);
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    QSignalSpy failed(&surflix, &TSurflix::plotFailed);
    surflix.set_slx_fun_step(0);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("The step property slx_fun_step"));
    EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnFormula);
}

// Nothing drawn yet, for instance while the control is placed on a form: nothing to redraw.
TEST_F(AutoRedraw, WithoutAPlotAResizeDrawsNothing)
{
    surflix.resize(240, 180);
    surflix.set_slx_autoredraw(true);
    surflix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surflix));
    surflix.resize(300, 200);
    QSignalSpy plotted(&surflix, &TSurflix::plotted);
    EXPECT_FALSE(plotted.wait(3 * TAutoRedrawImage::resizeDelay));
    EXPECT_TRUE(surflix.Picture()->Empty());
}
