// Shared helpers of the evaluator tests: evaluating with the component's two variables, long
// formulas built from repeated pieces, and scoped changes of the process-wide separators.
#pragma once

#include "FormatSettings.h"
#include "evaluate.h"

#include <cstddef>
#include <string>

struct Evaluation {
    long double value = 0;
    int code = 0;
    int pos = -1; // evaluate leaves it alone on success
};

inline Evaluation evaluateXY(const char* text, double x = 1, double y = 2)
{
    const double values[] = {x, y};
    const char* const names[] = {"x", "y"};
    Evaluation result;
    result.value = evaluate(text, result.code, result.pos, 2, values, names, 0);
    return result;
}

inline std::string repeated(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Sets evalseparator and the locale separator for one test and restores both afterwards.
class SeparatorScope {
public:
    SeparatorScope(char evaluatorSeparator, char localeSeparator)
        : savedEvaluator_(evalseparator), savedLocale_(DecimalSeparator())
    {
        evalseparator = evaluatorSeparator;
        SetDecimalSeparator(localeSeparator);
    }
    ~SeparatorScope()
    {
        evalseparator = savedEvaluator_;
        SetDecimalSeparator(savedLocale_);
    }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char savedEvaluator_;
    char savedLocale_;
};
