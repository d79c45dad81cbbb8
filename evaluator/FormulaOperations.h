// The arithmetic of the formula language: the five operators and the ten functions, with the
// value faults (codes 12 to 15) they refuse. Shared by every way of evaluating a formula; inline so
// that a loop over many values with a fixed operator or function compiles to straight-line code.
#pragma once

#include "evaluate.h"

#include <bit>
#include <cmath>
#include <cstdint>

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

} // namespace surflix::evaluation
