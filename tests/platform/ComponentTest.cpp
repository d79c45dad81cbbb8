// Design mode, palette registration and the screen cursor.
#include "Component.h"
#include "Cursor.h"
#include "Image.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <vector>

namespace {

// Exercises three pieces of process-wide state: the active design scope, the component registry
// and the screen cursor. Since they outlive a single test, scopes are closed by their blocks,
// registry checks count from the size found at the start, and the cursor fixture puts the default
// back after each test.
TEST(Designing, OnlyControlsCreatedInsideADesignScopeAreDesigning)
{
    TImage running;
    EXPECT_FALSE(IsDesigning(&running));
    // Declared outside the block so that the control is still alive once the scope has ended.
    std::unique_ptr<TImage> designed;
    {
        DesignModeScope designer;
        EXPECT_TRUE(DesignModeScope::Active());
        designed = std::make_unique<TImage>();
        EXPECT_TRUE(IsDesigning(designed.get()));
    }
    EXPECT_FALSE(DesignModeScope::Active());
    EXPECT_TRUE(IsDesigning(designed.get())); // the flag outlives the scope
    EXPECT_FALSE(IsDesigning(&running));
}

TEST(Designing, ScopesNestAndFlagsFollowTheParentChain)
{
    {
        DesignModeScope outer;
        {
            DesignModeScope inner;
        }
        // The end of the inner scope must leave the outer one in force.
        EXPECT_TRUE(DesignModeScope::Active());
    }
    EXPECT_FALSE(DesignModeScope::Active());

    QObject form;
    // Created outside any design scope, so its answer can only come from the form, in both
    // directions.
    QObject* child = new QObject(&form);
    EXPECT_FALSE(IsDesigning(child));
    SetDesigning(&form, true);
    EXPECT_TRUE(IsDesigning(child));
    SetDesigning(&form, false);
    EXPECT_FALSE(IsDesigning(child));
    EXPECT_FALSE(IsDesigning(nullptr));
}

class PaletteSample : public QObject {
    Q_OBJECT
};

TEST(Registry, RecordsClassesWithTheirPageInOrder)
{
    const size_t before = RegisteredComponents().size();
    RegisterComponents("Samples", {&PaletteSample::staticMetaObject, &TImage::staticMetaObject});
    const auto& registered = RegisteredComponents();
    ASSERT_EQ(registered.size(), before + 2);
    EXPECT_EQ(registered[before].page, QStringLiteral("Samples"));
    EXPECT_EQ(registered[before].meta, &PaletteSample::staticMetaObject);
    EXPECT_STREQ(registered[before + 1].meta->className(), "TImage");
}

class ScreenCursorTest : public testing::Test {
protected:
    ScreenCursorTest()
    {
        // The handler captures this fixture, so it must be removed before the fixture is gone.
        Screen->OnChange = [this](TCursor c) { changes.push_back(c); };
    }
    ~ScreenCursorTest() override
    {
        // Reset while the handler and its vector still exist, since this may report a change.
        Screen->SetCursor(crDefault);
        Screen->OnChange = nullptr;
    }
    std::vector<TCursor> changes;
};

TEST_F(ScreenCursorTest, HourGlassShowsTheWaitCursorUntilDefault)
{
    ASSERT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors: a second push here would survive the single reset below and
    // leave a non-null override.
    Screen->SetCursor(crHourGlass); // no change, no second override
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(changes, (std::vector<TCursor>{crHourGlass, crDefault}));
}

TEST_F(ScreenCursorTest, DefaultRemovesOnlyItsOwnOverrides)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor)); // someone else's
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crDefault);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // The test pops its own cross cursor, because the fixture's reset finds Screen already at
    // crDefault.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

#include "ComponentTest.moc"
