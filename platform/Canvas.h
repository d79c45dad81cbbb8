#pragma once
// Drawing surface of a bitmap, following the class library's canvas rules: LineTo
// leaves out its end pixel, TextOut is anchored at the text's top-left corner.

#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

namespace Vcl {

class CanvasRecord;
struct LineRun;

enum TBrushStyle { bsSolid, bsClear };

// Right and Bottom are exclusive.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    TColor Color = clBlack;
};

// A shape of pixels, as offsets from its centre, with the rectangle that holds them all.
struct PixelStamp {
    std::vector<QPoint> offsets;
    QRect bounds;
};

class TCanvas {
public:
    // Draws on `surface` (Format_RGB32 or Format_RGB888), which must outlive the canvas.
    explicit TCanvas(QImage& surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Called after every drawing operation; the picture control schedules its repaint here.
    std::function<void()> OnChange;

    void MoveTo(int X, int Y);
    // One-pixel line in Pen.Color from PenPos() to (X, Y), the end pixel excluded.
    void LineTo(int X, int Y);
    // MoveTo and LineTo of `pixel`, told where the end really lies before it was truncated to
    // its pixel, in the same coordinates (pixel (X, Y) covers X to X + 1 and Y to Y + 1). The
    // pixels set are the same; a record keeps the line between the real ends, to be drawn smooth
    // at a higher resolution. After the calls without one, the pen's pixel centre is its real end.
    void MoveTo(QPoint pixel, QPointF real);
    void LineTo(QPoint pixel, QPointF real);
    // Moves what the record keeps of MoveTo(X, Y) and LineTo(X, Y) by `offset`, until it is set
    // again: a shape of pixels around a truncated position is kept where it really lies.
    void SetRecordOffset(QPointF offset);
    void FillRect(const TRect& rect);
    // Fills the polygon with `corners` (in the coordinates of the real MoveTo) in Brush.Color:
    // the pixels whose centres lie inside it (PolygonFill.h). A record keeps the polygon itself,
    // to be filled without rows showing at a higher resolution.
    void FillPolygon(const QPolygonF& corners);
    // UTF-8 text in Font.Color, unantialiased; bsSolid fills its box with Brush.Color first.
    // Both draw and measure the characters that show (DrawnText.h).
    void TextOut(int X, int Y, const char* text);
    QSize TextExtent(const char* text) const;
    // The characters of `text` that TextOut draws, elided at the end ("…") to at most `width`
    // pixels; nothing where not even the ellipsis fits.
    QString FittedText(const QString& text, int width) const;
    QPoint PenPos() const;
    // The face every TextOut uses: "DejaVu Sans", 11 pixels, no antialiasing.
    const QFont& TextFont() const;

    // Keeps a record of the shapes drawn from now on (see CanvasRecord.h), for pictures at
    // another resolution; drawing without one costs nothing extra. A drawing that the record
    // keeps as an image makes it at `devicePixels` device pixels a pixel.
    void StartRecording(int devicePixels = 2);
    int RecordResolution() const;
    // The surface itself, for a drawing that sets its pixels directly; it calls PixelsChanged
    // when it is done. A record keeps such a drawing only as the image it is given.
    QImage& DirectPixels();
    void PixelsChanged() const;
    void RecordImage(std::shared_ptr<const QImage> image);
    // Drops the record.
    void StopRecording();
    // nullptr unless recording.
    const CanvasRecord* Record() const;

private:
    friend class TMarkerStamper;
    void SetRun(const LineRun& run);
    void Changed() const;

    QImage& surface_;
    QPoint penPos_;
    // Only kept while recording.
    QPointF penReal_;
    QPointF recordOffset_;
    QFont textFont_;
    std::unique_ptr<CanvasRecord> record_;
    int recordResolution_ = 2;
};

// Markers set straight into the canvas's surface, with its size, rows and format, the pen's
// pixel and whether the canvas records taken once, so that one stamper can serve a whole
// cloud of markers: one drawing loop, during which nothing may resize, convert or share the
// surface, or change the pen's colour or the recording.
class TMarkerStamper {
public:
    explicit TMarkerStamper(TCanvas& canvas);
    // Sets the stamp's pixels around (X, Y) in the pen's colour if every one of them lies
    // inside the surface and the canvas keeps no record; otherwise sets nothing and returns
    // false, and the caller draws the shape with strokes, which clip (and are recorded). The
    // pen does not move.
    bool StampInside(int X, int Y, const PixelStamp& stamp);

private:
    TCanvas& canvas_;
    bool recording_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_, height_;
    QImage::Format format_;
    QRgb rgb_;
};

} // namespace Vcl

// The class library's canvas, a name of programs' own.
using Vcl::TCanvas;
