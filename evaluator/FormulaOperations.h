// The arithmetic of the formula language: the five operators and the ten functions, with the
// value faults (codes 12 to 15) they refuse. Shared by every way of evaluating a formula.
#pragma once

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

Outcome combine(int op, long double left, long double right);
Outcome applyFunction(int function, long double argument);

// The "!" function: factorial of the argument truncated toward zero. Arguments of 2^31 or more,
// which no int holds, give +infinity like every argument from 1755 on; NaN gives NaN.
long double truncatedFactorial(long double argument);

} // namespace surflix::evaluation
