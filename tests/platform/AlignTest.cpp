// SetAlign: alTop strips and an alClient control inside the parent's client area.
#include "Align.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

class AlignTest : public testing::Test {
protected:
    AlignTest()
    {
        window.setContentsMargins(1, 1, 1, 1); // a one-pixel border
        window.resize(561, 373);
        strip->setGeometry(40, 50, 100, 24);
        second->setGeometry(0, 0, 10, 10);
        plot->setGeometry(40, 155, 105, 105);
        window.show(); // a hidden window defers its resize events until shown
    }

    QWidget window;
    QWidget* strip = new QWidget(&window);
    QWidget* second = new QWidget(&window);
    QWidget* plot = new QWidget(&window);
};

TEST_F(AlignTest, TopStripsAndClientFillTheClientAreaAndFollowResizes)
{
    SetAlign(strip, alTop);
    SetAlign(plot, alClient);
    EXPECT_EQ(strip->geometry(), QRect(1, 1, 559, 24));
    EXPECT_EQ(plot->geometry(), QRect(1, 25, 559, 347));
    EXPECT_EQ(Align(strip), alTop);
    EXPECT_EQ(Align(plot), alClient);
    EXPECT_EQ(Align(second), alNone);

    window.resize(300, 200);
    EXPECT_EQ(strip->geometry(), QRect(1, 1, 298, 24));
    EXPECT_EQ(plot->geometry(), QRect(1, 25, 298, 174));

    window.setContentsMargins(3, 3, 3, 3); // the client area itself changes
    EXPECT_EQ(plot->geometry(), QRect(3, 27, 294, 170));
}

TEST_F(AlignTest, TopControlsStackInTheOrderAligned)
{
    second->resize(10, 7);
    SetAlign(second, alTop);
    SetAlign(strip, alTop);
    SetAlign(plot, alClient);
    EXPECT_EQ(second->geometry(), QRect(1, 1, 559, 7));
    EXPECT_EQ(strip->geometry(), QRect(1, 8, 559, 24));
    EXPECT_EQ(plot->geometry(), QRect(1, 32, 559, 340));

    strip->hide(); // a hidden strip takes no room
    EXPECT_EQ(plot->geometry(), QRect(1, 8, 559, 364));
    strip->show();
    second->resize(559, 17); // a strip growing pushes the others down
    EXPECT_EQ(strip->geometry(), QRect(1, 18, 559, 24));
    EXPECT_EQ(plot->geometry(), QRect(1, 42, 559, 330));
}

TEST_F(AlignTest, ClientShrinksToNothingWhenTheStripsFillTheWindow)
{
    SetAlign(strip, alTop);
    SetAlign(plot, alClient);
    window.resize(20, 10);
    EXPECT_EQ(plot->height(), 0);
}

TEST_F(AlignTest, NoneStopsFollowingTheParent)
{
    SetAlign(plot, alClient);
    SetAlign(plot, alNone);
    const QRect kept = plot->geometry();
    window.resize(200, 100);
    EXPECT_EQ(plot->geometry(), kept);
    EXPECT_EQ(Align(plot), alNone);

    delete strip; // an aligned control may go away at any time
    SetAlign(second, alTop);
    window.resize(250, 120);
    EXPECT_EQ(second->geometry(), QRect(1, 1, 248, 10));
}

} // namespace
