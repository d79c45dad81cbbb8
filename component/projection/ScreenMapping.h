#pragma once
// The mapping of the plot plane to pixels with each axis's scale taken once per drawing
// operation instead of for every point. A coordinate p lands on
//   column Fleft + (p − realxmin) × (Fright − Fleft) / (realxmax − realxmin),
//   row    Fbottom − (p − drawymin) × (Fbottom − Ftop) / (drawymax − drawymin),
// truncated toward zero, all in extended precision. A range that gives no finite scale raises
// its floating-point error when a coordinate is mapped, and not before.
#include "MathErrors.h"

#include <QPoint>
#include <QPointF>

class AxisMapping {
public:
    enum Direction { rightwards, downwards };

    AxisMapping(int origin, long long extent, float low, float high, Direction direction)
        : origin_(origin)
        , extent_(static_cast<long double>(extent))
        , low_(low)
        , range_(static_cast<long double>(high) - low)
        , scale_(extent_ / range_)
        , ordinary_(std::isfinite(scale_))
        , direction_(direction)
    {
    }

    int toScreen(float coordinate) const { return TruncToInt(position(coordinate)); }

    // Where the coordinate lies before it is truncated to its pixel.
    long double position(float coordinate) const
    {
        const long double scale = ordinary_ ? scale_ : CheckedDivide(extent_, range_);
        const long double offset = scale * (static_cast<long double>(coordinate) - low_);
        return direction_ == downwards ? origin_ - offset : offset + origin_;
    }

private:
    long double origin_, extent_, low_, range_, scale_;
    bool ordinary_;
    Direction direction_;
};

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::projection {
// A point's pixel, and where the point really lies in the same coordinates before truncation
// (pixel (X, Y) covers X to X + 1 and Y to Y + 1): a canvas record places its shapes there, so that
// they are drawn smooth at a higher resolution.
struct ScreenPoint {
    QPoint pixel;
    QPointF real;
};
} // namespace surflix::projection
using surflix::projection::ScreenPoint;

// A point placed at its pixel's centre, as the raster has it.
inline ScreenPoint PixelCentred(QPoint pixel)
{
    return {pixel, QPointF(pixel) + QPointF(0.5, 0.5)};
}

namespace surflix::projection {
// Where both ranges give no finite scale, the axis mapped first decides which error is raised:
// the horizon test and lines map a point's row first, markers its column.
struct ScreenMapping {
    AxisMapping columns, rows;

    ScreenPoint pointColumnFirst(float planex, float planey) const
    {
        const long double column = columns.position(planex);
        const int pixelColumn = TruncToInt(column);
        const long double row = rows.position(planey);
        return {QPoint(pixelColumn, TruncToInt(row)), QPointF(static_cast<double>(column), static_cast<double>(row))};
    }

    ScreenPoint pointRowFirst(float planex, float planey) const
    {
        const long double row = rows.position(planey);
        const int pixelRow = TruncToInt(row);
        const long double column = columns.position(planex);
        return {QPoint(TruncToInt(column), pixelRow), QPointF(static_cast<double>(column), static_cast<double>(row))};
    }

    QPoint pixelRowFirst(float planex, float planey) const { return pointRowFirst(planex, planey).pixel; }
};
} // namespace surflix::projection
using surflix::projection::ScreenMapping;
