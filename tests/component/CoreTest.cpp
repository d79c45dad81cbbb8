// The control's properties, construction modes, plot area and clearing.
#include "SurflixFixture.h"

#include "Component.h"
#include "Registry.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QMetaProperty>
#include <cmath>
#include <iterator>

namespace {
const char* const propertyOrder[] = {
    "slx_cl_topcolor", "slx_cl_bottomcolor", "slx_cl_axisescolor", "slx_cl_grtextcolor",
    "slx_cl_canvascolor", "slx_graphmargin", "slx_pointfun_autosize", "slx_pointtype",
    "slx_drawaxises", "slx_drawnumbers", "slx_axisesoverdraw", "slx_fun_linedraw",
    "slx_fun_transparentgraph", "slx_fun_drawhorizlines", "slx_fun_drawvertlines",
    "slx_fun_xlinestep", "slx_fun_zlinestep", "slx_fun_step", "slx_drawxmin", "slx_drawxmax",
    "slx_drawymin", "slx_drawymax", "slx_drawzmin", "slx_drawzmax", "slx_realxmin", "slx_realxmax",
    "slx_colorbyheight", "slx_colormap", "slx_colorbar", "slx_ticks", "slx_xtitle", "slx_ytitle", "slx_ztitle",
    "slx_azimuth", "slx_tilt", "slx_nothrow", "slx_surfacestyle", "slx_lighting",
    "slx_gridfun_autosize", "slx_axesstyle", "slx_cl_panecolor", "slx_cl_gridcolor"};
constexpr int propertyCount = static_cast<int>(std::size(propertyOrder));

struct DesignDefault {
    const char* name;
    QVariant value;
};

const DesignDefault designDefaults[] = {
    {"slx_cl_topcolor", QVariant::fromValue(clPurple)}, {"slx_cl_bottomcolor", QVariant::fromValue(clGreen)},
    {"slx_cl_axisescolor", QVariant::fromValue(clGray)}, {"slx_cl_grtextcolor", QVariant::fromValue(clRed)},
    {"slx_cl_canvascolor", QVariant::fromValue(clBlack)}, {"slx_graphmargin", 12},
    {"slx_pointfun_autosize", true}, {"slx_pointtype", 0}, {"slx_drawaxises", true},
    {"slx_drawnumbers", true}, {"slx_axisesoverdraw", false}, {"slx_fun_linedraw", true},
    {"slx_fun_transparentgraph", false}, {"slx_fun_drawhorizlines", true}, {"slx_fun_drawvertlines", true},
    {"slx_fun_xlinestep", 0.05f}, {"slx_fun_zlinestep", 0.05f}, {"slx_fun_step", 0.1f},
    {"slx_drawxmin", -3.14f}, {"slx_drawxmax", 3.14f}, {"slx_drawymin", -4.0f}, {"slx_drawymax", 4.0f},
    {"slx_drawzmin", -3.14f}, {"slx_drawzmax", 3.14f}, {"slx_realxmin", -5.0f}, {"slx_realxmax", 5.0f}};
} // namespace

TEST(SurflixProperties, PublishedInDeclarationOrderAfterTheBaseClass)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), propertyCount);
    for (int i = 0; i < propertyCount; ++i)
        EXPECT_STREQ(meta.property(meta.propertyOffset() + i).name(), propertyOrder[i]) << i;
}

TEST(SurflixProperties, ColorsAreEnumeratedByIdentifier)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    const QMetaProperty top = meta.property(meta.indexOfProperty("slx_cl_topcolor"));
    ASSERT_TRUE(top.isEnumType());
    EXPECT_STREQ(top.enumerator().valueToKey(clRed), "clRed");
}

TEST(SurflixProperties, RunTimeConstructionLeavesEveryPropertyZero)
{
    TSurflix surflix;
    for (const char* name : propertyOrder) {
        const QVariant value = surflix.property(name);
        EXPECT_EQ(value.toDouble(), 0.0) << name;
    }
    EXPECT_EQ(surflix.Flastdrawn, 0);
    EXPECT_FLOAT_EQ(SurflixAccess(surflix).Fpi, 3.14159274f);
    EXPECT_EQ(surflix.Ferrortext, errormessages[0]);
    EXPECT_EQ(SurflixAccess(surflix).Fexpr, nullptr);
    ASSERT_EQ(SurflixAccess(surflix).Fvarcount, 2);
    EXPECT_STREQ(SurflixAccess(surflix).Fvarnames[0], "x");
    EXPECT_STREQ(SurflixAccess(surflix).Fvarnames[1], "y");
}

