#include "CanvasRecord.h"

#include "LineRaster.h"

#include <algorithm>
#include <cstdlib>

CanvasRecord::CanvasRecord(QSize surface)
    : surface_(surface)
{
}

void CanvasRecord::AddLine(QPoint from, QPoint to, const LineRun& run, TColor color)
{
    if (!Keeps())
        return;
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y();
    if (std::abs(dx) == 1 && std::abs(dy) == 1) {
        // One diagonal step is how a single pixel is set: it stays a square.
        AddFill(QRect(run.first, QSize(1, 1)), color);
        return;
    }
    // The run holds steps lo .. lo + count - 1 of the line's `major` steps, each pixel
    // reaching half a step either side of its centre along the line.
    const double major = std::max(std::abs(dx), std::abs(dy));
    const double lo = std::max(std::abs(double(run.first.x()) - from.x()), std::abs(double(run.first.y()) - from.y()));
    const auto at = [&](double step) {
        return QPointF(from.x() + 0.5 + dx * step / major, from.y() + 0.5 + dy * step / major);
    };
    const QPointF start = at(lo - 0.5), end = at(lo + run.count - 0.5);
    shapes_.push_back({Shape::Segment, color, float(start.x()), float(start.y()), float(end.x()), float(end.y())});
}

void CanvasRecord::AddFill(const QRect& rect, TColor color)
{
    if (rect.contains(QRect(QPoint(), surface_))) {
        // Everything drawn so far is covered: the record starts afresh.
        shapes_.clear();
        texts_.clear();
        complete_ = true;
    }
    if (!Keeps())
        return;
    shapes_.push_back({Shape::Fill, color, float(rect.left()), float(rect.top()), float(rect.right() + 1), float(rect.bottom() + 1)});
}

void CanvasRecord::AddText(QPoint topLeft, const QString& text, TColor color)
{
    if (!Keeps())
        return;
    texts_.push_back(text);
    shapes_.push_back({Shape::Text, color, float(topLeft.x()), float(topLeft.y()), 0, 0, std::uint32_t(texts_.size() - 1)});
}

bool CanvasRecord::Keeps()
{
    if (complete_ && shapes_.size() >= Capacity) {
        // Too many shapes: the raster alone has to serve this picture.
        complete_ = false;
        std::vector<Shape>().swap(shapes_);
        std::vector<QString>().swap(texts_);
    }
    return complete_;
}
