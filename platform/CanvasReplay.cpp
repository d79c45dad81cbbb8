#include "CanvasReplay.h"

#include "Bitmap.h"
#include "CanvasRecord.h"
#include "PolygonFill.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Vcl {

namespace {
// A recorded position to a hundredth of a pixel: under a tenth of a device pixel at the highest
// scale, 8, and no more decimals than that in a vector file.
QPointF placed(float x, float y)
{
    const auto hundredths = [](float v) { return std::round(double(v) * 100) / 100; };
    return QPointF(hundredths(x), hundredths(y));
}

// A raster drawn one device pixel a pixel is best served by the shapes as the 1x raster set their
// pixels, which is that picture itself; a denser raster or a vector file by where they really lie.
bool OnePixelAPixel(QPainter& painter)
{
    return painter.paintEngine()->type() == QPaintEngine::Raster && painter.device()->devicePixelRatioF() == 1
        && painter.worldTransform().isIdentity();
}
} // namespace

void ReplayRecord(const CanvasRecord& record, const QFont& font, QPainter& painter)
{
    painter.save();
    painter.setClipRect(QRect(QPoint(), record.Surface()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Glyphs are smoothed here: at a higher resolution they no longer need to keep to
    // the raster's exact font colour.
    QFont textFont = font;
    textFont.setStyleStrategy(QFont::PreferDefault);
    painter.setFont(textFont);
    const int ascent = QFontMetrics(font).ascent();
    const bool onPixels = OnePixelAPixel(painter);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    for (const CanvasRecord::Shape& shape : record.Shapes()) {
        const QColor color = ToQColor(shape.color);
        const QPointF from = onPixels ? QPointF(shape.x1, shape.y1) : placed(shape.rx1, shape.ry1);
        const QPointF to = onPixels ? QPointF(shape.x2, shape.y2) : placed(shape.rx2, shape.ry2);
        switch (shape.kind) {
        case CanvasRecord::Shape::Segment:
            // On pixels, a line of one diagonal step is the pixel it sets, corner to corner.
            if (onPixels && std::abs(to.x() - from.x()) == 1 && std::abs(to.y() - from.y()) == 1) {
                painter.fillRect(QRectF(from, to).normalized(), color);
                break;
            }
            pen.setColor(color);
            painter.setPen(pen);
            painter.drawLine(from, to);
            break;
        case CanvasRecord::Shape::Fill:
            painter.fillRect(QRectF(from, to), color);
            break;
        case CanvasRecord::Shape::Polygon: {
            const QPolygonF& corners = record.Polygons()[shape.text];
            if (onPixels) {
                // The raster's own pixels, row by row.
                ForEachSpanInside(corners, record.Surface(), [&](int row, int first, int last) {
                    painter.fillRect(QRect(first, row, last - first + 1, 1), color);
                });
                break;
            }
            QPolygonF placedCorners;
            for (const QPointF& p : corners)
                placedCorners << placed(float(p.x()), float(p.y()));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawPolygon(placedCorners, Qt::OddEvenFill);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case CanvasRecord::Shape::Image:
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(from, to), *record.Images()[shape.text]);
            painter.restore();
            break;
        case CanvasRecord::Shape::Text:
            painter.setPen(color);
            painter.drawText(from + QPointF(0, ascent), record.Texts()[shape.text]);
            break;
        }
    }
    painter.restore();
}

bool HasCompleteRecord(TBitmap& bitmap)
{
    const CanvasRecord* record = bitmap.Canvas()->Record();
    return record && record->Complete();
}

void DrawPicture(TBitmap& bitmap, QPainter& painter)
{
    if (HasCompleteRecord(bitmap))
        ReplayRecord(*bitmap.Canvas()->Record(), bitmap.Canvas()->TextFont(), painter);
    else
        painter.drawImage(0, 0, bitmap.Image());
}

} // namespace Vcl
