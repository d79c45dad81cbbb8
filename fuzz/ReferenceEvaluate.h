// A literal, slow second evaluator for differential fuzzing: it scans once per operator and
// copies every operand with substring, where evaluate scans once and works on spans. It shares
// only the arithmetic (combine, applyFunction) and has no depth guard, so keep its input short.
#pragma once

long double referenceEvaluate(const char* text, int& code, int& pos, int varcount,
                              const double* varvalues, const char* const* varnames, int start);
