#pragma once
// The mapping of the plot plane to pixels with each axis's scale taken once per drawing
// operation instead of for every point. A coordinate p lands on
//   column Fleft + (p − realxmin) × (Fright − Fleft) / (realxmax − realxmin),
//   row    Fbottom − (p − drawymin) × (Fbottom − Ftop) / (drawymax − drawymin),
// truncated toward zero, all in extended precision. A range that gives no finite scale raises
// its floating-point error when a coordinate is mapped, and not before.
#include "MathErrors.h"

#include <QPoint>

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

    int toScreen(float coordinate) const
    {
        const long double scale = ordinary_ ? scale_ : CheckedDivide(extent_, range_);
        const long double offset = scale * (static_cast<long double>(coordinate) - low_);
        return TruncToInt(direction_ == downwards ? origin_ - offset : offset + origin_);
    }

private:
    long double origin_, extent_, low_, range_, scale_;
    bool ordinary_;
    Direction direction_;
};

// Where both ranges give no finite scale, the axis mapped first decides which error is raised:
// the horizon test and lines map a point's row first, markers its column.
struct ScreenMapping {
    AxisMapping columns, rows;

    QPoint pixelColumnFirst(float planex, float planey) const
    {
        return QPoint{columns.toScreen(planex), rows.toScreen(planey)}; // braces: left to right
    }

    QPoint pixelRowFirst(float planex, float planey) const
    {
        const int row = rows.toScreen(planey);
        return QPoint(columns.toScreen(planex), row);
    }
};
