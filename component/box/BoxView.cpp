#include "BoxView.h"

#include <algorithm>
#include <vector>

namespace {
double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Andrew's monotone chain.
QPolygonF convexOutline(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(),
              [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}
} // namespace

BoxView MakeBoxView(const std::array<QPointF, 8>& corners)
{
    BoxView view;
    view.corners = corners;
    // The floor's outline seen from above runs below from its leftmost corner to its rightmost:
    // through the corner between them lowest on the screen, or straight when they are neighbours.
    // Of two corners in a column, the lower counts as farther out.
    const int floorCorners[] = {0, BoxView::xBit, BoxView::zBit, BoxView::xBit | BoxView::zBit};
    int left = 0, right = 0;
    for (const int c : floorCorners) {
        const QPointF p = corners[c];
        if (p.x() < corners[left].x() || (p.x() == corners[left].x() && p.y() > corners[left].y()))
            left = c;
        if (p.x() > corners[right].x() || (p.x() == corners[right].x() && p.y() > corners[right].y()))
            right = c;
    }
    int front = left;
    if ((left ^ right) == (BoxView::xBit | BoxView::zBit)) {
        const int viaX = left ^ BoxView::xBit, viaZ = left ^ BoxView::zBit;
        front = corners[viaZ].y() > corners[viaX].y() ? viaZ : viaX;
    }
    view.front = front;
    view.outline = convexOutline(std::vector<QPointF>(corners.begin(), corners.end()));

    const int fx = front & BoxView::xBit, fz = front & BoxView::zBit;
    const int farX = fx ^ BoxView::xBit, farZ = fz ^ BoxView::zBit;
    const int y = BoxView::yBit;
    view.panes = {{{fx | fz, farX | fz, farX | farZ, fx | farZ},
                   {farX | fz, farX | farZ, farX | farZ | y, farX | fz | y},
                   {fx | farZ, farX | farZ, farX | farZ | y, fx | farZ | y}}};
    // Every edge joins corners that differ in one bit; it lies on a pane when its two ends share
    // the floor's height, the far x or the far depth.
    std::size_t back = 0, inFront = 0;
    for (int a = 0; a < 8; ++a)
        for (const int bit : {BoxView::xBit, BoxView::yBit, BoxView::zBit}) {
            const int b = a | bit;
            if (b == a)
                continue;
            const bool onFloor = !(a & y) && !(b & y);
            const bool onFarX = (a & BoxView::xBit) == farX && (b & BoxView::xBit) == farX;
            const bool onFarZ = (a & BoxView::zBit) == farZ && (b & BoxView::zBit) == farZ;
            if (onFloor || onFarX || onFarZ)
                view.backEdges[back++] = {a, b};
            else
                view.frontEdges[inFront++] = {a, b};
        }
    view.xEdge = {front, front ^ BoxView::xBit};
    view.zEdge = {front, front ^ BoxView::zBit};
    // The upright edge at the floor corner farthest left stands on the outline; where the
    // depth or x edge rises from that corner straight up the screen, the one farthest right.
    const int side = front == left ? right : left;
    view.heightEdge = {side, side | y};
    return view;
}