TEST(SurflixProperties, DesignModeAppliesTheDesignDefaults)
{
    DesignModeScope designing;
    TSurflix surflix;
    for (const auto& expected : designDefaults)
        EXPECT_EQ(surflix.property(expected.name), expected.value) << expected.name;
    EXPECT_TRUE(IsDesigning(&surflix));
}

TEST(SurflixProperties, FloatDefaultsAreTheNearestSingles)
{
    DesignModeScope designing;
    TSurflix surflix;
    EXPECT_EQ(SurflixAccess(surflix).Fslx_fun_xlinestep, 0.0500000007f);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmax, 3.14000010f);
}

TEST(SurflixProperties, WritingAPropertyStoresItAndDrawsNothing)
{
    TSurflix surflix;
    surflix.resize(20, 20);
    surflix.slx_cleargraph();
    const QImage before = surflix.Picture()->Bitmap()->Image();
    EXPECT_TRUE(surflix.setProperty("slx_cl_canvascolor", QVariant::fromValue(clWhite)));
    EXPECT_TRUE(surflix.setProperty("slx_graphmargin", 3));
    EXPECT_TRUE(surflix.setProperty("slx_drawxmin", -1.5f));
    EXPECT_EQ(SurflixAccess(surflix).Fslx_cl_canvascolor, clWhite);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_graphmargin, 3);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, -1.5f);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), before);
}

TEST(SurflixRegistration, RegistersTheControlOnTheSamplesPage)
{
    Register();
    const auto& registered = RegisteredComponents();
    const bool found = std::any_of(registered.begin(), registered.end(), [](const RegisteredClass& c) {
        return c.page == "Samples" && c.meta == &TSurflix::staticMetaObject;
    });
    EXPECT_TRUE(found);
}

TEST(SurflixInitialisation, CopiesTheSeparatorOnlyOnce)
{
    const char saved = evalseparator;
    evalseparator = '#';
    SurflixFinalization();
    SurflixInitialization(); // the counter is back at its first value: runs again
    EXPECT_NE(evalseparator, '#');
    evalseparator = '#';
    SurflixInitialization(); // a repeated initialisation copies nothing
    EXPECT_EQ(evalseparator, '#');
    SurflixFinalization();
    evalseparator = saved;
}

struct PlotAreaCase {
    int width, height, margin;
    int left, right, top, bottom;
};

class PlotArea : public ::testing::TestWithParam<PlotAreaCase> {};

TEST_P(PlotArea, FollowsSizeAndMarginUnclamped)
{
    const PlotAreaCase c = GetParam();
    TSurflix surflix;
    surflix.resize(c.width, c.height);
    SurflixAccess(surflix).Fslx_graphmargin = c.margin;
    surflix.slx_cleargraph();
    EXPECT_EQ(surflix.Fleft, c.left);
    EXPECT_EQ(surflix.Fright, c.right);
    EXPECT_EQ(surflix.Ftop, c.top);
    EXPECT_EQ(surflix.Fbottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotArea,
                         ::testing::Values(PlotAreaCase{105, 105, 12, 12, 93, 12, 93},
                                           PlotAreaCase{120, 80, 0, 0, 120, 0, 80},
                                           PlotAreaCase{100, 60, 70, 70, 30, 70, -10}));

TEST_F(SurflixFixture, ClearFillsWithTheCanvasColorOfTheMomentAndKeepsTheRecord)
{
    Prepare(30, 20);
    SurflixAccess(surflix).Fslx_cl_canvascolor = clNavy;
    surflix.Flastdrawn = TSurflix::drawnFormula;
    SurflixAccess(surflix).Flastsource = "x+y";
    surflix.slx_cleargraph();
    EXPECT_EQ(PixelsOf(clNavy).size(), 30u * 20u);
    EXPECT_EQ(surflix.Flastdrawn, 0);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "x+y");

    SurflixAccess(surflix).Fslx_cl_canvascolor = clWhite; // takes effect only at the next clear
    EXPECT_EQ(PixelsOf(clNavy).size(), 30u * 20u);
}

TEST_F(SurflixFixture, ClearKeepsAnExistingBitmapSize)
{
    Prepare(30, 20);
    surflix.resize(50, 40);
    surflix.slx_cleargraph();
    EXPECT_EQ(surflix.Picture()->Bitmap()->Width(), 30);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Height(), 20);
    EXPECT_EQ(surflix.Fright, 50 - 12); // the plot area follows the control all the same
}
