// A recursive interpreter over the steps that classify finds in each text. Operands are spans of
// the caller's text rather than copies, so no path allocates or has anything to release.
#include "evaluate.h"

#include "FormulaOperations.h"
#include "FormulaStep.h"

#include <cstring>

char evalseparator = '.';

namespace surflix::evaluation {
namespace {

struct Context {
    int& code;
    int& pos;
    Variables variables;
};

long double fail(Context& context, int code, int position)
{
    context.code = code;
    context.pos = position;
    return 0;
}

// text = split | parentheses | call | CONSTANT | VARIABLE | NUMBER, operands read recursively.
long double evaluateText(std::string_view text, int start, int depth, Context& context)
{
    if (depth > maxCallDepth)
        return fail(context, depthExceeded, start);

    const Step step = classify(text, evalseparator, context.variables);
    switch (step.kind) {
    case StepKind::Fault:
        return fail(context, step.code, start + step.position);
    case StepKind::Constant:
        return evalconstants[step.index].value;
    case StepKind::Variable:
        return context.variables.values[step.index];
    case StepKind::Number:
        return step.value;
    case StepKind::Split: {
        const long double left = evaluateText(leftOperand(text, step), start, depth + 1, context);
        if (context.code != 0)
            return 0;
        const int rightStart = start + step.at + 1;
        const long double right = evaluateText(rightOperand(text, step), rightStart, depth + 1, context);
        if (context.code != 0)
            return 0;
        const Outcome outcome = combine(step.index, left, right);
        if (outcome.code != 0)
            return fail(context, outcome.code, start + step.at + outcome.offset);
        return outcome.value;
    }
    case StepKind::Parentheses:
    case StepKind::Function: {
        const int insideStart = start + step.at + 1;
        const long double inside = evaluateText(insideParentheses(text, step), insideStart, depth + 1, context);
        if (context.code != 0)
            return 0;
        if (step.kind == StepKind::Parentheses)
            return inside;
        if (step.index == unknownFunction)
            return fail(context, step.code, start + step.position);
        const Outcome outcome = applyFunction(step.index, inside);
        if (outcome.code != 0)
            return fail(context, outcome.code, start + step.at + outcome.offset);
        return outcome.value;
    }
    }
    return 0;
}

} // namespace
} // namespace surflix::evaluation

long double evaluate(const char* text, int& code, int& pos, int varcount, const double* varvalues,
                     const char* const* varnames, int start)
{
    using namespace surflix::evaluation;
    if (code != 0)
        return 0;
    Context context{code, pos, {varcount, varvalues, varnames}};
    return evaluateText(std::string_view(text, std::strlen(text)), start, 1, context);
}
