#pragma once
// The pixels a polygon fill sets on a raster: those whose centres lie inside the polygon by the
// even-odd rule, a centre on its boundary counting as inside only on a left or top edge, so that
// polygons sharing an edge neither overlap nor leave a gap. Coordinates are the
// canvas's: pixel (X, Y) covers X to X + 1 and Y to Y + 1.
#include <QPolygonF>
#include <QRectF>
#include <QSize>

#include <functional>

namespace Vcl {

// Whether every point of the polygon is a finite number.
bool IsFinite(const QPolygonF& polygon);

// Calls `span(row, first, last)` for each run of pixels from column `first` to `last`, both
// included, that the fill sets inside a raster of `raster`'s size, row by row from the top. A
// polygon that is not finite sets none.
void ForEachSpanInside(const QPolygonF& polygon, QSize raster, const std::function<void(int row, int first, int last)>& span);

// The part of `polygon` inside `area` (Sutherland and Hodgman's clipping), which fills the same
// points of `area`.
QPolygonF ClippedPolygon(const QPolygonF& polygon, const QRectF& area);

} // namespace Vcl
