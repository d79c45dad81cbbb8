#pragma once
// The class library's floating-point errors, and the checked operations that raise
// them where its hardware traps would fire (invalid operation, division by zero,
// overflow; underflow and inexact results pass silently).

#include "Exceptions.h"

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

// a / b. NaN operands, 0/0 and inf/inf: EInvalidOp; x/0 otherwise: EZeroDivide;
// finite operands whose quotient exceeds the extended range: EOverflow.
long double CheckedDivide(long double a, long double b);

// Stores v as a float. A finite v that rounds beyond the float range: EOverflow.
// NaN and infinities pass through unchanged.
float ToSingle(long double v);

// Truncates toward zero. NaN or a value whose truncation lies outside the 64-bit
// integer range: EInvalidOp; a value between the int and the 64-bit range is
// clamped to INT_MIN / INT_MAX.
int TruncToInt(long double v);
