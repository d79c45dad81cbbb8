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
    : centrex_(centrex)
    , centrez_(centrez)
{
    if (!std::isfinite(azimuth))
        throw EPropertyRefused("The view property slx_azimuth must be a finite number");
    if (!(std::fabs(tilt) <= largestTilt))
        throw EPropertyRefused("The view property slx_tilt must be a number from -" + std::to_string(int(largestTilt))
                        + " to " + std::to_string(int(largestTilt)));
    const long double turn = radians(azimuth), view = radians(fixedViewDegrees + tilt);
    cos_ = std::cos(turn);
    sin_ = std::sin(turn);
    depthx_ = -std::sin(view) * std::cos(view);
    depthy_ = -std::sin(view) * std::sin(view);
    // A pixel column holds the turned ground points whose turned x plus depthx_ times their
    // turned depth is the same: a step of one nearer the viewer moves -depthx_ along turned x.
    // That step, turned back onto the ground, moves x and z by these amounts.
    nearerx_ = -depthx_ * cos_ + sin_;
    nearerz_ = depthx_ * sin_ + cos_;
}
