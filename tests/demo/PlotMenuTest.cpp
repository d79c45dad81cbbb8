// The plot's context menu turns colour by height, its colour bar and the ticks on and off, and the plot is
// drawn again with the new setting.
#include "Form1Fixture.h"
#include "PlotMenu.h"

#include <QMenu>

class PlotMenuTest : public Form1Fixture {
protected:
    QImage Picture() { return form.Surflix1->Picture()->Bitmap()->Image().copy(); }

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

TEST_F(PlotMenuTest, EntriesTurnTheirSettingOnAndOffAndRedraw)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage plain = Picture();
    const struct {
        int entry;
        bool TSurflix::* setting;
    } cases[] = {{0, &TSurflix::Fslx_colorbyheight}, {2, &TSurflix::Fslx_ticks}};
    for (const auto& c : cases) {
        Take(c.entry);
        EXPECT_TRUE(form.Surflix1->*c.setting) << c.entry;
        EXPECT_NE(Picture(), plain) << c.entry;
        Take(c.entry);
        EXPECT_FALSE(form.Surflix1->*c.setting) << c.entry;
        EXPECT_EQ(Picture(), plain) << c.entry;
    }
}

TEST_F(PlotMenuTest, TheColourBarEntryHidesAndShowsTheBarOfAColouredPlot)
{
    EnterFormula("sin(x)*sin(y)");
    Take(0);
    const QImage withBar = Picture();
    ASSERT_EQ(form.Surflix1->Fslx_colorbar, ColorMaps::cbBeside);
    Take(1);
    EXPECT_EQ(form.Surflix1->Fslx_colorbar, ColorMaps::cbHidden);
    EXPECT_NE(Picture(), withBar);
    Take(1);
    EXPECT_EQ(form.Surflix1->Fslx_colorbar, ColorMaps::cbBeside);
    EXPECT_EQ(Picture(), withBar);
}
