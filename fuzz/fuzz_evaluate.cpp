// Arbitrary bytes as a formula, evaluated at a few variable values with both separators. Checks
// what holds for every text, and compares short texts with the literal reference evaluator.
#include "FormatSettings.h"
#include "ReferenceEvaluate.h"
#include "evaluate.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Beyond this the reference evaluator, which has no depth guard, could exhaust the stack.
constexpr int referenceLimit = 1024;

const char* const names[] = {"x", "y"};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameValue(long double a, long double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool isOperator(char c)
{
    return std::string_view("+-*/^").find(c) != std::string_view::npos;
}

// The character a fault points at, or at the character before it, must fit the code.
void checkFaultPosition(const std::string& formula, int code, int pos)
{
    const int length = static_cast<int>(formula.size());
    require(pos >= 0 && pos <= length);
    const char at = pos < length ? formula[pos] : '\0';
    const char before = pos > 0 ? formula[pos - 1] : '\0';
    switch (code) {
    case 1:
        require(pos == length);
        break;
    case 2:
        require(at == ')');
        break;
    case 4:
        require(at == '(');
        break;
    case 5:
        require(at == '*' || at == '/' || at == '^');
        break;
    case 8:
        require(at == evalseparator);
        break;
    case 9:
        require(isOperator(before));
        break;
    case 10:
        require(at == '\0' || at == ')');
        break;
    case 11:
        require(before == ')');
        break;
    case 12:
        require(before == '/');
        break;
    case 13:
        require(at == '/' || at == '^');
        break;
    case 14:
    case 15:
        require(before == '(');
        break;
    default:
        break;
    }
}

void check(const std::string& formula, const double* values)
{
    const char* text = formula.c_str();
    int code = 0;
    int pos = -1;
    const long double value = evaluate(text, code, pos, 2, values, names, 0);
    const int length = static_cast<int>(formula.size());

    require(code >= 0 && code <= 15);
    if (code == 0) {
        require(pos == -1);
    } else {
        require(value == 0);
        checkFaultPosition(formula, code, pos);
    }
    // No formula a person types reaches the depth guard.
    require(code != 7 || length >= referenceLimit);

    // A start offset shifts the position and nothing else.
    int shiftedCode = 0;
    int shiftedPos = -1;
    const long double shifted = evaluate(text, shiftedCode, shiftedPos, 2, values, names, 100);
    require(shiftedCode == code && sameValue(shifted, value));
    require(code == 0 ? shiftedPos == -1 : shiftedPos == pos + 100);

    // A pending code makes the call do nothing.
    int pendingCode = 5;
    int pendingPos = 1234;
    require(evaluate(text, pendingCode, pendingPos, 2, values, names, 0) == 0);
    require(pendingCode == 5 && pendingPos == 1234);

    if (length < referenceLimit) {
        int referenceCode = 0;
        int referencePos = -1;
        const long double reference = referenceEvaluate(text, referenceCode, referencePos, 2, values, names, 0);
        require(referenceCode == code && referencePos == pos && sameValue(reference, value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The formula ends at the first zero byte, as a zero-terminated text would.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string formula(bytes.c_str());

    const double variableValues[][2] = {
        {1, 2},
        {0, 0},
        {-1.5, 1e308},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
    };
    // Start-up separator, locale separator: both as at start-up, and the locale changed since.
    const char separators[][2] = {{'.', '.'}, {',', ','}, {'.', ','}};
    for (const auto& pair : separators) {
        evalseparator = pair[0];
        SetDecimalSeparator(pair[1]);
        for (const auto& values : variableValues)
            check(formula, values);
    }
    return 0;
}
