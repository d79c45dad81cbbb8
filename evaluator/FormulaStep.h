// What one evaluation call does with its text, decided from the text alone before any operand is
// evaluated. evaluate interprets these steps; any other form of a formula (a compiled one, say)
// must take the same steps to give the same values, codes and positions.
#pragma once

#include "evaluate.h"

#include <string_view>

namespace surflix::evaluation {

// Calls nested deeper than this are refused with depthExceeded at the start of the refused
// text. A formula of 1023 characters nests at most about 770 calls, and 1000 frames stay far
// below a 1 MiB stack even with sanitizers.
inline constexpr int maxCallDepth = 1000;
inline constexpr int depthExceeded = unknownError;

struct Variables {
    int count = 0;
    const double* values = nullptr;
    const char* const* names = nullptr;
};

enum class StepKind {
    Fault,       // `code` at `position`
    Split,       // operator `index` at `at`, between leftOperand and rightOperand
    Parentheses, // the value of insideParentheses
    Function,    // function `index` applied to insideParentheses, or unknownFunction
    Constant,    // evalconstants[index]
    Variable,    // the variable at `index`
    Number,      // `value`
};

// A call whose name is none of the functions: its fault (`code` at `position`) is reported
// only after the argument has been evaluated without a fault.
inline constexpr int unknownFunction = -1;

// Positions are relative to the classified text.
struct Step {
    StepKind kind = StepKind::Fault;
    int code = 0;
    int position = 0;
    int index = 0;
    int at = 0;                // Split: the operator; Parentheses and Function: the first "("
    bool suppliedZero = false; // Split: a leading sign, whose left operand is the text "0"
    long double value = 0;
};

Step classify(std::string_view text, char separator, const Variables& variables);

// The texts that the inner calls receive. Both the right operand and the inside of parentheses
// begin at `at` + 1 of the classified text; the left operand begins where the text does.
std::string_view leftOperand(std::string_view text, const Step& split);
std::string_view rightOperand(std::string_view text, const Step& split);
std::string_view insideParentheses(std::string_view text, const Step& call);

} // namespace surflix::evaluation
