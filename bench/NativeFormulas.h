#pragma once
// The demonstration's formulas written by hand in C++ under the evaluator's rules: extended
// precision throughout, every function and power applied to doubles, constants as doubles, the
// split rule's grouping ("-a" is 0 − a), and the value faults that the formula can meet (code 14
// for a square root of NaN). This is the floor that a compiled formula is measured against.
#include "LibrarySquare.h"

#include <cmath>

namespace native {

using surflix::evaluation::librarySquare; // pow(v, 2) with the library's rounding

inline constexpr long double pi = 3.141592653589793;
inline constexpr long double e = 2.71828182845905;

inline double rounded(long double v)
{
    return static_cast<double>(v);
}

// The value of the square root, or code 14 (and 0) when the argument counts as negative.
inline long double checkedSqrt(long double v, int& code)
{
    if (v < 0 || std::isnan(v)) {
        code = 14;
        return 0;
    }
    return std::sqrt(rounded(v));
}

template <int formula>
long double evaluate(double x, double y, int& code);

// sin(x)*sin(y)
template <>
inline long double evaluate<0>(double x, double y, int&)
{
    return static_cast<long double>(std::sin(x)) * std::sin(y);
}

// e^(-cos(x^2+y^2))-2; e is not zero, so the power has no fault.
template <>
inline long double evaluate<1>(double x, double y, int&)
{
    const long double sum = static_cast<long double>(librarySquare(x)) + librarySquare(y);
    const long double exponent = 0 - static_cast<long double>(std::cos(rounded(sum)));
    return static_cast<long double>(std::pow(rounded(e), rounded(exponent))) - 2;
}

// 2*exp(-y^2-x^2)
template <>
inline long double evaluate<2>(double x, double y, int&)
{
    const long double exponent = (0 - static_cast<long double>(librarySquare(y))) - librarySquare(x);
    return 2 * static_cast<long double>(std::exp(rounded(exponent)));
}

// -cos(2-(sin(y*pi)-cos(x*pi)))+sin(sin(y*pi)-cos(x*pi)), each part computed where it is written.
template <>
inline long double evaluate<3>(double x, double y, int&)
{
    const long double inner = static_cast<long double>(std::sin(rounded(y * pi))) - std::cos(rounded(x * pi));
    const long double left = 0 - static_cast<long double>(std::cos(rounded(2 - inner)));
    const long double again = static_cast<long double>(std::sin(rounded(y * pi))) - std::cos(rounded(x * pi));
    return left + std::sin(rounded(again));
}

// y^2-x^2
template <>
inline long double evaluate<4>(double x, double y, int&)
{
    return static_cast<long double>(librarySquare(y)) - librarySquare(x);
}

// cos(sqrt((y+x)*(y+x)))
template <>
inline long double evaluate<5>(double x, double y, int& code)
{
    const long double product = (static_cast<long double>(y) + x) * (static_cast<long double>(y) + x);
    const long double root = checkedSqrt(product, code);
    return code != 0 ? 0 : std::cos(rounded(root));
}

// x^2/5-3*abs(y); 5 is not zero, so the quotient has no fault.
template <>
inline long double evaluate<6>(double x, double y, int&)
{
    return static_cast<long double>(librarySquare(x)) / 5 - 3 * static_cast<long double>(std::fabs(y));
}

// sin(x+y)
template <>
inline long double evaluate<7>(double x, double y, int&)
{
    return std::sin(rounded(static_cast<long double>(x) + y));
}

// sin(sqrt(x^2+y^2))*(-2)
template <>
inline long double evaluate<8>(double x, double y, int& code)
{
    const long double root = checkedSqrt(static_cast<long double>(librarySquare(x)) + librarySquare(y), code);
    return code != 0 ? 0 : static_cast<long double>(std::sin(rounded(root))) * (0 - 2.0L);
}

} // namespace native
