#include "MathErrors.h"

#include <climits>
#include <cmath>

namespace Vcl {

EZeroDivide::EZeroDivide()
    : EMathError("Floating point division by zero")
{
}

EInvalidOp::EInvalidOp()
    : EMathError("Invalid floating point operation")
{
}

EOverflow::EOverflow()
    : EMathError("Floating point overflow")
{
}

long double DivideToNonFinite(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b) || (std::isinf(a) && std::isinf(b)))
        throw EInvalidOp();
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double quotient = a / b;
    if (std::isinf(quotient) && std::isfinite(a))
        throw EOverflow();
    return quotient;
}

float StoreNonFinite(long double v)
{
    const float stored = static_cast<float>(v);
    if (std::isinf(stored) && std::isfinite(v))
        throw EOverflow();
    return stored;
}

#if defined(__x86_64__)
const bool hasTruncatingStore = [] {
    __builtin_cpu_init(); // __builtin_cpu_supports may run before the library's own initialiser
    return __builtin_cpu_supports("sse3") != 0;
}();
#else
const bool hasTruncatingStore = false;
#endif

int TruncBeyondInt(long double v)
{
    // The hardware truncates into a 64-bit integer; outside its range the operation is invalid.
    constexpr long double twoTo63 = 9223372036854775808.0L;
    const long double whole = std::trunc(v);
    if (std::isnan(v) || whole >= twoTo63 || whole < -twoTo63)
        throw EInvalidOp();
    if (whole > INT_MAX)
        return INT_MAX;
    if (whole < INT_MIN)
        return INT_MIN;
    return int(whole);
}

} // namespace Vcl
