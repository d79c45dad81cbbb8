#include "CanvasReplay.h"

#include "Bitmap.h"
#include "CanvasRecord.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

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
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    for (const CanvasRecord::Shape& shape : record.Shapes()) {
        const QColor color = ToQColor(shape.color);
        switch (shape.kind) {
        case CanvasRecord::Shape::Segment:
            pen.setColor(color);
            painter.setPen(pen);
            painter.drawLine(QPointF(shape.x1, shape.y1), QPointF(shape.x2, shape.y2));
            break;
        case CanvasRecord::Shape::Fill:
            painter.fillRect(QRectF(QPointF(shape.x1, shape.y1), QPointF(shape.x2, shape.y2)), color);
            break;
        case CanvasRecord::Shape::Text:
            painter.setPen(color);
            painter.drawText(QPointF(shape.x1, shape.y1 + ascent), record.Texts()[shape.text]);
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
