#include "ReferenceEvaluate.h"

#include "FormatSettings.h"
#include "FormulaOperations.h"
#include "evaluate.h"

#include <cstring>
#include <vector>

namespace {

using surflix::evaluation::applyFunction;
using surflix::evaluation::combine;
using surflix::evaluation::Outcome;

long double fault(int& code, int& pos, int newCode, int newPos)
{
    code = newCode;
    pos = newPos;
    return 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The operand copy, as a zero-terminated text of its own.
std::vector<char> copyOf(const char* text, int from, int count)
{
    std::vector<char> copy(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
    substring(copy.data(), text, from, count);
    return copy;
}

} // namespace

long double referenceEvaluate(const char* text, int& code, int& pos, int varcount,
                              const double* varvalues, const char* const* varnames, int start)
{
    if (code != 0)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0)
        return fault(code, pos, 10, start);
    if (length == 1 && text[0] == evalseparator)
        return fault(code, pos, 3, start);

    const char operators[] = "+-*/^";
    for (int op = 0; op < 5; ++op) {
        int depth = 0;
        int split = -1;
        for (int i = 0; i < length; ++i) {
            if (text[i] == '(')
                ++depth;
            if (text[i] == ')')
                --depth;
            if (depth < 0)
                return fault(code, pos, 2, start + i);
            if (text[i] == operators[op] && depth == 0)
                split = i;
        }
        if (depth > 0)
            return fault(code, pos, 1, start + length);
        if (split < 0)
            continue;

        std::vector<char> left = copyOf(text, 0, split);
        const std::vector<char> right = copyOf(text, split + 1, length - split - 1);
        if (split == 0) {
            if (op > 1)
                return fault(code, pos, 5, start);
            left = {'0', '\0'};
        }
        if (right[0] == '\0')
            return fault(code, pos, 9, start + split + 1);
        const long double a = referenceEvaluate(left.data(), code, pos, varcount, varvalues, varnames, start);
        if (code != 0)
            return 0;
        const long double b =
            referenceEvaluate(right.data(), code, pos, varcount, varvalues, varnames, start + split + 1);
        if (code != 0)
            return 0;
        const Outcome outcome = combine(op, a, b);
        if (outcome.code != 0)
            return fault(code, pos, outcome.code, start + split + outcome.offset);
        return outcome.value;
    }

    const char* parenthesis = std::strchr(text, '(');
    if (parenthesis == nullptr) {
        for (const TEvalConstant& constant : evalconstants) {
            if (std::strcmp(text, constant.name) == 0)
                return constant.value;
        }
        for (int k = 0; k < varcount; ++k) {
            if (std::strcmp(text, varnames[k]) == 0)
                return varvalues[k];
        }
        int separators = 0;
        for (int i = 0; i < length; ++i) {
            if (text[i] == evalseparator) {
                if (++separators > 1)
                    return fault(code, pos, 8, start + i);
            } else if (!isDigit(text[i])) {
                return fault(code, pos, 3, start + i);
            }
        }
        long double value = 0;
        if (!TextToExtended(text, static_cast<std::size_t>(length), value)) {
            int refused = 0;
            while (refused < length && isDigit(text[refused]))
                ++refused;
            return fault(code, pos, 3, start + (refused < length ? refused : 0));
        }
        return value;
    }

    const int open = static_cast<int>(parenthesis - text);
    int depth = 0;
    int close = open;
    for (; close < length; ++close) {
        if (text[close] == '(')
            ++depth;
        if (text[close] == ')')
            --depth;
        if (depth == 0)
            break;
    }
    if (close < length - 1)
        return fault(code, pos, 11, start + close + 1);
    const std::vector<char> inside = copyOf(text, open + 1, length - open - 2);
    const long double v =
        referenceEvaluate(inside.data(), code, pos, varcount, varvalues, varnames, start + open + 1);
    if (code != 0)
        return 0;
    if (open == 0)
        return v;
    for (int f = 0; f < 10; ++f) {
        if (isfunction(evalfunctions[f], text)) {
            const Outcome outcome = applyFunction(f, v);
            if (outcome.code != 0)
                return fault(code, pos, outcome.code, start + open + outcome.offset);
            return outcome.value;
        }
    }
    if (isDigit(text[0]) || text[0] == evalseparator)
        return fault(code, pos, 4, start + open);
    return fault(code, pos, 6, start);
}
