#include "PolygonFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vcl {

bool IsFinite(const QPolygonF& polygon)
{
    return std::all_of(polygon.begin(), polygon.end(), [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

void ForEachSpanInside(const QPolygonF& polygon, QSize raster, const std::function<void(int row, int first, int last)>& span)
{
    if (polygon.size() < 3 || raster.isEmpty() || !IsFinite(polygon))
        return;
    double top = INFINITY, bottom = -INFINITY;
    for (const QPointF& p : polygon) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double firstRow = std::max(0.0, std::ceil(top - 0.5));
    const double lastRow = std::min(double(raster.height() - 1), std::floor(bottom - 0.5));
    std::vector<double> crossings;
    for (int row = static_cast<int>(firstRow); row <= lastRow; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            if ((p.y() <= y && y < q.y()) || (q.y() <= y && y < p.y()))
                crossings.push_back(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            const double first = std::max(0.0, std::ceil(crossings[c] - 0.5));
            const double last = std::min(double(raster.width() - 1), std::ceil(crossings[c + 1] - 0.5) - 1);
            if (first <= last)
                span(row, static_cast<int>(first), static_cast<int>(last));
        }
    }
}

namespace {
// The polygon's part on the inner side of one line, `inside` telling a point's side and
// `crossing` where an edge meets the line.
template <typename Inside, typename Crossing>
QPolygonF keptSide(const QPolygonF& polygon, Inside inside, Crossing crossing)
{
    QPolygonF kept;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        if (inside(p))
            kept << p;
        if (inside(p) != inside(q))
            kept << crossing(p, q);
    }
    return kept;
}
} // namespace

QPolygonF ClippedPolygon(const QPolygonF& polygon, const QRectF& area)
{
    const auto atX = [](double x) {
        return [x](QPointF p, QPointF q) { return QPointF(x, p.y() + (x - p.x()) * (q.y() - p.y()) / (q.x() - p.x())); };
    };
    const auto atY = [](double y) {
        return [y](QPointF p, QPointF q) { return QPointF(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()), y); };
    };
    QPolygonF clipped = keptSide(polygon, [&](QPointF p) { return p.x() >= area.left(); }, atX(area.left()));
    clipped = keptSide(clipped, [&](QPointF p) { return p.x() <= area.right(); }, atX(area.right()));
    clipped = keptSide(clipped, [&](QPointF p) { return p.y() >= area.top(); }, atY(area.top()));
    return keptSide(clipped, [&](QPointF p) { return p.y() <= area.bottom(); }, atY(area.bottom()));
}

} // namespace Vcl
