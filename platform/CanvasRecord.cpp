#include "CanvasRecord.h"

#include "LineRaster.h"
#include "PolygonFill.h"

#include <algorithm>
#include <optional>
#include <cstdlib>

namespace Vcl {

CanvasRecord::CanvasRecord(QSize surface)
    : surface_(surface)
{
}

namespace {
// The segment that covers the run's pixels edge to edge: the run holds steps lo .. lo + count - 1
// of the line's `major` steps, each pixel reaching half a step either side of its centre.
QLineF runEdges(QPoint from, QPoint to, const LineRun& run)
{
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y();
    const double major = std::max(std::abs(dx), std::abs(dy));
    const double lo = std::max(std::abs(double(run.first.x()) - from.x()), std::abs(double(run.first.y()) - from.y()));
    const auto at = [&](double step) { return QPointF(from.x() + 0.5 + dx * step / major, from.y() + 0.5 + dy * step / major); };
    return QLineF(at(lo - 0.5), at(lo + run.count - 0.5));
}

// The part of the line within `area`, or nothing.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& area)
{
    const QPointF from = line.p1(), d = line.p2() - line.p1();
    double first = 0, last = 1; // the part kept, as fractions of the way along
    // Narrows the part to where d_t * t <= room, for one edge; false when nothing is left.
    const auto within = [&](double d_t, double room) {
        if (d_t == 0)
            return room >= 0;
        const double t = room / d_t;
        if (d_t < 0)
            first = std::max(first, t);
        else
            last = std::min(last, t);
        return first <= last;
    };
    if (!(within(-d.x(), from.x() - area.left()) && within(d.x(), area.right() - from.x())
          && within(-d.y(), from.y() - area.top()) && within(d.y(), area.bottom() - from.y())))
        return std::nullopt;
    return QLineF(from + d * first, last == 1 ? line.p2() : from + d * last);
}
} // namespace

void CanvasRecord::AddLine(QPoint from, QPoint to, const LineRun& run, TColor color, QPointF offset)
{
    if (!Keeps())
        return;
    if (std::abs(double(to.x()) - from.x()) == 1 && std::abs(double(to.y()) - from.y()) == 1) {
        // One diagonal step is how a single pixel is set: it stays a square.
        const QRect pixel(run.first, QSize(1, 1));
        startAfreshIfCovering(pixel);
        keepFill(QRectF(pixel), color, offset);
        return;
    }
    const QLineF edges = runEdges(from, to, run);
    keepSegment(edges, edges.translated(offset), color);
}

void CanvasRecord::AddLine(QPoint from, QPoint to, const LineRun& run, TColor color, QPointF realFrom, QPointF realTo)
{
    if (!Keeps())
        return;
    const QLineF edges = runEdges(from, to, run);
    // Only the part within a pixel of the surface is kept (the painter clips at its edge): far-away
    // ends would lose their precision as floats, and painters are made for moderate coordinates. A
    // line that does not come near the surface (its pixels were clamped to the int range) keeps its
    // pixels' place.
    const QRectF near = QRectF(QPointF(), QSizeF(surface_)).adjusted(-1, -1, 1, 1);
    keepSegment(edges, clipped(QLineF(realFrom, realTo), near).value_or(edges), color);
}

void CanvasRecord::AddFill(const QRect& rect, TColor color)
{
    startAfreshIfCovering(rect);
    keepFill(QRectF(rect), color);
}

void CanvasRecord::startAfreshIfCovering(const QRect& rect)
{
    if (rect.contains(QRect(QPoint(), surface_))) {
        // Everything drawn so far is covered: the record starts afresh.
        shapes_.clear();
        texts_.clear();
        images_.clear();
        polygons_.clear();
        complete_ = true;
    }
}

void CanvasRecord::keepFill(const QRectF& rect, TColor color, QPointF offset)
{
    if (!Keeps())
        return;
    const QRectF real = rect.translated(offset);
    shapes_.push_back({Shape::Fill, color, float(rect.left()), float(rect.top()), float(rect.right()), float(rect.bottom()), 0,
                       float(real.left()), float(real.top()), float(real.right()), float(real.bottom())});
}

void CanvasRecord::keepSegment(const QLineF& pixels, const QLineF& real, TColor color)
{
    shapes_.push_back({Shape::Segment, color, float(pixels.x1()), float(pixels.y1()), float(pixels.x2()), float(pixels.y2()), 0,
                       float(real.x1()), float(real.y1()), float(real.x2()), float(real.y2())});
}

void CanvasRecord::AddPolygon(const QPolygonF& corners, TColor color)
{
    if (!Keeps())
        return;
    // As for lines: far-away corners would lose their precision as floats.
    const QPolygonF near = ClippedPolygon(corners, QRectF(QPointF(), QSizeF(surface_)).adjusted(-1, -1, 1, 1));
    if (near.size() < 3)
        return;
    polygons_.push_back(near);
    const QRectF bounds = near.boundingRect();
    shapes_.push_back({Shape::Polygon, color, float(bounds.left()), float(bounds.top()), float(bounds.right()),
                       float(bounds.bottom()), std::uint32_t(polygons_.size() - 1), float(bounds.left()), float(bounds.top()),
                       float(bounds.right()), float(bounds.bottom())});
}

void CanvasRecord::AddText(QPoint topLeft, const QString& text, TColor color)
{
    if (!Keeps())
        return;
    texts_.push_back(text);
    const float x = float(topLeft.x()), y = float(topLeft.y());
    shapes_.push_back({Shape::Text, color, x, y, 0, 0, std::uint32_t(texts_.size() - 1), x, y, 0, 0});
}

void CanvasRecord::AddImage(std::shared_ptr<const QImage> image)
{
    if (!Keeps())
        return;
    images_.push_back(std::move(image));
    const float width = float(surface_.width()), height = float(surface_.height());
    shapes_.push_back({Shape::Image, clBlack, 0, 0, width, height, std::uint32_t(images_.size() - 1), 0, 0, width, height});
}

bool CanvasRecord::Keeps()
{
    if (complete_ && shapes_.size() >= Capacity) {
        // Too many shapes: the raster alone has to serve this picture.
        complete_ = false;
        std::vector<Shape>().swap(shapes_);
        std::vector<QString>().swap(texts_);
        std::vector<std::shared_ptr<const QImage>>().swap(images_);
        std::vector<QPolygonF>().swap(polygons_);
    }
    return complete_;
}

} // namespace Vcl
