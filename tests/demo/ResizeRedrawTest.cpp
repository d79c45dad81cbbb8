// The redraw after resizing, and errors that escape a plot: shown once, with the cursor
// back to normal and no timer left running.
#include "Form1Fixture.h"

#include "Cursor.h"
#include "SurflixAccess.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <vector>

class ResizeRedraw : public Form1Fixture {
protected:
    void ExpectNoHourglass()
    {
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
};

TEST_F(ResizeRedraw, BurstOfSizeChangesGivesOneRedrawHalfASecondAfterTheLast)
{
    EnterFormula("sin(x)*sin(y)");
    QElapsedTimer sinceLastChange;
    std::vector<qint64> firedAfter; // at each firing since the last size change, the time since it
    const QObject listener;
    QObject::connect(form.Timer1, &QTimer::timeout, &listener, [&] { firedAfter.push_back(sinceLastChange.elapsed()); });
    // Six changes, each a fifth of the half second after the last one, as the timer itself
    // tells: 500 ms in all, yet no gap long enough for a redraw. However late a busy machine
    // lets this go on, no redraw may come sooner than half a second after a change.
    for (int i = 1; i <= 6; ++i) {
        form.resize(561 + 20 * i, 373 + 10 * i);
        sinceLastChange.start();
        firedAfter.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Timer1->remainingTime() <= 400 || !form.Timer1->isActive(); }, 5000));
        for (const qint64 after : firedAfter)
            EXPECT_GE(after, 470) << "a redraw came sooner than half a second after change " << i;
    }
    if (!firedAfter.empty())
        GTEST_SKIP() << "the machine was too busy to make the next change within half a second";
    EXPECT_EQ(Bitmap().Width(), 559) << "the old picture stays until the redraw";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !firedAfter.empty() && !form.Timer1->isActive(); }, 5000));
    ASSERT_EQ(firedAfter.size(), 1u);
    // Qt's coarse timers may fire up to 5 % early; the upper bound only guards a busy machine.
    EXPECT_GE(firedAfter[0], 470);
    EXPECT_LT(firedAfter[0], 3000);
    // No timer left running, so no other redraw follows.
    EXPECT_FALSE(form.Timer1->isActive());

    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(Bitmap().Height(), form.Surflix1->height());
    EXPECT_EQ(form.Surflix1->Fright, form.Surflix1->width() - 12);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, "sin(x)*sin(y)");
    EXPECT_TRUE(HasPixelOf(clRed));
}

TEST_F(ResizeRedraw, AfterARejectedFormulaTheRedrawShowsOnlyTheBackground)
{
    EnterFormula("sin(x)*sin(y)");
    EnterFormula("sin(x");
    ASSERT_EQ(messages.size(), 1u);
    form.resize(700, 450);
    ASSERT_TRUE(WaitForRedraw());
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(messages.size(), 1u);
}

// A floating-point error ends the plot and reaches the application's error display; the
// window goes on working.
TEST_F(ResizeRedraw, ErrorThatEndsAFormulaPlotIsShownAndTheWindowGoesOn)
{
    EnterFormula("exp(x*100)");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Floating point overflow.");
    EXPECT_EQ(messages[0].caption, Application->Title());
    EXPECT_EQ(messages[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);
    ExpectNoHourglass();

    EnterFormula("sin(x)*sin(y)");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 1);
}

TEST_F(ResizeRedraw, ErrorInARedrawIsShownOnceAndNotRetried)
{
    // exp(10 x) fits a float over the plotted depth, up to 3.14, but not up to 10.
    EnterFormula("exp(x*10)");
    ASSERT_TRUE(messages.empty());
    ASSERT_EQ(form.Surflix1->Flastdrawn, 1);
    form.Surflix1->setProperty("slx_drawzmax", 10.0f);

    QSignalSpy fired(form.Timer1, &QTimer::timeout);
    form.resize(640, 420);
    ASSERT_TRUE(fired.wait(5000));
    // Several intervals more: a timer left on would fire again and again.
    QTest::qWait(1600);

    EXPECT_EQ(fired.count(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Floating point overflow.");
    EXPECT_FALSE(form.Timer1->isActive());
    ExpectNoHourglass();
}

// A redraw that failed is forgotten: neither the next size change nor those made while its
// error box is open (the box runs an event loop) try it again and stack more boxes.
TEST_F(ResizeRedraw, FailedRedrawIsForgottenAndLaterSizeChangesAddNoBoxes)
{
    EnterFormula("exp(x*10)");
    ASSERT_TRUE(messages.empty());
    form.Surflix1->setProperty("slx_drawzmax", 10.0f);
    Application->ShowMessageBox = [this](const QString& text, const QString& caption, int flags) {
        messages.push_back({text, caption, flags});
        for (int i = 1; i <= 3 && messages.size() == 1; ++i) {
            form.resize(600 + 10 * i, 400 + 10 * i);
            EXPECT_TRUE(WaitForRedraw());
        }
        return IDOK;
    };

    form.resize(640, 420);
    ASSERT_TRUE(WaitForRedraw());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Floating point overflow.");
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);

    form.resize(700, 450);
    ASSERT_TRUE(WaitForRedraw());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(DrawnPixelCount(), 0);
}

// A window made too small to draw in is no error: the redraw draws nothing and says nothing,
// and the plot is kept for the next size that has room.
TEST_F(ResizeRedraw, ASizeTooSmallToDrawSaysNothingAndTheNextSizeDrawsAgain)
{
    EnterFormula("sin(x)*sin(y)");
    ASSERT_TRUE(messages.empty());
    for (const QSize tiny : {QSize(1, 300), QSize(300, 1), QSize(1, 1)}) {
        SCOPED_TRACE(tiny.width() * 1000 + tiny.height());
        form.resize(tiny);
        ASSERT_TRUE(WaitForRedraw());
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        EXPECT_GE(form.Surflix1->width(), 0);
        EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, "sin(x)*sin(y)");
        form.resize(600, 400);
        ASSERT_TRUE(WaitForRedraw());
        EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
        EXPECT_TRUE(HasPixelOf(clRed));
        messages.clear();
    }
}
