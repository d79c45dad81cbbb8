#pragma once
// The least and greatest of each coordinate of a cloud of points, from which automatic sizing
// sets the drawing ranges.
#include "PointReader.h"

#include <optional>
#include <span>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::points {
// Compared triple by triple in the data's order: with signed zeros the result depends on it.
struct PointRanges {
    explicit PointRanges(const PointTriple& t)
        : xmin(t.t2), xmax(t.t2), ymin(t.t3), ymax(t.t3), zmin(t.t1), zmax(t.t1)
    {
    }

    void widen(const PointTriple& t)
    {
        if (xmin > t.t2) xmin = t.t2;
        if (xmax < t.t2) xmax = t.t2;
        if (ymin > t.t3) ymin = t.t3;
        if (ymax < t.t3) ymax = t.t3;
        if (zmin > t.t1) zmin = t.t1;
        if (zmax < t.t1) zmax = t.t1;
    }

    float xmin, xmax, ymin, ymax, zmin, zmax;
};
} // namespace surflix::points
using surflix::points::PointRanges;

// Nothing for no triples: ranges are never taken from values that were not given.
inline std::optional<PointRanges> RangesOf(std::span<const PointTriple> triples)
{
    if (triples.empty())
        return std::nullopt;
    PointRanges ranges(triples.front());
    for (const PointTriple& t : triples.subspan(1))
        ranges.widen(t);
    return ranges;
}
