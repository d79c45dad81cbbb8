// The control on a screen with two device pixels per pixel: it shows its plot drawn at
// device resolution, keeps its bitmap at the logical size, and draws again at device
// resolution when the ratio rises over a plot drawn without a record, coloured and turned too.
#include "CanvasRecord.h"
#include "CanvasReplay.h"
#include "FlatBlocks.h"
#include "ScaledAgainstPlain.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <set>
#include <utility>

namespace {
// Before the QApplication exists: this executable's screens have a device pixel ratio of 2.
const bool twiceTheDensity = qputenv("QT_SCALE_FACTOR", "2");

class HighDensity : public SurflixFixture {
protected:
    QImage Shown()
    {
        surflix.show();
        QApplication::processEvents();
        return surflix.grab().toImage();
    }
    QRgb Background() const { return ToRgb(SurflixAccess(surflix).Fslx_cl_canvascolor); }
};

TEST_F(HighDensity, ThePlotIsDrawnAtDeviceResolutionAndTheBitmapStaysLogical)
{
    ASSERT_TRUE(twiceTheDensity);
    ASSERT_EQ(surflix.devicePixelRatioF(), 2.0);
    Prepare(280, 200);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(560, 400));
    EXPECT_LT(FlatBlockShare(shown, Background()), 0.5);
    // The saved picture is the logical one, pixel for pixel as at a ratio of 1.
    const TBitmap* bitmap = surflix.Picture()->Bitmap();
    EXPECT_EQ(QSize(bitmap->Width(), bitmap->Height()), QSize(280, 200));
    TSurflix plain;
    PrepareControl(plain, 280, 200, [](TSurflix& s) { s.Canvas()->StopRecording(); });
    ASSERT_EQ(plain.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    EXPECT_EQ(bitmap->Image(), plain.Picture()->Bitmap()->Image());
}

TEST_F(HighDensity, ARatioRiseOverAPlotWithoutARecordDrawsItAgain)
{
    Prepare(200, 160);
    // As if drawn on a screen of ratio 1 before the window moved.
    surflix.Canvas()->StopRecording();
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    EXPECT_EQ(FlatBlockShare(Shown(), Background()), 1.0) << "the first paint can only blow up the pixels";
    QApplication::processEvents(); // the redraw that the paint asked for
    const CanvasRecord* record = surflix.Picture()->Bitmap()->Canvas()->Record();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->Complete());
    EXPECT_LT(FlatBlockShare(Shown(), Background()), 0.5);
}

// The pixels of an image other than the background: how many, and the rectangle they span.
struct Drawn {
    int count = 0;
    QRect area;
};

Drawn DrawnIn(const QImage& image, QRgb background)
{
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++drawn.count;
                drawn.area |= QRect(x, y, 1, 1);
            }
    return drawn;
}

// Labels and markers keep their physical size at two device pixels a pixel: twice as many
// pixels across, not the same number drawn finer.
TEST_F(HighDensity, LabelsAndMarkersKeepTheirPhysicalSize)
{
    QTemporaryDir dir;
    const QString onePoint = dir.filePath("one.txt"), none = dir.filePath("none.txt");
    for (const auto& [path, content] : {std::pair{onePoint, "0 0 0\n"}, std::pair{none, ""}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const auto plotAlone = [&](const QString& file, bool labels) {
        Prepare(200, 160);
        SurflixAccess(surflix).Fslx_pointfun_autosize = false;
        SurflixAccess(surflix).Fslx_drawaxises = false;
        SurflixAccess(surflix).Fslx_drawnumbers = labels;
        EXPECT_EQ(surflix.slx_drawfrompoints(QFile::encodeName(file).constData()), 0);
        return std::pair{DrawnIn(surflix.Picture()->Bitmap()->Image(), Background()), DrawnIn(Shown(), Background())};
    };

    const auto [marker, shownMarker] = plotAlone(onePoint, false);
    ASSERT_GT(marker.area.width(), 2);
    EXPECT_NEAR(shownMarker.area.width(), 2 * marker.area.width(), 2);
    EXPECT_NEAR(shownMarker.area.height(), 2 * marker.area.height(), 2);

    // Glyphs of twice the size take some four times the pixels, six with their smoothed
    // edges; glyphs of the same size in device pixels would take as many, twice the size
    // sixteen times.
    const auto [labels, shownLabels] = plotAlone(none, true);
    ASSERT_GT(labels.count, 20);
    const double growth = double(shownLabels.count) / labels.count;
    EXPECT_GT(growth, 2.5);
    EXPECT_LT(growth, 10.0);
}

TEST_F(HighDensity, WithoutALastPlotTheRatioRiseKeepsThePicture)
{
    Prepare(120, 90);
    surflix.Canvas()->StopRecording();
    surflix.slx_line(-10, -10, 10, 10, clWhite); // drawn directly: nothing to repeat
    const QImage before = surflix.Picture()->Bitmap()->Image();
    Shown();
    QApplication::processEvents();
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), before);
    EXPECT_EQ(FlatBlockShare(Shown(), Background()), 1.0);
}
} // namespace

