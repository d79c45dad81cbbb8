#include "ViewRotation.h"

#include "PropertyRefused.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {
// The angle at which the fixed projection sees the ground; slx_tilt is added to it.
constexpr long double fixedViewDegrees = 45;
constexpr long double largestTilt = 45;

long double radians(long double degrees)
{
    return degrees * std::numbers::pi_v<long double> / 180;
}
} // namespace

ViewRotation::ViewRotation(float azimuth, float tilt, float centrex, float centrez)
{
    if (!std::isfinite(azimuth))
        throw EPropertyRefused("The view property slx_azimuth must be a finite number");
    if (!(std::fabs(tilt) <= largestTilt))
        throw EPropertyRefused("The view property slx_tilt must be a number from -" + std::to_string(int(largestTilt))
                        + " to " + std::to_string(int(largestTilt)));
    const long double turn = radians(azimuth), view = radians(fixedViewDegrees + tilt);
    const long double cos = std::cos(turn), sin = std::sin(turn);
    const long double depthx = -std::sin(view) * std::cos(view), depthy = -std::sin(view) * std::sin(view);
    // About the centre (cx, cz) the turned depth is cz + (x - cx) sin + (z - cz) cos, and the
    // plane's x is cx + (x - cx) cos - (z - cz) sin plus depthx times the depth; its y is depthy
    // times the depth plus the height.
    const long double cx = centrex, cz = centrez;
    const long double depthAtOrigin = cz - cx * sin - cz * cos;
    planex_ = {static_cast<double>(cx - cx * cos + cz * sin + depthx * depthAtOrigin),
               static_cast<double>(cos + depthx * sin), static_cast<double>(depthx * cos - sin)};
    planey_ = {static_cast<double>(depthy * depthAtOrigin), static_cast<double>(depthy * sin),
               static_cast<double>(depthy * cos)};
    // A pixel column holds the turned ground points whose turned x plus depthx times their
    // turned depth is the same: a step of one nearer the viewer moves -depthx along turned x.
    // That step, turned back onto the ground, moves x and z by these amounts.
    nearerx_ = -depthx * cos + sin;
    nearerz_ = depthx * sin + cos;
}
