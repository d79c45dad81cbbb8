#include "FormulaOperations.h"

#include "evaluate.h"

#include <cmath>
#include <limits>

namespace surflix::evaluation {
namespace {

// A value that is not a number fails the zero and sign tests: it counts both as zero and as
// below zero, so NaN is refused wherever zero or a negative value is.
bool countsAsZero(long double v)
{
    return v == 0 || std::isnan(v);
}

bool countsAsNegative(long double v)
{
    return v < 0 || std::isnan(v);
}

Outcome value(long double v)
{
    return {v, 0, 0};
}

Outcome fault(int code, int offset)
{
    return {0, code, offset};
}

constexpr int divisionByZero = 12;
constexpr int undetermined = 13;
constexpr int negativeArgument = 14;
constexpr int undefinedFunction = 15;

} // namespace

Outcome combine(int op, long double left, long double right)
{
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

long double truncatedFactorial(long double argument)
{
    if (std::isnan(argument))
        return std::numeric_limits<long double>::quiet_NaN();
    if (argument >= 2147483648.0L)
        return std::numeric_limits<long double>::infinity();
    if (argument <= -2147483649.0L)
        return 1; // truncates below INT_MIN; every n <= 0 gives 1
    return factorial(static_cast<int>(argument));
}

Outcome applyFunction(int function, long double argument)
{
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
