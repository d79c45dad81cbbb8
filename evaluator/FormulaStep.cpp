#include "FormulaStep.h"

#include "FormatSettings.h"
#include "FormulaOperations.h"
#include "evaluate.h"

#include <array>
#include <cstring>
#include <optional>

namespace surflix::evaluation {
namespace {

constexpr int noSplit = -1;
constexpr int notAnOperator = -1;

Step fault(int code, int position)
{
    Step step;
    step.code = code;
    step.position = position;
    return step;
}

Step indexed(StepKind kind, int index)
{
    Step step;
    step.kind = kind;
    step.index = index;
    return step;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A switch rather than a search: this runs for every character of every text evaluated.
int operatorIndex(char c)
{
    switch (c) {
    case '+':
        return Add;
    case '-':
        return Subtract;
    case '*':
        return Multiply;
    case '/':
        return Divide;
    case '^':
        return Power;
    default:
        return notAnOperator;
    }
}

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

// text = left OP right | SIGN right, OP the loosest operator outside parentheses, at its last place.
// The split search, which also finds unbalanced parentheses. One pass records each operator's
// last occurrence outside parentheses; the loosest operator that occurs splits, as if the
// operators were tried one by one. Nothing when no operator stands outside parentheses.
std::optional<Step> splitSearch(std::string_view text)
{
    std::array<int, 5> lastAt;
    lastAt.fill(noSplit);
    int depth = 0;
    for (int i = 0; i < length(text); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0)
                return fault(surplusClosingParenthesis, i);
        } else if (depth == 0) {
            const int op = operatorIndex(c);
            if (op != notAnOperator)
                lastAt[op] = i;
        }
    }
    if (depth > 0)
        return fault(unclosedParenthesis, length(text));

    for (int op = Add; op <= Power; ++op) {
        const int at = lastAt[op];
        if (at == noSplit)
            continue;
        const bool leadingSign = at == 0;
        if (leadingSign && op > Subtract)
            return fault(missingLeftOperand, 0);
        if (at == length(text) - 1)
            return fault(missingRightOperand, at + 1);
        Step step = indexed(StepKind::Split, op);
        step.at = at;
        step.suppliedZero = leadingSign;
        return step;
    }
    return std::nullopt;
}

int matchingName(std::string_view text, const Variables& variables)
{
    for (int k = 0; k < variables.count; ++k) {
        const char* name = variables.names[k];
        if (std::strlen(name) == text.size() && text.compare(0, text.size(), name) == 0)
            return k;
    }
    return -1;
}

// text = CONSTANT | VARIABLE | NUMBER, NUMBER = { DIGIT | SEP } with at most one SEP.
Step nameOrNumber(std::string_view text, char separator, const Variables& variables)
{
    for (int c = 0; c < static_cast<int>(std::size(evalconstants)); ++c) {
        if (text == evalconstants[c].name)
            return indexed(StepKind::Constant, c);
    }
    const int variable = matchingName(text, variables);
    if (variable >= 0)
        return indexed(StepKind::Variable, variable);

    int separators = 0;
    for (int i = 0; i < length(text); ++i) {
        if (text[i] == separator) {
            if (++separators > 1)
                return fault(secondSeparator, i);
        } else if (!isDigit(text[i])) {
            return fault(syntaxError, i);
        }
    }
    Step number;
    number.kind = StepKind::Number;
    if (!TextToExtended(text.data(), text.size(), number.value)) {
        // The locale separator has changed since start-up: the conversion refuses the
        // separator that evalseparator accepted, so the number is a syntax error there.
        int refused = 0;
        while (refused < length(text) && isDigit(text[refused]))
            ++refused;
        return fault(syntaxError, refused < length(text) ? refused : 0);
    }
    return number;
}

// text = "(" text ")" | FUNCTION "(" text ")", nothing after the ")" that closes the first "(".
// A text whose first "(" stands at `open`, with no operator outside parentheses.
Step parenthesesOrCall(std::string_view text, int open, char separator)
{
    int depth = 0;
    int close = open;
    for (; close < length(text); ++close) {
        if (text[close] == '(')
            ++depth;
        else if (text[close] == ')' && --depth == 0)
            break;
    }
    if (close < length(text) - 1)
        return fault(operatorAfterParenthesis, close + 1);

    if (open == 0)
        return indexed(StepKind::Parentheses, 0);
    Step call = indexed(StepKind::Function, unknownFunction);
    call.at = open;
    for (int f = 0; f < static_cast<int>(std::size(evalfunctions)); ++f) {
        // The name part holds no "(", so this matches exactly the whole name before the "(".
        if (isfunction(evalfunctions[f], text.data())) {
            call.index = f;
            return call;
        }
    }
    if (isDigit(text[0]) || text[0] == separator) {
        call.code = operatorBeforeParenthesis;
        call.position = open;
    } else {
        call.code = unknownFunctionName;
        call.position = 0;
    }
    return call;
}

} // namespace

// text = split | parentheses | call | CONSTANT | VARIABLE | NUMBER, the first form that fits.
Step classify(std::string_view text, char separator, const Variables& variables)
{
    if (text.empty())
        return fault(emptyText, 0);
    if (text.size() == 1 && text[0] == separator)
        return fault(syntaxError, 0);

    if (auto step = splitSearch(text))
        return *step;

    const auto open = text.find('(');
    if (open == std::string_view::npos)
        return nameOrNumber(text, separator, variables);
    return parenthesesOrCall(text, static_cast<int>(open), separator);
}

std::string_view leftOperand(std::string_view text, const Step& split)
{
    return split.suppliedZero ? std::string_view("0") : text.substr(0, split.at);
}

std::string_view rightOperand(std::string_view text, const Step& split)
{
    return text.substr(split.at + 1);
}

std::string_view insideParentheses(std::string_view text, const Step& call)
{
    return text.substr(call.at + 1, text.size() - call.at - 2);
}

} // namespace surflix::evaluation
