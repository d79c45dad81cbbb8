#pragma once
// The oblique projection onto the plot plane with its constants taken once per drawing
// operation: the cosine of the slant is the same for every point, so it is not taken anew.
// A turned view (slx_azimuth, slx_tilt) projects instead; without one the fixed projection
// is computed exactly as slx_convertcoordinateto2D defines it.
#include "MathErrors.h"
#include "ViewRotation.h"

#include <cmath>
#include <optional>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::projection {
class PlaneProjection {
public:
    // The constants from slx_angleofview.
    PlaneProjection(float viewtan, float slant, const std::optional<ViewRotation>& turned)
        : viewtan_(viewtan)
        , cosslant_(std::cos(static_cast<double>(slant)))
        , turned_(turned)
    {
    }

    void project(float x, float y, float z, float& planex, float& planey) const
    {
        if (turned_) {
            turned_->project(x, y, z, planex, planey);
            return;
        }
        // The depth term moves a point along the diagonal: the same amount on both axes.
        const long double depth = (static_cast<long double>(z) * viewtan_) * cosslant_;
        planex = ToSingle(depth + x);
        planey = ToSingle(depth + y);
    }

private:
    float viewtan_;
    double cosslant_;
    std::optional<ViewRotation> turned_;
};
} // namespace surflix::projection
using surflix::projection::PlaneProjection;
