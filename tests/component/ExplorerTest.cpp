// The explorer attached to a control of a program's own: its changes go through the setters, so
// they are notified and redrawn, once, also by the control's own redrawing; a view that cannot be
// drawn is taken back however the fault reaches the program; Escape works anywhere in the window.
#include "Presets.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int waitMs = 10000;

void Prepare(TSurflix& plot)
{
    plot.resize(300, 220);
    ApplyDemonstrationValues(plot);
    plot.slx_cleargraph();
}

void Wheel(TSurflix& plot, int delta)
{
    const QPoint at(150, 110);
    QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &event);
}

// The formula drawn afresh on a control given every published setting of `plot`: what the
// explorer's redraw must have drawn.
QImage DrawnAfresh(const TSurflix& plot, const char* formula)
{
    TSurflix fresh;
    fresh.resize(plot.size());
    const QMetaObject& meta = TSurflix::staticMetaObject;
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        meta.property(i).write(&fresh, meta.property(i).read(&plot));
    fresh.set_slx_autoredraw(false);
    fresh.slx_cleargraph();
    EXPECT_EQ(fresh.slx_drawfromfunction(formula), 0);
    return fresh.slx_image();
}

float Width(const TSurflix& plot) { return SurflixAccess(plot).Fslx_drawxmax - SurflixAccess(plot).Fslx_drawxmin; }
} // namespace

TEST(Explorer, WheelZoomIsNotifiedAndRedrawnAsTheFreshPlotOfItsView)
{
    TSurflix plot;
    Prepare(plot);
    ASSERT_EQ(plot.slx_drawfromfunction("sin(x)*cos(y)"), 0);
    auto* explorer = new SurfaceExplorer(&plot);
    const float before = Width(plot);
    QSignalSpy changes(&plot, &TSurflix::settingsChanged), plotted(&plot, &TSurflix::plotted);
    Wheel(plot, 120);
    EXPECT_GT(changes.count(), 0);
    EXPECT_LT(Width(plot), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plotted.count() > 0; }, waitMs));
    EXPECT_FALSE(explorer->RedrawTimer->isActive());
    EXPECT_EQ(plot.slx_image(), DrawnAfresh(plot, "sin(x)*cos(y)"));
}

// The control redraws each change by itself; the explorer does not draw it a second time.
TEST(Explorer, WithAutoredrawAChangeIsDrawnOnce)
{
    TSurflix plot;
    Prepare(plot);
    plot.set_slx_autoredraw(true);
    ASSERT_EQ(plot.slx_drawfromfunction("x*y"), 0);
    auto* explorer = new SurfaceExplorer(&plot);
    QSignalSpy plotted(&plot, &TSurflix::plotted);
    Wheel(plot, -120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plotted.count() > 0 && !explorer->RedrawTimer->isActive(); }, waitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(plotted.count(), 1);
    EXPECT_EQ(plot.slx_image(), DrawnAfresh(plot, "x*y"));
}

// Zoomed out, exp(x*x*x*x/7) leaves the float range: the view goes back to the one drawn, whether
// the fault is thrown or only signalled, with or without the control's own redrawing.
TEST(Explorer, AViewThatCannotBeDrawnIsTakenBack)
{
    for (const bool nothrow : {false, true})
        for (const bool autoredraw : {false, true}) {
            SCOPED_TRACE(testing::Message() << "nothrow " << nothrow << ", autoredraw " << autoredraw);
            TSurflix plot;
            Prepare(plot);
            plot.set_slx_nothrow(nothrow);
            plot.set_slx_autoredraw(autoredraw);
            ASSERT_EQ(plot.slx_drawfromfunction("exp(x*x*x*x/7)"), 0);
            const QImage drawn = plot.slx_image();
            const float before = Width(plot);
            auto* explorer = new SurfaceExplorer(&plot);
            QSignalSpy failed(&plot, &TSurflix::plotFailed), plotted(&plot, &TSurflix::plotted);
            explorer->Zoom(QPointF(150, 110), -3);
            EXPECT_GT(Width(plot), before);
            ASSERT_TRUE(QTest::qWaitFor([&] { return plotted.count() > 0 && !explorer->RedrawTimer->isActive(); },
                                        waitMs));
            EXPECT_GE(failed.count(), 1);
            EXPECT_EQ(Width(plot), before);
            EXPECT_EQ(plot.Flastdrawn, TSurflix::drawnFormula);
            EXPECT_EQ(plot.slx_image(), drawn);
        }
}

TEST(Explorer, EscapeAnywhereInTheWindowRestoresTheView)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLineEdit;
    auto* plot = new TSurflix;
    layout->addWidget(text);
    layout->addWidget(plot);
    ApplyDemonstrationValues(*plot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    plot->slx_cleargraph();
    ASSERT_EQ(plot->slx_drawfromfunction("sin(x)+y"), 0);
    new SurfaceExplorer(plot);
    const float loaded = Width(*plot);
    Wheel(*plot, 240);
    ASSERT_NE(Width(*plot), loaded);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(Width(*plot), loaded);
}

TEST(Explorer, MenuTurnsSettingsThroughTheSettersAndRedraws)
{
    TSurflix plot;
    Prepare(plot);
    ASSERT_EQ(plot.slx_drawfromfunction("x-y"), 0);
    auto* explorer = new SurfaceExplorer(&plot);
    QMenu* menu = explorer->Menu();
    ASSERT_EQ(menu->actions().size(), 10); // four toggles, a separator, the three surface styles, a separator and "Open data file…"
    QSignalSpy changes(&plot, &TSurflix::settingsChanged), plotted(&plot, &TSurflix::plotted);
    QAction* colorByHeight = menu->actions().at(0);
    ASSERT_TRUE(colorByHeight->isCheckable());
    colorByHeight->setChecked(!SurflixAccess(plot).Fslx_colorbyheight);
    EXPECT_TRUE(SurflixAccess(plot).Fslx_colorbyheight);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(plotted.count(), 1);
    EXPECT_EQ(plot.slx_image(), DrawnAfresh(plot, "x-y"));
}

TEST(Explorer, MenuTurnsTheBoxOnAndOff)
{
    TSurflix plot;
    Prepare(plot);
    ASSERT_EQ(plot.slx_drawfromfunction("x-y"), 0);
    const QImage crossed = plot.slx_image();
    auto* explorer = new SurfaceExplorer(&plot);
    QAction* box = explorer->Menu()->actions().at(3);
    ASSERT_EQ(box->text(), QStringLiteral("B&ox"));
    QSignalSpy plotted(&plot, &TSurflix::plotted);
    box->setChecked(true);
    EXPECT_EQ(plot.slx_axesstyle(), AxesStyles::asBox);
    ASSERT_EQ(plotted.count(), 1);
    EXPECT_NE(plot.slx_image(), crossed);
    EXPECT_EQ(plot.slx_image(), DrawnAfresh(plot, "x-y"));
    box->setChecked(false);
    EXPECT_EQ(plot.slx_axesstyle(), AxesStyles::asCross);
    ASSERT_EQ(plotted.count(), 2);
    EXPECT_EQ(plot.slx_image(), crossed);
}
