// The square of a double exactly as the math library's pow gives it, mostly without calling pow:
// the compiled form's shortcut for "^2".
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace surflix::evaluation {

// std::pow(base, 2.0), the value that combine gives for "^2", mostly without calling pow. The
// library's pow errs by less than 0.54 ulp, that is by less than 0.04 ulp before its final
// rounding, so it returns the correctly rounded square, base·base, unless the exact square lies
// within 0.04 ulp of a midpoint between two doubles. The extended product, exact to 2^-12 ulp,
// shows how far from the midpoint it lies; within 1/16 ulp of it, and wherever the square might
// not be a normal double, the library decides.
namespace square {
// Bases whose square is a normal double: strictly between these magnitudes.
inline constexpr double smallestBase = 0x1p-500;
inline constexpr double largestBase = 0x1p500;
// The 11 bits of the extended product below the last bit of a double, at the midpoint, and how
// far from it (in those bits) the library still decides.
inline constexpr int midpoint = 0x400;
inline constexpr int undecided = 0x80;

// pow(base, 2) itself, which the compiler may not replace by base·base.
inline double libraryPow(double base)
{
    static volatile double two = 2;
    return std::pow(base, two);
}
} // namespace square

inline double librarySquare(double base)
{
    static_assert(std::numeric_limits<long double>::digits == 64, "needs the 80-bit format");
    const double magnitude = std::fabs(base);
    if (magnitude > square::smallestBase && magnitude < square::largestBase) { // false for NaN
        const long double extended = static_cast<long double>(base) * base;
        std::uint64_t significand;
        std::memcpy(&significand, &extended, sizeof significand);
        const int belowDouble = static_cast<int>(significand & 0x7FF);
        if (belowDouble < square::midpoint - square::undecided || belowDouble > square::midpoint + square::undecided)
            return base * base;
    }
    return square::libraryPow(base);
}

} // namespace surflix::evaluation
