#pragma once
// The pixel of a point in space: projected onto the plane and mapped row first, as lines are.
#include "PlaneProjection.h"
#include "ScreenMapping.h"

inline QPoint ProjectedPixel(const PlaneProjection& plane, const ScreenMapping& mapping, float x, float y, float z)
{
    float planex, planey;
    plane.project(x, y, z, planex, planey);
    return mapping.pixelRowFirst(planex, planey);
}
