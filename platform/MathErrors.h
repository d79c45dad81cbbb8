#pragma once
// The class library's floating-point errors, and the checked operations that raise
// them where its hardware traps would fire (invalid operation, division by zero,
// overflow; underflow and inexact results pass silently).

#include "Exceptions.h"

#include <cmath>

namespace Vcl {

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

class EOverflow : public EMathError {
public:
    EOverflow();
};

// The out-of-line halves of the checks below, for the results that are not ordinary.
long double DivideToNonFinite(long double a, long double b);
float StoreNonFinite(long double v);
int TruncBeyondInt(long double v);

// The checks are inline because drawing makes several for every pixel position; only the
// rare faults and clamps leave the caller.

// a / b. NaN operands, 0/0 and inf/inf: EInvalidOp; x/0 otherwise: EZeroDivide;
// finite operands whose quotient exceeds the extended range: EOverflow.
inline long double CheckedDivide(long double a, long double b)
{
    // A finite quotient comes from none of the faulting operand pairs.
    const long double quotient = a / b;
    return std::isfinite(quotient) ? quotient : DivideToNonFinite(a, b);
}

// Stores v as a float. A finite v that rounds beyond the float range: EOverflow.
// NaN and infinities pass through unchanged.
inline float ToSingle(long double v)
{
    const float stored = static_cast<float>(v);
    return std::isfinite(stored) ? stored : StoreNonFinite(v);
}

// The same for a double, rounded once as the extended value would be.
inline float ToSingle(double v)
{
    const float stored = static_cast<float>(v);
    return std::isfinite(stored) ? stored : StoreNonFinite(v);
}

// Whether the processor has SSE3's truncating x87 store (fisttp). Without it a conversion
// switches the x87 rounding mode to truncation and back, which costs more than the
// conversion itself wherever drawing maps a coordinate to a pixel.
extern const bool hasTruncatingStore;

// Truncates toward zero. NaN or a value whose truncation lies outside the 64-bit
// integer range: EInvalidOp; a value between the int and the 64-bit range is
// clamped to INT_MIN / INT_MAX.
inline int TruncToInt(long double v)
{
    // Inside this open interval the hardware conversion truncates to an int exactly; NaN
    // fails both comparisons.
    if (!(v > -2147483649.0L && v < 2147483648.0L))
        return TruncBeyondInt(v);
#if defined(__x86_64__) && !defined(__SSE3__)
    if (hasTruncatingStore) {
        int truncated;
        asm("fisttpl %0" : "=m"(truncated) : "t"(v) : "st");
        return truncated;
    }
#endif
    // With SSE3 assumed at compile time, the compiler emits fisttp here itself.
    return static_cast<int>(v);
}

} // namespace Vcl