namespace {
// Drawn again at one device pixel a pixel, the record puts nearly every drawn pixel where
// the raster has it: the shapes are in the right places, in the right colours.
TEST_F(HighDensity, TheRecordAtOnePixelAPixelMatchesTheRaster)
{
    Prepare(400, 300);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    TBitmap& bitmap = *surflix.Picture()->Bitmap();
    ASSERT_TRUE(HasCompleteRecord(bitmap));
    QImage replayed(bitmap.Image().size(), QImage::Format_RGB32);
    QPainter painter(&replayed);
    ReplayRecord(*bitmap.Canvas()->Record(), bitmap.Canvas()->TextFont(), painter);
    painter.end();
    const QImage raster = bitmap.Image();
    int drawn = 0, same = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) == Background())
                continue;
            ++drawn;
            same += replayed.pixel(x, y) == raster.pixel(x, y);
        }
    }
    ASSERT_GT(drawn, 1000);
    // Not all: the replay smooths the labels' glyphs, and the painter may take a sloping
    // line's step a pixel apart from the raster. A shift by one pixel drops this to 2/3.
    EXPECT_GE(double(same) / drawn, 0.85);
}
} // namespace

// Colour by height with its bar, in a turned view: the mesh is drawn at device resolution, and
// the bar's strip fills its device pixels with the map's colours, without gaps between rows.
TEST_F(HighDensity, AColoredTurnedPlotAndItsBarAreDrawnAtDeviceResolution)
{
    Prepare(400, 300);
    SurflixAccess(surflix).Fslx_colorbyheight = true;
    SurflixAccess(surflix).Fslx_azimuth = 30;
    SurflixAccess(surflix).Fslx_tilt = 10;
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const QImage shown = Shown().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(800, 600));
    const int right = surflix.Fright;
    ASSERT_LT(right, 400 - SurflixAccess(surflix).Fslx_graphmargin) << "room for the bar";
    EXPECT_LT(FlatBlockShare(shown.copy(0, 0, 2 * (right + 1), 600), Background()), 0.5);

    std::set<QRgb> mapColors;
    for (const TColor color : ColorMaps::TableOf(ColorMaps::viridis))
        mapColors.insert(ToRgb(color));
    // The strip: the first column right of the plot area in a colour of the map, 12 pixels wide.
    int stripLeft = -1;
    for (int x = 2 * (right + 1); x < shown.width() && stripLeft < 0; ++x)
        if (mapColors.count(shown.pixel(x, 2 * ((surflix.Ftop + surflix.Fbottom) / 2))))
            stripLeft = x;
    ASSERT_GT(stripLeft, 0);
    for (int y = 2 * surflix.Ftop; y < 2 * (surflix.Fbottom + 1); ++y)
        for (int x = stripLeft; x < stripLeft + 2 * 12; ++x)
            ASSERT_TRUE(mapColors.count(shown.pixel(x, y))) << "device pixel " << x << "," << y;
}

// The box's panes on the screen: every device pixel of a pane pixel amid pane pixels has the
// pane's colour, as the logical picture has it, with no rows of canvas between.
TEST_F(HighDensity, TheBoxsPanesAreWhole)
{
    Prepare(400, 300);
    surflix.set_slx_axesstyle(AxesStyles::asBox);
    surflix.set_slx_cl_panecolor(clNavy);
    surflix.set_slx_azimuth(30);
    surflix.set_slx_tilt(20);
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    const ScaledMismatch result =
        CompareScaledToPlain(surflix.Picture()->Bitmap()->Image(), Shown(), 2, {ToRgb(clNavy), Background()});
    EXPECT_GT(result.checked, 400 * 300);
    EXPECT_EQ(result.mismatched, 0) << "first at " << result.first.x() << "," << result.first.y();
}
