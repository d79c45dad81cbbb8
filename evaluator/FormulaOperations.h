// The arithmetic of the formula language: the five operators and the ten functions, with the
// value faults (codes 12 to 15) they refuse. Shared by every way of evaluating a formula; inline so
// that a loop over many values with a fixed operator or function compiles to straight-line code.
#pragma once

#include "evaluate.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace surflix::evaluation {

// Operator indices of "+-*/^", in the order of the split search (loosest first).
enum Operator { Add, Subtract, Multiply, Divide, Power };

// Function indices, in the order of evalfunctions.
enum Function { Sin, Cos, Abs, Exp, Ln, Log10, Factorial, Tg, Ctg, Sqrt };

// A value, or a value fault `code` reported `offset` characters after the operator or after the
// "(" of the function call.
struct Outcome {
    long double value = 0;
    int code = 0;
    int offset = 0;
};

// A variable's double as the evaluator reads it: widened to extended precision, which turns a
// signaling NaN into a quiet one (as loading it into the x87 registers does).
inline long double widened(double v)
{
    constexpr std::uint64_t quietBit = std::uint64_t{1} << 51;
    if (std::isnan(v))
        v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | quietBit);
    return v;
}

// The "!" function: factorial of the argument truncated toward zero. Arguments of 2^31 or more,
// which no int holds, give +infinity like every argument from 1755 on; NaN gives NaN.
long double truncatedFactorial(long double argument);

namespace operations {

inline constexpr int divisionByZero = 12;
inline constexpr int undetermined = 13;
inline constexpr int negativeArgument = 14;
inline constexpr int undefinedFunction = 15;

// A value that is not a number fails the zero and sign tests: it counts both as zero and as
// below zero, so NaN is refused wherever zero or a negative value is.
inline bool countsAsZero(long double v)
{
    return v == 0 || std::isnan(v);
}

inline bool countsAsNegative(long double v)
{
    return v < 0 || std::isnan(v);
}

inline Outcome value(long double v)
{
    return {v, 0, 0};
}

inline Outcome fault(int code, int offset)
{
    return {0, code, offset};
}

} // namespace operations

[[gnu::always_inline]] inline Outcome combine(int op, long double left, long double right)
{
    using namespace operations;
    switch (op) {
    case Add:
        return value(left + right);
    case Subtract:
        return value(left - right);
    case Multiply:
        return value(left * right);
    case Divide:
        if (countsAsZero(left) && countsAsZero(right))
            return fault(undetermined, 0);
        if (countsAsZero(right))
            return fault(divisionByZero, 1);
        return value(left / right);
    default: // Power: the math library's power of both operands rounded to double
        if (countsAsZero(left) && countsAsZero(right))
            return fault(undetermined, 0);
        return value(std::pow(static_cast<double>(left), static_cast<double>(right)));
    }
}

[[gnu::always_inline]] inline Outcome applyFunction(int function, long double argument)
{
    using namespace operations;
    // Every math-library function receives its argument rounded to double.
    const double d = static_cast<double>(argument);
    switch (function) {
    case Sin:
        return value(std::sin(d));
    case Cos:
        return value(std::cos(d));
    case Abs:
        return value(std::fabs(d));
    case Exp:
        return value(std::exp(d));
    case Ln:
        return countsAsNegative(argument) ? fault(negativeArgument, 1) : value(std::log(d));
    case Log10:
        return countsAsNegative(argument) ? fault(negativeArgument, 1) : value(std::log10(d));
    case Factorial:
        return countsAsNegative(argument) ? fault(negativeArgument, 1)
                                          : value(truncatedFactorial(argument));
    case Tg: {
        const double cosine = std::cos(d);
        if (countsAsZero(cosine))
            return fault(undefinedFunction, 1);
        return value(static_cast<long double>(std::sin(d)) / cosine);
    }
    case Ctg: {
        const double sine = std::sin(d);
        if (countsAsZero(sine))
            return fault(undefinedFunction, 1);
        return value(static_cast<long double>(std::cos(d)) / sine);
    }
    default: // Sqrt
        return countsAsNegative(argument) ? fault(negativeArgument, 1) : value(std::sqrt(d));
    }
}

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
