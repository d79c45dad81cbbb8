// Formula evaluator: computes a formula text such as "sin(x)*sin(y)" directly from the text, for
// the given values of named variables, and reports malformed formulas and value faults through
// a result code (table errormessages) and a character position.
#pragma once

// Returns the value of `text`, or 0 with `code` (1 to 15) and `pos` set at the first fault.
// `code` must be 0 on entry, otherwise nothing is done; `pos` is written only on a fault.
// `start` is the position of `text` within the whole formula (0 for a whole formula).
long double evaluate(const char* text, int& code, int& pos, int varcount, const double* varvalues,
                     const char* const* varnames, int start);

// The only decimal separator accepted in numbers; copied once from the locale at start-up.
extern char evalseparator;

// Slot n holds the zero-terminated message of result code n; slot 0 holds a banner line.
extern const char errormessages[16][45];

namespace surflix::evaluation {

// The result codes, each the index of its message in errormessages. Codes 1 to 11 are faults of
// the formula text; codes from firstValueFault on are faults of a value computed at one point.
enum ResultCode : int {
    noFault = 0,
    unclosedParenthesis = 1,
    surplusClosingParenthesis = 2,
    syntaxError = 3,
    operatorBeforeParenthesis = 4,
    missingLeftOperand = 5,
    unknownFunctionName = 6,
    unknownError = 7, // no formula fault: a limit of the program was reached
    secondSeparator = 8,
    missingRightOperand = 9,
    emptyText = 10,
    operatorAfterParenthesis = 11,
    divisionByZero = 12,
    undetermined = 13,
    negativeArgument = 14,
    undefinedFunction = 15,
    firstValueFault = divisionByZero,
};

} // namespace surflix::evaluation

struct TEvalConstant {
    char name[3];
    double value;
};

// The named constants, in search order.
extern const TEvalConstant evalconstants[5];

// The ten function names, in search order.
extern const char evalfunctions[10][6];

// 1 when `text` begins with `name` followed by "(", else 0.
int isfunction(const char* name, const char* text);

// 1 × 2 × … × n in extended precision; 1 for n <= 0, +infinity from n = 1755 on.
long double factorial(int n);

// Copies `count` characters of `src` from index `from` to `dst` and terminates it (empty when
// `count` <= 0). Returns `dst`.
char* substring(char* dst, const char* src, int from, int count);
