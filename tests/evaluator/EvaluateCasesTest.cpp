// Values, result codes and positions of formulas with "x" = 1, "y" = 2 and "." as separator.
#include "EvaluatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs tables of short formulas through evaluateXY and compares code, position and value exactly.
// A fault must come with its code, a zero-based position in the text and the value 0; a success
// must come with code 0, position -1 and the expected value. The fixture sets both separators to
// ".", while the EvaluateSeparator tests choose their own pair.
struct FaultCase {
    const char* text;
    int code;
    int pos;
};

struct ValueCase {
    const char* text;
    long double value;
};

void expectFaults(const std::vector<FaultCase>& cases)
{
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(std::string("formula: ") + c.text);
        const Evaluation result = evaluateXY(c.text);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.pos, c.pos);
        EXPECT_EQ(result.value, 0.0L);
    }
}

void expectValues(const std::vector<ValueCase>& cases)
{
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string("formula: ") + c.text);
        const Evaluation result = evaluateXY(c.text);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.pos, -1);
        EXPECT_EQ(result.value, c.value);
    }
}

class EvaluateCases : public ::testing::Test {
    SeparatorScope dot_{'.', '.'};
};

TEST_F(EvaluateCases, EmptyTextsAndLoneSeparators)
{
    // The position is where the missing expression would begin: 4 in "sin()", just behind the "(".
    expectFaults({
        {"", 10, 0}, {"()", 10, 1}, {"sin()", 10, 4}, {"x+()", 10, 3},
        {".", 3, 0}, {"(.)", 3, 1},
    });
}

TEST_F(EvaluateCases, UnbalancedParenthesesAreFoundBeforeAnythingElse)
{
    // A missing ")" is reported at the end of the text, a surplus one where it stands. In
    // "1/0+x)+(" the counts match, yet the ")" at 5 closes nothing. "1/0+(x" gives 1 and not 12,
    // so balance comes before any arithmetic.
    expectFaults({
        {"(x", 1, 2}, {"sin(x", 1, 5}, {"1/0+(x", 1, 6}, {"((((", 1, 4},
        {"x)", 2, 1}, {")(", 2, 0}, {"sin(x))", 2, 6}, {"1/0+x)+(", 2, 5},
    });
}

TEST_F(EvaluateCases, FaultsAroundParentheses)
{
    // Code 11 points at the text behind ")", code 4 at the "(", code 6 at the start of the name.
    // Variables and constants are no function names, and case and spaces count.
    expectFaults({
        {"sin(x)y", 11, 6}, {"(x)(y)", 11, 3},
        {"2(x)", 4, 1}, {".5(x)", 4, 2},
        {"foo(x)", 6, 0}, {"x(2)", 6, 0}, {"pi(2)", 6, 0}, {"sinh(x)", 6, 0},
        {"SIN(x)", 6, 0}, {"sin (x)", 6, 0}, {"x+foo(y)", 6, 2},
    });
}

TEST_F(EvaluateCases, MissingOperands)
{
    // Code 5 points at the operator itself, code 9 just behind it: "x*-y" lacks the right operand
    // of "*" and gives 2.
    expectFaults({
        {"*x", 5, 0}, {"/x", 5, 0}, {"^x", 5, 0}, {"*", 5, 0}, {"^x*2", 5, 0}, {"x+*y", 5, 2},
        {"x+", 9, 2}, {"-", 9, 1}, {"(x)+", 9, 4},
        {"x*-y", 9, 2}, {"2^-1", 9, 2}, {"x--y", 9, 2}, {"x-+2", 9, 2}, {"x++2", 9, 2},
        {"--x", 9, 1},
    });
}

TEST_F(EvaluateCases, MalformedNamesAndNumbers)
{
    // Text that starts as a number fails at its first bad character, an unknown name at its start.
    // So "2 + 3" gives 1, the space, but "x + y" gives 0.
    expectFaults({
        {"2..5", 8, 2}, {"1..x", 8, 2},
        {"2x", 3, 1}, {"2e3", 3, 1}, {"5!", 3, 1},
        {"z", 3, 0}, {"Pi", 3, 0}, {"sin x", 3, 0}, {"x + y", 3, 0}, {"2 + 3", 3, 1},
    });
}

