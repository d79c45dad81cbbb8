// Several plots in one picture: redraws repeat every plot since the last clearing, in order, and
// a self-redrawing control adds plots to its picture between slx_beginoverlay and slx_endoverlay.
#include "DifferingPixels.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr int width = 300, height = 220, nodes = 19;

// A plane through the formula's waves, so that the two surfaces cross.
std::vector<float> Slope(const TSurflix& s)
{
    std::vector<float> heights;
    for (int r = 0; r < nodes; ++r)
        for (int c = 0; c < nodes; ++c) {
            const double x = std::lerp(double(SurflixAccess(s).Fslx_drawxmin), double(SurflixAccess(s).Fslx_drawxmax), double(c) / (nodes - 1));
            const double z = std::lerp(double(SurflixAccess(s).Fslx_drawzmin), double(SurflixAccess(s).Fslx_drawzmax), double(r) / (nodes - 1));
            heights.push_back(static_cast<float>(0.3 * x - 0.2 * z));
        }
    return heights;
}

using Plot = std::function<void(TSurflix&)>;

const Plot waves = [](TSurflix& s) {
    SurflixAccess(s).Fslx_cl_topcolor = clRed;
    SurflixAccess(s).Fslx_cl_bottomcolor = clLime;
    ASSERT_EQ(s.slx_drawfromfunction("sin(x)*sin(y)"), 0);
};
const Plot plane = [](TSurflix& s) {
    SurflixAccess(s).Fslx_cl_topcolor = clBlue;
    SurflixAccess(s).Fslx_cl_bottomcolor = clYellow;
    ASSERT_EQ(s.slx_drawfromgrid(Slope(s), nodes, nodes), 0);
};
const Plot ridge = [](TSurflix& s) {
    SurflixAccess(s).Fslx_cl_topcolor = clFuchsia;
    SurflixAccess(s).Fslx_cl_bottomcolor = clAqua;
    ASSERT_EQ(s.slx_drawfromfunction("x*x/5-y"), 0);
};

struct Style {
    const char* name;
    SurfaceStyles::TSurfaceStyle style;
};
const Style styles[] = {{"wire", SurfaceStyles::ssWire}, {"filled", SurfaceStyles::ssFilled},
                        {"filled with lines", SurfaceStyles::ssFilledWire}};

void Settings(TSurflix& s, SurfaceStyles::TSurfaceStyle style, float azimuth = 250, float tilt = 30)
{
    SurflixAccess(s).Fslx_surfacestyle = style;
    SurflixAccess(s).Fslx_azimuth = azimuth;
    SurflixAccess(s).Fslx_tilt = tilt;
    // Each surface in its own colours; axes drawn with each plot would cover the one before.
    SurflixAccess(s).Fslx_colorbyheight = false;
    SurflixAccess(s).Fslx_drawaxises = false;
    SurflixAccess(s).Fslx_drawnumbers = false;
}

// The picture that a cleared control of the test's size shows after the plots.
QImage Drawn(SurfaceStyles::TSurfaceStyle style, const std::vector<Plot>& plots, float azimuth = 250)
{
    TSurflix fresh;
    PrepareControl(fresh, width, height, [&](TSurflix& s) { Settings(s, style, azimuth); });
    for (const Plot& plot : plots)
        plot(fresh);
    return fresh.Picture()->Bitmap()->Image().copy();
}

QImage Image(TSurflix& s) { return s.Picture()->Bitmap()->Image().copy(); }

} // namespace

// Filled, the surface nearer the eye shows whichever was drawn first: only ties along the
// line where they cross may come out differently.
TEST(SeveralPlots, IntersectingFormulaAndGridComeOutAlikeInEitherOrder)
{
    const QImage wavesFirst = Drawn(SurfaceStyles::ssFilled, {waves, plane});
    const QImage planeFirst = Drawn(SurfaceStyles::ssFilled, {plane, waves});
    EXPECT_LT(DifferingPixels(wavesFirst, planeFirst), 40);
    // Both are in the picture: it differs from each one alone in many pixels.
    EXPECT_GT(DifferingPixels(wavesFirst, Drawn(SurfaceStyles::ssFilled, {waves})), 1000);
    EXPECT_GT(DifferingPixels(wavesFirst, Drawn(SurfaceStyles::ssFilled, {plane})), 1000);
}

// In every style the redraw repeats the plots in the order they were drawn: wire lines drawn
// later cover earlier ones, so the wrong order shows.
TEST(SeveralPlots, RedrawRepeatsEveryPlotSinceTheClearingInOrder)
{
    const std::vector<std::vector<Plot>> cases = {{waves}, {plane}, {waves, plane}, {plane, waves}, {waves, plane, ridge}};
    for (const Style& style : styles)
        for (std::size_t c = 0; c < cases.size(); ++c) {
            SCOPED_TRACE(testing::Message() << style.name << ", case " << c);
            TSurflix s;
            PrepareControl(s, width, height, [&](TSurflix& control) { Settings(control, style.style); });
            for (const Plot& plot : cases[c])
                plot(s);
            const QImage drawn = Image(s);
            QSignalSpy plotted(&s, &TSurflix::plotted);
            s.slx_redrawlast();
            EXPECT_EQ(plotted.count(), 1) << "plotted once the picture is final";
            EXPECT_EQ(Image(s), drawn);
            // The records stay: a second redraw gives the same picture again.
            s.slx_redrawlast();
            EXPECT_EQ(Image(s), drawn);
        }
}

