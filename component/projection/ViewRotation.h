#pragma once
// The turned view of slx_azimuth and slx_tilt. The ground (x and depth z) is turned by the
// azimuth about the vertical axis through the centre of the ground ranges, clockwise seen from
// above (at 90 degrees the right edge comes to the front); the turned depth is then laid on
// the plot plane along a line that leans 45 + tilt degrees below the horizontal, shortened to
// the sine of that angle. A tilt of -45 sees the ground edge-on from its level, 45 from straight
// above. At both angles 0 the control keeps the fixed projection of slx_angleofview instead.
#include "MathErrors.h"

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::projection {
class ViewRotation {
public:
    // Throws EPropertyRefused when an angle is not a finite number or the tilt is beyond ±45 degrees.
    ViewRotation(float azimuth, float tilt, float centrex, float centrez);

    // The turn and the lean are linear in x and z, so they are taken once into a plane
    // position's share of each; in double precision, which keeps far more digits than the
    // float result and lets a sample take a few multiplications instead of extended ones.
    void project(float x, float y, float z, float& planex, float& planey) const
    {
        planex = ToSingle(planex_.atOrigin + x * planex_.perX + z * planex_.perZ);
        planey = ToSingle(planey_.atOrigin + x * planey_.perX + z * planey_.perZ + y);
    }

    // Whether, among the ground points that share a pixel column, the one nearer the viewer has
    // the larger x (z). The floating horizon needs each column's points front to back, so the
    // passes walk x (z) down from its maximum when this holds, else up from its minimum.
    bool nearerAtLargerX() const { return nearerx_ > 0; }
    bool nearerAtLargerZ() const { return nearerz_ > 0; }

private:
    struct Linear {
        double atOrigin, perX, perZ;
    };
    Linear planex_, planey_;
    long double nearerx_, nearerz_;
};
} // namespace surflix::projection
using surflix::projection::ViewRotation;
