// TImage: bitmap creation on canvas access, and showing the bitmap unscaled.
#include "Component.h"
#include "Image.h"
#include "PixelSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

namespace {

TEST(Image, CanvasCreatesABitmapOfTheControlSizeOnlyWhenThereIsNone)
{
    TImage image;
    image.resize(30, 20);
    EXPECT_TRUE(image.Picture()->Empty());
    TCanvas* canvas = image.Canvas();
    TBitmap* bitmap = image.Picture()->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(QSize(bitmap->Width(), bitmap->Height()), QSize(30, 20));
    EXPECT_EQ(canvas, bitmap->Canvas());

    image.resize(50, 40); // an existing bitmap keeps its size
    EXPECT_EQ(image.Canvas(), canvas);
    EXPECT_EQ(image.Picture()->Bitmap(), bitmap);
    EXPECT_EQ(bitmap->Width(), 30);

    image.Picture()->Clear();
    EXPECT_TRUE(image.Picture()->Empty());
    EXPECT_EQ(image.Picture()->Bitmap(), nullptr);
    image.Canvas();
    EXPECT_EQ(QSize(image.Picture()->Bitmap()->Width(), image.Picture()->Bitmap()->Height()), QSize(50, 40));
    EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(50, 40));
}

TEST(Image, ZeroSizedControlGetsAnEmptyBitmap)
{
    TImage image;
    image.resize(0, 0);
    TCanvas* canvas = image.Canvas();
    canvas->FillRect({0, 0, 10, 10});
    canvas->MoveTo(0, 0);
    canvas->LineTo(5, 5);
    EXPECT_EQ(image.Picture()->Bitmap()->Width(), 0);
}

// What the control shows: rendered through its own paint event.
QImage Shown(TImage& image)
{
    QApplication::processEvents();
    return image.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Image, ShowsTheBitmapUnscaledAtTheTopLeftAndTracksDrawing)
{
    QWidget window;
    window.resize(60, 60);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(clLime));
    window.setPalette(palette);
    TImage image(&window);
    image.setGeometry(0, 0, 40, 30);
    window.show();

    TCanvas* canvas = image.Canvas();
    canvas->Brush.Color = clNavy;
    canvas->FillRect({0, 0, 40, 30});
    image.resize(50, 40); // the bitmap stays 40 x 30; the rest shows the window
    QImage shown = Shown(image);
    EXPECT_EQ(shown.pixel(39, 29), ToRgb(clNavy));
    EXPECT_EQ(shown.pixel(45, 35), ToRgb(clLime));
    EXPECT_EQ(shown.pixel(45, 5), ToRgb(clLime));

    canvas->Pen.Color = clRed;
    canvas->MoveTo(3, 4);
    canvas->LineTo(4, 5);
    EXPECT_EQ(Shown(image).pixel(3, 4), ToRgb(clRed));

    image.Picture()->Clear(); // nothing to show: the window's background
    EXPECT_EQ(Shown(image).pixel(3, 4), ToRgb(clLime));
}

// An image of 80 x 60 named `name`, in design mode or not, with or without a picture.
QImage ShownImage(const QString& name, bool designing, bool withPicture)
{
    TImage image;
    image.setObjectName(name);
    image.resize(80, 60);
    SetDesigning(&image, designing);
    if (withPicture) {
        image.Canvas()->Brush.Color = clWhite;
        image.Canvas()->FillRect({0, 0, 80, 60});
    }
    return Shown(image);
}

TEST(Image, WhileDesignedWithoutAPictureShowsADashedOutlineAndItsName)
{
    const QImage shown = ShownImage("Image1", true, false);
    const QRgb outline = TImage::designOutlineColor.rgb();
    // Each edge drawn in dashes: a good part of it, never the whole.
    for (const QRect& edge : {QRect(0, 0, 80, 1), QRect(0, 59, 80, 1), QRect(0, 0, 1, 60), QRect(79, 0, 1, 60)}) {
        const int drawn = CountOf(shown, edge, outline);
        const int length = edge.width() * edge.height();
        EXPECT_GT(drawn, length / 4) << edge.x() << "," << edge.y();
        EXPECT_LT(drawn, length) << edge.x() << "," << edge.y();
    }
    // The name, inside the outline: another name shows other pixels there.
    const QRect inside(1, 1, 78, 58);
    EXPECT_NE(shown.copy(inside), ShownImage("Image2", true, false).copy(inside));
    EXPECT_NE(shown.copy(inside), ShownImage("Image1", false, false).copy(inside));
}

TEST(Image, ShowsNoDesignOutlineAtRunTimeNorOverAPicture)
{
    const struct {
        bool designing, withPicture;
    } cases[] = {{false, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        const QImage shown = ShownImage("Image1", c.designing, c.withPicture);
        EXPECT_EQ(CountOf(shown, shown.rect(), TImage::designOutlineColor.rgb()), 0)
            << "designing " << c.designing << ", picture " << c.withPicture;
        if (c.withPicture) {
            EXPECT_EQ(CountOf(shown, shown.rect(), ToRgb(clWhite)), 80 * 60);
        }
    }
}

// Repaint requests are coalesced: thousands of segments lead to one paint.
class CountingImage : public TImage {
public:
    using TImage::TImage;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TImage::paintEvent(event);
    }
};

TEST(Image, ManyDrawingOperationsLeadToOnePaint)
{
    CountingImage image;
    image.resize(40, 40);
    image.show();
    QApplication::processEvents();
    image.paints = 0;
    TCanvas* canvas = image.Canvas();
    for (int i = 0; i < 1000; ++i) {
        canvas->MoveTo(i % 40, 0);
        canvas->LineTo(0, i % 40);
    }
    QApplication::processEvents();
    EXPECT_EQ(image.paints, 1);
    canvas->LineTo(20, 20); // and after the paint, the next change asks again
    QApplication::processEvents();
    EXPECT_EQ(image.paints, 2);
}

} // namespace
