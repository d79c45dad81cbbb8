#pragma once
// The oblique projection onto the plot plane with its constants taken once per drawing
// operation: the cosine of the slant is the same for every point, so it is not taken anew.
#include "MathErrors.h"

#include <cmath>

class PlaneProjection {
public:
    // The constants from slx_angleofview.
    PlaneProjection(float viewtan, float slant)
        : viewtan_(viewtan)
        , cosslant_(std::cos(static_cast<double>(slant)))
    {
    }

    void project(float x, float y, float z, float& planex, float& planey) const
    {
        // The depth term moves a point along the diagonal: the same amount on both axes.
        const long double depth = (static_cast<long double>(z) * viewtan_) * cosslant_;
        planex = ToSingle(depth + x);
        planey = ToSingle(depth + y);
    }

private:
    float viewtan_;
    double cosslant_;
};