TEST_F(EvaluateCases, ValueFaults)
{
    // A zero divisor is reported at the divisor, 0/0 and 0^0 at the operator, and a bad argument
    // just behind the "(" of its function.
    expectFaults({
        {"1/0", 12, 2}, {"x/(y-2)", 12, 2}, {"0/0", 13, 1}, {"0^0", 13, 1}, {"x-0^0", 13, 3},
        {"ln(-1)", 14, 3}, {"sqrt(-1)", 14, 5}, {"log10(-1)", 14, 6}, {"!(-1)", 14, 2},
        {"ctg(0)", 15, 4}, {"ctg(x-1)", 15, 4},
    });
}

TEST_F(EvaluateCases, FirstFaultInEvaluationOrderWins)
{
    expectFaults({
        {"1/0+ln(-1)", 12, 2}, // left operand before the right one
        {"1/0+", 9, 4},        // missing operand before either operand is evaluated
        {"sin(1/0)x", 11, 8},  // text after ")" before the inside
        {"foo(1/0)", 12, 6},   // argument before the function name
        {"2(1/0)", 12, 4},
        {"ln(-1)/0", 14, 3},   // operands before the operation
    });
}

TEST_F(EvaluateCases, SignsAndOperatorOrder)
{
    // A sign binds more weakly than "^", so "-2^2" is -(2^2) = -4. Powers group from the left:
    // "2^3^2" is 8^2 = 64, not 2^9.
    expectValues({
        {"x+-2", -1}, {"-x^2", -1}, {"-2^2", -4}, {"(-x)", -1}, {"x-(-y)", 3}, {"+x", 1},
        {"-2*3", -6}, {"10-4-3", 3}, {"10-4+3", 9}, {"2/4/8", 0.0625L}, {"6/3*2", 4},
        {"2^3^2", 64}, {"1+2*3", 7}, {"1-2+3", 2}, {"3-2-1", 0}, {"2*3/4", 1.5L}, {"8/2/2", 2},
        {"sin(sqrt(x^2+y^2))*(-2)", -2 * static_cast<long double>(std::sin(std::sqrt(5.0)))},
    });
}

TEST_F(EvaluateCases, MultiplicationTakesTheQuotientAsItsRightOperand)
{
    // 3 × (1 ÷ 9) and (3 × 1) ÷ 9 round differently in extended precision.
    ASSERT_NE(3 * (1.0L / 9), 3.0L / 9);
    // The check above makes sure that the two groupings differ here at all; otherwise this case
    // would prove nothing.
    expectValues({{"3*1/9", 3 * (1.0L / 9)}});
}

TEST_F(EvaluateCases, NumbersFunctionsAndConstants)
{
    // The factorial drops the fraction of its argument, so "!(3.9)" is 3! = 6 and "!(0.5)" is 0! =
    // 1.
    expectValues({
        {".5", 0.5L}, {"5.", 5}, {"0^2", 0}, {"007", 7},
        {"!(5)", 120}, {"!(3.9)", 6}, {"!(0.5)", 1}, {"!(0)", 1},
        {"tg(0)", 0}, {"ln(0)+1", -std::numeric_limits<long double>::infinity()},
        {"sqrt(0)", 0}, {"abs(0-x)", 1}, {"((((x))))", 1},
    });
}

TEST(EvaluateSeparator, CommaSeparator)
{
    SeparatorScope comma{',', ','};
    expectValues({{"2,5", 2.5L}, {",5", 0.5L}, {"x*2,", 2}});
    expectFaults({
        {"2.5", 3, 1}, {",", 3, 0}, {"2,,5", 8, 2}, {",5(x)", 4, 2},
        {".5(x)", 6, 0}, // "." is no longer a separator, so ".5" is a name
    });
}

TEST(EvaluateSeparator, LocaleSeparatorChangedAfterStartUpRejectsTheNumber)
{
    // evalseparator keeps the start-up "." while the conversion follows the new ",".
    SeparatorScope changed{'.', ','};
    expectValues({{"25", 25}, {"x+100", 101}});
    // The position is that of the separator within the whole text, as 4 in "x+12.5". Numbers
    // without a separator are unaffected.
    expectFaults({{"2.5", 3, 1}, {"x+12.5", 3, 4}, {".5", 3, 0}, {"sin(7.)", 3, 5}});
}

} // namespace
