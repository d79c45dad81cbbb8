// Lines, pixels, point markers and texts, placed through the screen mapping.
#include "Surflix.h"

#include "ScreenMapping.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <climits>

namespace {
// A pixel `d` away from `v`. Far-away positions are clamped to the int range, so the
// offset saturates there rather than wrapping round to the other side of the picture.
int near(int v, int d)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX));
}

// The pixel (X, Y): a one-pixel line in the pen colour.
void pixel(TCanvas* canvas, int X, int Y)
{
    canvas->MoveTo(X, Y);
    canvas->LineTo(near(X, 1), near(Y, 1));
}

// The strokes of the marker shape that `pointtype` selects, centred on (X, Y).
void markerStrokes(TCanvas* canvas, int pointtype, int X, int Y)
{
    // A stroke from (X + fromDX, Y + fromDY) to (X + toDX, Y + toDY).
    const auto stroke = [canvas, X, Y](int fromDX, int fromDY, int toDX, int toDY) {
        canvas->MoveTo(near(X, fromDX), near(Y, fromDY));
        canvas->LineTo(near(X, toDX), near(Y, toDY));
    };
    const auto dot = [canvas, X, Y](int dx, int dy) { pixel(canvas, near(X, dx), near(Y, dy)); };

    switch (pointtype) {
    case 1: // square
        stroke(-2, -2, 3, -2);
        stroke(-2, 2, 2, 2);
        stroke(-2, -2, -2, 2);
        stroke(2, 2, 2, -2);
        break;
    case 2: // diamond
        dot(0, -2);
        dot(0, 2);
        dot(-1, -1);
        dot(-1, 1);
        dot(-2, 0);
        dot(2, 0);
        dot(1, -1);
        dot(1, 1);
        break;
    case 3: // plus
        stroke(-2, 0, 3, 0);
        stroke(0, -2, 0, 3);
        break;
    case 4: // cross
        stroke(-2, -2, 3, 3);
        stroke(2, -2, -3, 3);
        break;
    case 5: // triangle up
        stroke(0, -2, 4, 2);
        stroke(0, -2, -4, 2);
        stroke(-3, 1, 3, 1);
        break;
    case 6: // triangle down
        stroke(0, 2, 4, -2);
        stroke(0, 2, -4, -2);
        stroke(-3, -1, 3, -1);
        break;
    default: // dot
        dot(0, 0);
        break;
    }
}

// A marker shape as the pixels its strokes set and where they leave the pen, both relative to
// the centre.
struct MarkerStamp {
    PixelStamp pixels;
    QPoint penEnd;
};

constexpr int shapeCount = 7; // the dot, then shapes 1 to 6

int shapeOf(int pointtype)
{
    return pointtype >= 1 && pointtype < shapeCount ? pointtype : 0;
}

// Taken once from the strokes themselves, drawn on a scratch surface with room all round.
const MarkerStamp& stampOf(int pointtype)
{
    static const std::array<MarkerStamp, shapeCount> stamps = [] {
        constexpr int centre = 8;
        std::array<MarkerStamp, shapeCount> made;
        for (int shape = 0; shape < shapeCount; ++shape) {
            QImage scratch(2 * centre + 1, 2 * centre + 1, QImage::Format_RGB32);
            scratch.fill(Qt::black);
            TCanvas canvas(scratch);
            canvas.Pen.Color = clWhite;
            markerStrokes(&canvas, shape, centre, centre);
            MarkerStamp& stamp = made[shape];
            for (int y = 0; y < scratch.height(); ++y)
                for (int x = 0; x < scratch.width(); ++x)
                    if (scratch.pixel(x, y) != QColor(Qt::black).rgb()) {
                        stamp.pixels.offsets.push_back(QPoint(x - centre, y - centre));
                        stamp.pixels.bounds |= QRect(x - centre, y - centre, 1, 1);
                    }
            stamp.penEnd = canvas.PenPos() - QPoint(centre, centre);
        }
        return made;
    }();
    return stamps[shapeOf(pointtype)];
}
} // namespace

void TSurflix::slx_line(float x1, float y1, float x2, float y2, TColor color)
{
    TCanvas* canvas = pencanvas(color);
    const ScreenMapping mapping = screenmapping();
    // The axes and the frame are kept where the raster has them: straight lines gain nothing
    // from their real ends, which often lie on a pixel's edge (the x axis of a symmetric range
    // does), where a vector file at its own size shows a blurred double line.
    const ScreenPoint from = PixelCentred(mapping.pixelRowFirst(x1, y1));
    drawsegment(canvas, from, PixelCentred(mapping.pixelRowFirst(x2, y2)));
}

void TSurflix::putpixel(int X, int Y)
{
    pixel(Canvas(), X, Y);
}

void TSurflix::slx_putpixel(float x, float y, TColor color)
{
    TCanvas* canvas = pencanvas(color);
    drawmarker(canvas, screenmapping().pointColumnFirst(x, y));
}

void TSurflix::drawsegment(TCanvas* canvas, const ScreenPoint& from, const ScreenPoint& to)
{
    canvas->MoveTo(from.pixel, from.real);
    canvas->LineTo(to.pixel, to.real);
}

void TSurflix::drawmarker(TCanvas* canvas, const ScreenPoint& centre)
{
    std::optional<TMarkerStamper> stamper;
    drawmarker(canvas, stamper, centre);
}

void TSurflix::drawmarker(TCanvas* canvas, std::optional<TMarkerStamper>& stamper, const ScreenPoint& centre)
{
    if (!stamper)
        stamper.emplace(*canvas);
    const int X = centre.pixel.x(), Y = centre.pixel.y();
    // A marker wholly inside the picture needs no clipping: its pixels are set directly, and the
    // pen is left where the strokes would leave it.
    const MarkerStamp& stamp = stampOf(Fslx_pointtype);
    if (stamper->StampInside(X, Y, stamp.pixels)) {
        canvas->MoveTo(X + stamp.penEnd.x(), Y + stamp.penEnd.y());
        return;
    }
    // A record keeps the strokes centred where the marker really lies rather than on its pixel.
    canvas->SetRecordOffset(centre.real - QPointF(centre.pixel) - QPointF(0.5, 0.5));
    markerStrokes(canvas, shapeOf(Fslx_pointtype), X, Y);
    canvas->SetRecordOffset({});
}

bool TSurflix::keepsrecord()
{
    TBitmap* bitmap = Picture()->Bitmap();
    return !bitmap || bitmap->Canvas()->Record() != nullptr;
}

void TSurflix::slx_textxy(float x, float y, const char* text, TColor color)
{
    const int X = slx_convertxvaluetoscreen(x);
    const int Y = slx_convertyvaluetoscreen(y);
    textat({X, Y}, text, color);
}

void TSurflix::textat(QPoint topLeft, const char* text, TColor color)
{
    TCanvas* canvas = Canvas();
    canvas->Font.Color = color;
    const TBrushStyle previousStyle = canvas->Brush.Style;
    canvas->Brush.Style = bsClear;
    canvas->TextOut(topLeft.x(), topLeft.y(), text);
    canvas->Brush.Style = previousStyle;
}
