// The plot's context menu turns colour by height, its colour bar and the ticks on and off, and the plot is
// drawn again with the new setting.
#include "Form1Fixture.h"
#include "PlotMenu.h"
#include "SurflixAccess.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWindow>

class PlotMenuTest : public Form1Fixture {
protected:
    QImage Picture() { return form.Surflix1->Picture()->Bitmap()->Image().copy(); }

    // What a fresh control of the plot's size draws of the formula, given every published
    // setting of the plot directly.
    QImage PlotWithTheSameSettings(const char* formula)
    {
        TSurflix twin;
        twin.resize(form.Surflix1->size());
        const QMetaObject& meta = TSurflix::staticMetaObject;
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
            meta.property(i).write(&twin, meta.property(i).read(form.Surflix1));
        twin.set_slx_autoredraw(false);
        twin.slx_cleargraph();
        EXPECT_EQ(twin.slx_drawfromfunction(formula), 0);
        return twin.Picture()->Bitmap()->Image().copy();
    }

    // Opens the menu as a right click on the plot does and takes the entry `index`.
    void Take(int index)
    {
        emit form.Surflix1->customContextMenuRequested(QPoint(200, 150));
        QMenu* menu = form.PlotMenu1->Menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        menu->actions().at(index)->trigger();
        menu->hide();
    }
};

// The pointer's events as the window system delivers them, through the window: there a right
// press asks for the context menu at once, as X11 does.
class PlotMenuPointer : public PlotMenuTest {
protected:
    void SetUp() override
    {
        PlotMenuTest::SetUp();
        EnterFormula("sin(x)*sin(y)");
        ASSERT_TRUE(WaitForRedraw());
    }

    QPoint InWindow(QPoint at) { return form.Surflix1->mapTo(&form, at); }

    bool MenuShown()
    {
        return QTest::qWaitFor([this] { return form.PlotMenu1->Menu()->isVisible(); }, 5000);
    }

    void TearDown() override
    {
        form.PlotMenu1->Menu()->hide();
        PlotMenuTest::TearDown();
    }
};

TEST_F(PlotMenuPointer, ARightDragTurnsThePlotAndOpensNoMenu)
{
    QWindow* window = form.windowHandle();
    const QPoint from(200, 150), to(260, 130);
    QTest::mousePress(window, Qt::RightButton, {}, InWindow(from));
    QTest::mouseMove(window, InWindow((from + to) / 2));
    QTest::mouseMove(window, InWindow(to));
    QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(to));
    ASSERT_TRUE(WaitForExploredPicture());
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_azimuth, 30);
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_tilt, 10);
    EXPECT_FALSE(form.PlotMenu1->Menu()->isVisible());
}

TEST_F(PlotMenuPointer, ARightClickOpensTheMenuWhenTheButtonIsReleased)
{
    QWindow* window = form.windowHandle();
    QTest::mousePress(window, Qt::RightButton, {}, InWindow(QPoint(200, 150)));
    EXPECT_FALSE(form.PlotMenu1->Menu()->isVisible());
    QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(QPoint(201, 150)));
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_azimuth, 0);
}

TEST_F(PlotMenuPointer, TheMenuKeyOpensTheMenu)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(200, 150), form.Surflix1->mapToGlobal(QPoint(200, 150)));
    QApplication::sendEvent(form.Surflix1, &event);
    EXPECT_TRUE(MenuShown());
}

TEST_F(PlotMenuTest, EntriesTurnTheirSettingOnAndOffAndRedraw)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage plain = Picture();
    const struct {
        int entry;
        bool TSurflix::* setting;
    } cases[] = {{0, SurflixAccess::Member::Fslx_colorbyheight}, {2, SurflixAccess::Member::Fslx_ticks}};
    for (const auto& c : cases) {
        Take(c.entry);
        EXPECT_TRUE(form.Surflix1->*c.setting) << c.entry;
        EXPECT_NE(Picture(), plain) << c.entry;
        EXPECT_EQ(Picture(), PlotWithTheSameSettings("sin(x)*sin(y)")) << c.entry;
        Take(c.entry);
        EXPECT_FALSE(form.Surflix1->*c.setting) << c.entry;
        EXPECT_EQ(Picture(), plain) << c.entry;
    }
}

TEST_F(PlotMenuTest, TheColorBarEntryHidesAndShowsTheBarOfAColoredPlot)
{
    EnterFormula("sin(x)*sin(y)");
    Take(0);
    const QImage withBar = Picture();
    ASSERT_EQ(SurflixAccess(*form.Surflix1).Fslx_colorbar, ColorMaps::cbBeside);
    Take(1);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_colorbar, ColorMaps::cbHidden);
    EXPECT_NE(Picture(), withBar);
    EXPECT_EQ(Picture(), PlotWithTheSameSettings("sin(x)*sin(y)"));
    Take(1);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_colorbar, ColorMaps::cbBeside);
    EXPECT_EQ(Picture(), withBar);
}

// After the four toggles and a separator: the surface's three styles, one of them checked.
TEST_F(PlotMenuTest, TheStyleEntriesDrawTheLastPlotInTheirStyle)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage wire = Picture();
    const QList<QAction*> actions = form.PlotMenu1->Menu()->actions();
    ASSERT_EQ(actions.size(), 10);
    Take(6);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_surfacestyle, SurfaceStyles::ssFilled);
    const QImage filled = Picture();
    EXPECT_NE(filled, wire);
    EXPECT_TRUE(actions[6]->isChecked());
    Take(7);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_surfacestyle, SurfaceStyles::ssFilledWire);
    EXPECT_NE(Picture(), filled);
    EXPECT_FALSE(actions[6]->isChecked());
    Take(5);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_surfacestyle, SurfaceStyles::ssWire);
    EXPECT_EQ(Picture(), wire);
}