TEST(SeveralPlots, ClearingForgetsTheEarlierPlots)
{
    TSurflix s;
    PrepareControl(s, width, height, [](TSurflix& control) { Settings(control, SurfaceStyles::ssFilled); });
    waves(s);
    plane(s);
    s.slx_cleargraph();
    ridge(s);
    s.slx_redrawlast();
    EXPECT_EQ(Image(s), Drawn(SurfaceStyles::ssFilled, {ridge}));
}

// A self-redrawing control starts each plot on a fresh picture, unless the plots overlay; its
// redraws after a setting changes or a resize repeat all the plots of the picture.
TEST(SeveralPlots, SelfRedrawingControlOverlaysPlotsAndRedrawsThemAll)
{
    TSurflix s;
    s.resize(width, height);
    ApplyDemonstrationValues(s);
    Settings(s, SurfaceStyles::ssFilled);
    s.set_slx_autoredraw(true);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QSignalSpy plotted(&s, &TSurflix::plotted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.redrawPending(); }, 5000));
    QCoreApplication::processEvents();

    waves(s);
    plane(s);
    EXPECT_EQ(Image(s), Drawn(SurfaceStyles::ssFilled, {plane})) << "without overlaying, a plot starts afresh";

    waves(s);
    EXPECT_FALSE(s.slx_overlaying());
    s.slx_beginoverlay();
    EXPECT_TRUE(s.slx_overlaying());
    plane(s);
    s.slx_endoverlay();
    EXPECT_FALSE(s.slx_overlaying());
    EXPECT_EQ(Image(s), Drawn(SurfaceStyles::ssFilled, {waves, plane}));

    plotted.clear();
    s.set_slx_azimuth(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plotted.count() >= 1; }, 10000));
    EXPECT_EQ(Image(s), Drawn(SurfaceStyles::ssFilled, {waves, plane}, 200));

    plotted.clear();
    s.resize(width + 40, height + 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plotted.count() >= 1; }, 10000));
    TSurflix larger;
    PrepareControl(larger, width + 40, height + 30, [](TSurflix& control) { Settings(control, SurfaceStyles::ssFilled, 200); });
    waves(larger);
    plane(larger);
    EXPECT_EQ(Image(s), Image(larger));
}

namespace {
// A data file of a grid of 9 × 9 nodes over [from, to] in x and depth.
QString GridFile(const QTemporaryDir& dir, const char* name, double from, double to, double (*f)(double, double))
{
    QByteArray text;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const double x = std::lerp(from, to, c / 8.0), z = std::lerp(from, to, r / 8.0);
            text += QByteArray::number(x) + ' ' + QByteArray::number(z) + ' ' + QByteArray::number(f(x, z)) + '\n';
        }
        text += '\n';
    }
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text + '\n');
    return file.fileName();
}
} // namespace

// In an overlay a data file that joins the picture is drawn in the frame the first plot fitted,
// as the blocks of one file are: a cap and a tent inside a bowl's extent come out as the file
// holding all three.
// Outside an overlay each data file fits itself, as it always has. Redraws keep the difference.
TEST(SeveralPlots, InAnOverlayADataFileKeepsThePicturesFrame)
{
    QTemporaryDir dir;
    const QString bowl = GridFile(dir, "bowl.dat", -3, 3, [](double x, double z) { return (x * x + z * z) / 4 - 2; });
    const QString cap = GridFile(dir, "cap.dat", -1, 1, [](double x, double z) { return 1 - x * x - z * z; });
    const QString tent = GridFile(dir, "tent.dat", 1.5, 2.5, [](double x, double z) { return 1 - std::fabs(x - 2) - std::fabs(z - 2); });
    QFile both(dir.filePath("both.dat"));
    ASSERT_TRUE(both.open(QIODevice::WriteOnly));
    for (const QString& name : {bowl, cap, tent}) {
        QFile part(name);
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        both.write(part.readAll());
    }
    both.close();
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        const auto drawn = [&](const std::vector<QString>& files, bool overlay) {
            TSurflix s;
            // Turned, the blocks of one file hide each other's wire, while a wire plot hides no
            // later plot; at the fixed view neither hides.
            const bool fixed = style.style == SurfaceStyles::ssWire;
            PrepareControl(s, width, height,
                           [&](TSurflix& control) { Settings(control, style.style, fixed ? 0 : 250, fixed ? 0 : 30); });
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (i == 1 && overlay)
                    s.slx_beginoverlay();
                EXPECT_EQ(s.slx_drawfromdatafile(files[i]), 0);
            }
            s.slx_endoverlay();
            const QImage picture = Image(s);
            s.slx_redrawlast();
            EXPECT_EQ(Image(s), picture) << "the redraw draws the picture again";
            return picture;
        };
        const QImage overlaid = drawn({bowl, cap, tent}, true);
        EXPECT_EQ(overlaid, drawn({both.fileName()}, false));
        EXPECT_GT(DifferingPixels(overlaid, drawn({bowl}, false)), 100) << "the cap is drawn";
        EXPECT_GT(DifferingPixels(drawn({bowl, cap, tent}, false), overlaid), 100) << "outside an overlay each fits itself";
    }
}
