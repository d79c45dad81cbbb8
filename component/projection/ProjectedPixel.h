#pragma once
// The pixel of a point in space: projected onto the plane and mapped row first, as lines are.
#include "PlaneProjection.h"
#include "ScreenMapping.h"

#include <algorithm>

inline QPoint ProjectedPixel(const PlaneProjection& plane, const ScreenMapping& mapping, float x, float y, float z)
{
    float planex, planey;
    plane.project(x, y, z, planex, planey);
    return mapping.pixelRowFirst(planex, planey);
}

// ProjectedPixel as the place of a label, whose box is worked out around it. The mapping puts far
// points at the int's ends, where that arithmetic would overflow; a widget is at most 16777215
// pixels wide, so such points are moved in to a bound still far outside any picture, and nothing
// placed around them changes.
inline QPoint ProjectedLabelPlace(const PlaneProjection& plane, const ScreenMapping& mapping, float x, float y, float z)
{
    constexpr int farOutside = 1 << 25;
    const QPoint pixel = ProjectedPixel(plane, mapping, x, y, z);
    return {std::clamp(pixel.x(), -farOutside, farOutside), std::clamp(pixel.y(), -farOutside, farOutside)};
}
