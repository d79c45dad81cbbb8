#include "Canvas.h"

#include "CanvasRecord.h"
#include "DrawnText.h"
#include "LineRaster.h"
#include "PolygonFill.h"
#include "VectorState.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <utility>

namespace Vcl {

namespace {

// Pixel writers for the two surface formats a bitmap uses.
struct Rgb32Pixel {
    static constexpr int Bytes = 4;
    QRgb rgb;
    void operator()(uchar* p) const { *reinterpret_cast<QRgb*>(p) = rgb; }
};

struct Rgb888Pixel {
    static constexpr int Bytes = 3;
    uchar red, green, blue;
    void operator()(uchar* p) const
    {
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }
};

// Calls body(writer) with the writer of the colour rgb for a surface of this format.
template <typename Body>
void WithPixelWriter(QImage::Format format, QRgb rgb, Body&& body)
{
    switch (format) {
    case QImage::Format_RGB32:
        body(Rgb32Pixel{rgb});
        break;
    case QImage::Format_RGB888:
        body(Rgb888Pixel{uchar(qRed(rgb)), uchar(qGreen(rgb)), uchar(qBlue(rgb))});
        break;
    default:
        Q_ASSERT_X(format == QImage::Format_Invalid, "TCanvas", "surface format not supported");
        break;
    }
}

template <typename Body>
void WithPixelWriter(const QImage& surface, TColor color, Body&& body)
{
    WithPixelWriter(surface.format(), ToRgb(color), std::forward<Body>(body));
}

QFont DefaultTextFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    // Every glyph pixel must have exactly the font colour, and the glyph shapes must not
    // depend on the desktop's hinting settings.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

TCanvas::TCanvas(QImage& surface)
    : surface_(surface)
    , textFont_(DefaultTextFont())
{
}

TCanvas::~TCanvas() = default;

namespace {
QPointF centreOf(QPoint pixel) { return QPointF(pixel) + QPointF(0.5, 0.5); }
} // namespace

void TCanvas::MoveTo(int X, int Y)
{
    penPos_ = QPoint(X, Y);
    if (record_)
        penReal_ = centreOf(penPos_);
}

void TCanvas::MoveTo(QPoint pixel, QPointF real)
{
    penPos_ = pixel;
    if (record_)
        penReal_ = real;
}

void TCanvas::LineTo(int X, int Y)
{
    const QPoint to(X, Y);
    const LineRun run = ClipLine(penPos_, to, surface_.size());
    if (record_) {
        if (run.count != 0)
            record_->AddLine(penPos_, to, run, Pen.Color, recordOffset_);
        penReal_ = centreOf(to);
    }
    penPos_ = to;
    SetRun(run);
}

void TCanvas::LineTo(QPoint pixel, QPointF real)
{
    const LineRun run = ClipLine(penPos_, pixel, surface_.size());
    if (record_) {
        if (run.count != 0)
            record_->AddLine(penPos_, pixel, run, Pen.Color, penReal_, real);
        penReal_ = real;
    }
    penPos_ = pixel;
    SetRun(run);
}

void TCanvas::SetRecordOffset(QPointF offset) { recordOffset_ = offset; }

void TCanvas::SetRun(const LineRun& run)
{
    if (run.count == 0)
        return;
    uchar* bits = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    WithPixelWriter(surface_, Pen.Color, [&](auto put) {
        constexpr int bytes = decltype(put)::Bytes;
        auto offset = [&](QPoint p) { return p.y() * stride + p.x() * qsizetype(bytes); };
        WalkRun(run, offset(run.first), offset(run.majorStep), offset(run.minorStep),
                [&](qsizetype at) { put(bits + at); });
    });
    Changed();
}

TMarkerStamper::TMarkerStamper(TCanvas& canvas)
    : canvas_(canvas)
    , recording_(canvas.record_ != nullptr)
    , width_(canvas.surface_.width())
    , height_(canvas.surface_.height())
    , format_(canvas.surface_.format())
    , rgb_(ToRgb(canvas.Pen.Color))
{
    if (recording_)
        return;
    bits_ = canvas.surface_.bits();
    stride_ = canvas.surface_.bytesPerLine();
}

bool TMarkerStamper::StampInside(int X, int Y, const PixelStamp& stamp)
{
    // A canvas that keeps its record draws markers stroke by stroke, so that the record
    // holds each of them.
    if (recording_)
        return false;
    const QRect& b = stamp.bounds;
    if (static_cast<long long>(X) + b.left() < 0 || static_cast<long long>(Y) + b.top() < 0
        || static_cast<long long>(X) + b.right() >= width_ || static_cast<long long>(Y) + b.bottom() >= height_)
        return false;
    WithPixelWriter(format_, rgb_, [&](auto put) {
        constexpr int bytes = decltype(put)::Bytes;
        uchar* centre = bits_ + Y * stride_ + X * qsizetype(bytes);
        for (const QPoint& o : stamp.offsets)
            put(centre + o.y() * stride_ + o.x() * qsizetype(bytes));
    });
    canvas_.Changed();
    return true;
}

void TCanvas::FillRect(const TRect& rect)
{
    if (Brush.Style == bsClear)
        return;
    const int left = std::clamp(rect.Left, 0, surface_.width());
    const int right = std::clamp(rect.Right, 0, surface_.width());
    const int top = std::clamp(rect.Top, 0, surface_.height());
    const int bottom = std::clamp(rect.Bottom, 0, surface_.height());
    if (left >= right || top >= bottom)
        return;
    if (record_)
        record_->AddFill(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Brush.Color);
    uchar* bits = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    WithPixelWriter(surface_, Brush.Color, [&](auto put) {
        constexpr int bytes = decltype(put)::Bytes;
        for (int y = top; y < bottom; ++y) {
            uchar* row = bits + y * stride;
            for (int x = left; x < right; ++x)
                put(row + x * bytes);
        }
    });
    Changed();
}

void TCanvas::FillPolygon(const QPolygonF& corners)
{
    if (Brush.Style == bsClear || !IsFinite(corners))
        return;
    if (record_)
        record_->AddPolygon(corners, Brush.Color);
    uchar* bits = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    WithPixelWriter(surface_, Brush.Color, [&](auto put) {
        constexpr int bytes = decltype(put)::Bytes;
        ForEachSpanInside(corners, surface_.size(), [&](int y, int first, int last) {
            uchar* row = bits + y * stride;
            for (int x = first; x <= last; ++x)
                put(row + x * bytes);
        });
    });
    Changed();
}

void TCanvas::TextOut(int X, int Y, const char* text)
{
    const QString string = DrawnText(QString::fromUtf8(text));
    if (string.isEmpty() || surface_.isNull())
        return;
    const QFontMetrics metrics(textFont_);
    // A text wholly outside the surface draws nothing; skipping it also keeps far-away
    // positions out of the painter's int arithmetic.
    const long long width = metrics.horizontalAdvance(string), height = metrics.height();
    if (X >= surface_.width() || Y >= surface_.height() || X + width <= 0 || Y + height <= 0)
        return;
    const QRect box(X, Y, static_cast<int>(width), static_cast<int>(height));
    QPainter painter(&surface_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (Brush.Style == bsSolid)
        painter.fillRect(box, ToQColor(Brush.Color));
    painter.setFont(textFont_);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(X, Y + metrics.ascent(), string);
    painter.end();
    ClearUpperVectorHalves();
    if (record_) {
        if (Brush.Style == bsSolid)
            record_->AddFill(box.intersected(surface_.rect()), Brush.Color);
        record_->AddText(QPoint(X, Y), string, Font.Color);
    }
    Changed();
}

QSize TCanvas::TextExtent(const char* text) const
{
    const QFontMetrics metrics(textFont_);
    return QSize(metrics.horizontalAdvance(DrawnText(QString::fromUtf8(text))), metrics.height());
}

QString TCanvas::FittedText(const QString& text, int width) const
{
    return QFontMetrics(textFont_).elidedText(DrawnText(text), Qt::ElideRight, width);
}

QPoint TCanvas::PenPos() const { return penPos_; }

const QFont& TCanvas::TextFont() const { return textFont_; }

void TCanvas::StartRecording(int devicePixels)
{
    recordResolution_ = std::max(devicePixels, 1);
    if (!record_)
        record_ = std::make_unique<CanvasRecord>(surface_.size());
    penReal_ = centreOf(penPos_);
}

void TCanvas::StopRecording() { record_.reset(); }

int TCanvas::RecordResolution() const { return recordResolution_; }

QImage& TCanvas::DirectPixels() { return surface_; }

void TCanvas::PixelsChanged() const { Changed(); }

void TCanvas::RecordImage(std::shared_ptr<const QImage> image)
{
    if (record_)
        record_->AddImage(std::move(image));
}

const CanvasRecord* TCanvas::Record() const { return record_.get(); }

void TCanvas::Changed() const
{
    if (OnChange)
        OnChange();
}

} // namespace Vcl
