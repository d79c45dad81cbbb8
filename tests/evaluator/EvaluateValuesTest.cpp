// Precision, constants, variables, NaN handling and math-library faults of evaluate.
#include "EvaluatorTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Pins down the numeric behaviour of evaluate, with exact comparisons wherever rounding could hide
// a change. Arithmetic runs in long double, whereas functions, powers, constants and variables
// pass through double, and many expected values depend on where that rounding happens. Tests that
// need their own variables, entry code or start offset call evaluate directly and share code and
// pos with it; the others use evaluateXY.
constexpr long double infinity = std::numeric_limits<long double>::infinity();

class EvaluateValues : public ::testing::Test {
    SeparatorScope dot_{'.', '.'};
};

// Comparing bits tells neighbouring doubles apart; for positive values, adding 1 to the bits gives
// the next larger double.
std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

TEST_F(EvaluateValues, ArithmeticIsExtendedPrecision)
{
    EXPECT_EQ(evaluateXY("1/3").value, 1.0L / 3);
    // The quotient rounded to double must differ, which shows that the division itself is done in
    // the wider type.
    EXPECT_NE(evaluateXY("1/3").value, static_cast<long double>(1.0 / 3));
    // Beyond the double range, yet an extended value.
    const long double huge = evaluateXY("10^300*10^300").value;
    // Each power fits a double, but the product of about 1e600 does not.
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 1e599L);
    // 171! is about 1.24e309, the first factorial above the largest double.
    EXPECT_GT(evaluateXY("!(171)").value, std::numeric_limits<double>::max());
}

TEST_F(EvaluateValues, FunctionsAndPowerTakeTheirArgumentsRoundedToDouble)
{
    // Volatile keeps the compiler from folding the expected values more exactly than the math
    // library computes them at run time.
    volatile double roundedThird = static_cast<double>(1.0L / 3);
    const double third = roundedThird;
    struct Case {
        const char* text;
        double expected;
    };
    // "(1/3)^1" shows the rounding of the base and "2^(1/3)" that of the exponent.
    const std::vector<Case> cases = {
        {"sin(1/3)", std::sin(third)},   {"cos(1/3)", std::cos(third)},
        {"abs(1/3)", third},             {"exp(1/3)", std::exp(third)},
        {"ln(1/3)", std::log(third)},    {"log10(1/3)", std::log10(third)},
        {"sqrt(1/3)", std::sqrt(third)}, {"(1/3)^1", third},
        {"2^(1/3)", std::pow(2.0, third)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Evaluation result = evaluateXY(c.text);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.value, static_cast<long double>(c.expected));
    }
}

TEST_F(EvaluateValues, TangentsDivideTheRoundedSineAndCosineInExtendedPrecision)
{
    // Casting one operand is enough for an extended division; sine and cosine themselves stay
    // doubles.
    EXPECT_EQ(evaluateXY("tg(x)", 0.7).value, static_cast<long double>(std::sin(0.7)) / std::cos(0.7));
    EXPECT_EQ(evaluateXY("ctg(x)", 0.7).value, static_cast<long double>(std::cos(0.7)) / std::sin(0.7));

    // The cosine of the double nearest to π/2 is not exactly 0.
    const Evaluation nearPole = evaluateXY("tg(pi/2)");
    EXPECT_EQ(nearPole.code, 0);
    // That cosine is about 6.12e-17, so the tangent is about 1.63e16 and no fault arises.
    EXPECT_GT(nearPole.value, 1.6e16L);
    EXPECT_LT(nearPole.value, 1.7e16L);
}

TEST_F(EvaluateValues, ConstantsHaveTheirExactDoubleValues)
{
    EXPECT_EQ(bitsOf(static_cast<double>(evaluateXY("pi").value)), 0x400921FB54442D18u);
    const long double e = evaluateXY("e").value;
    // The constant lies 11 doubles above the one nearest to e, so it also differs from exp(1), as
    // checked next.
    EXPECT_EQ(bitsOf(static_cast<double>(e)), bitsOf(2.718281828459045) + 11);
    EXPECT_NE(e, evaluateXY("exp(1)").value);
    EXPECT_EQ(evaluateXY("h").value, static_cast<long double>(6.626076e-34));
    EXPECT_EQ(evaluateXY("k").value, static_cast<long double>(1.380651e-23));
    EXPECT_EQ(evaluateXY("R").value, static_cast<long double>(10973731.53));
    // Constants are doubles widened, not extended literals.
    EXPECT_EQ(evaluateXY("pi").value, static_cast<long double>(static_cast<double>(evaluateXY("pi").value)));
}

TEST_F(EvaluateValues, ConstantTableOrderAndLayout)
{
    const char* const names[] = {"pi", "e", "h", "k", "R"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(evalconstants[i].name, names[i]);
    // Two characters and the terminator: "pi" just fits, a longer constant name would not.
    EXPECT_EQ(sizeof(evalconstants[0].name), 3u);
    const char* const functions[] = {"sin", "cos", "abs", "exp", "ln", "log10", "!", "tg", "ctg", "sqrt"};
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(evalfunctions[i], functions[i]);
}

TEST_F(EvaluateValues, VariablesAreLookedUpAfterConstantsInArrayOrder)
{
    // The variable "0" holds 8, so "-1", worked out as "0-1", gives 8 - 1 = 7. The 5 under "e"
    // stays hidden behind the constant.
    const double values[] = {5, 6, 7, 8};
    const char* const names[] = {"e", "ab", "ab", "0"};
    struct Case {
        const char* text;
        long double expected;
    };
    // "e" is the constant; the first "ab" wins; even the "0" a leading sign supplies is a name.
    const std::vector<Case> cases = {
        {"e", static_cast<long double>(2.71828182845905)}, {"ab", 6}, {"-1", 7}, {"0", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set afresh for each case, because a code left over from an earlier one would make
        // evaluate return at once.
        int code = 0;
        int pos = -1;
        EXPECT_EQ(evaluate(c.text, code, pos, 4, values, names, 0), c.expected);
        EXPECT_EQ(code, 0);
    }
    int code = 0;
    int pos = -1;
    // "a" is merely the beginning of "ab", and names must match in full.
    evaluate("a", code, pos, 4, values, names, 0);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(pos, 0);
}

TEST_F(EvaluateValues, VariableValuesAreWidenedDoubles)
{
    // The expected value is the double 0.1 widened, which is not the same number as 0.1L.
    EXPECT_EQ(evaluateXY("x", 0.1).value, static_cast<long double>(0.1));
    EXPECT_EQ(evaluateXY("x*y", 0.1, 3).value, static_cast<long double>(0.1) * 3);
}

TEST_F(EvaluateValues, NonZeroCodeOnEntryDoesNothing)
{
    const double values[] = {1, 2};
    const char* const names[] = {"x", "y"};
    int code = 12;
    int pos = 77;
    EXPECT_EQ(evaluate("x+y", code, pos, 2, values, names, 0), 0.0L);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(pos, 77);
    code = 3;
    // Evaluated normally, "(" would give code 1. That 3 survives shows that not even the
    // parentheses are checked.
    EXPECT_EQ(evaluate("(", code, pos, 2, values, names, 0), 0.0L);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(pos, 77);
}

TEST_F(EvaluateValues, StartShiftsEveryPosition)
{
    const double values[] = {1, 2};
    const char* const names[] = {"x", "y"};
    int code = 0;
    int pos = -1;
    EXPECT_EQ(evaluate("x+y", code, pos, 2, values, names, 40), 3.0L);
    EXPECT_EQ(pos, -1);
    // code and pos carry over from the call above, which works because it left code at 0. The
    // divisor is at 8 in the text, hence 40 + 8 = 48.
    evaluate("x+sin(1/0)", code, pos, 2, values, names, 40);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(pos, 48);
}

// inf + (-inf): a formula whose value is not a number.
const std::string nanText = "((0-ln(0))+ln(0))";

TEST_F(EvaluateValues, NaNCountsAsZeroAndAsBelowZero)
{
    // The text must itself evaluate without a fault, so that the codes below stem from the
    // operation around it.
    ASSERT_TRUE(std::isnan(evaluateXY(nanText.c_str()).value));
    ASSERT_EQ(evaluateXY(nanText.c_str()).code, 0);
    struct Case {
        std::string text;
        int code;
        int pos;
    };
    // An operator written behind nanText stands at index n, which is where code 13 points.
    const int n = static_cast<int>(nanText.size());
    // The outer parentheses of nanText also serve as those of a function call, so "ln" + nanText
    // is a complete call with its argument at 3.
    const std::vector<Case> cases = {
        {"ln" + nanText, 14, 3},   {"log10" + nanText, 14, 6},      {"sqrt" + nanText, 14, 5},
        {"!" + nanText, 14, 2},    {"tg" + nanText, 15, 3},         {"ctg" + nanText, 15, 4},
        {"1/" + nanText, 12, 2},   {nanText + "/" + nanText, 13, n}, {"0/" + nanText, 13, 1},
        {nanText + "/0", 13, n},   {nanText + "^0", 13, n},         {"0^" + nanText, 13, 1},
        {nanText + "^" + nanText, 13, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Evaluation result = evaluateXY(c.text.c_str());
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.pos, c.pos);
    }
}

TEST_F(EvaluateValues, NaNPassesThroughTestsThatDoNotCompareIt)
{
    // Here the tested operand is an ordinary number, as the divisor 2 or the base 2, or the
    // operation has no test at all. The NaN therefore arrives in the result with code 0.
    for (const std::string& text :
         {nanText + "/2", "2^" + nanText, "sin" + nanText, "abs" + nanText, nanText + "*0"}) {
        SCOPED_TRACE(text);
        const Evaluation result = evaluateXY(text.c_str());
        EXPECT_EQ(result.code, 0);
        EXPECT_TRUE(std::isnan(result.value));
    }
}

TEST_F(EvaluateValues, MathLibraryFaultsGiveIeeeValuesWithoutCode)
{
    struct Case {
        const char* text;
        long double expected; // NaN: not a number expected
    };
    const long double notANumber = std::numeric_limits<long double>::quiet_NaN();
    // "10^400" is infinite because a power is computed as a double, and 1755! because it exceeds
    // even the extended range. 2147483648 is one more than a signed 32-bit integer holds. Negative
    // operands are written "(0-1)", as a sign directly behind "^" is a fault.
    const std::vector<Case> cases = {
        {"ln(0)", -infinity},      {"log10(0)", -infinity}, {"0^(0-1)", infinity},
        {"exp(1000)", infinity},   {"10^400", infinity},    {"(0-2)^0.5", notANumber},
        {"!(1755)", infinity},     {"!(2147483648)", infinity},
        {"!(99999999999999999999999)", infinity},
        {"!(1754)*!(1754)", infinity}, {"0-!(1754)*!(1754)", -infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Evaluation result = evaluateXY(c.text);
        EXPECT_EQ(result.code, 0);
        // NaN is unequal even to itself, so it needs a test of its own.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result.value));
        else
            EXPECT_EQ(result.value, c.expected);
    }
    // 1754! is the largest factorial an extended value can hold, so the limit lies exactly between
    // it and the 1755 above.
    EXPECT_TRUE(std::isfinite(evaluateXY("!(1754)").value));
}

TEST_F(EvaluateValues, DigitStringsBeyondTheExtendedRangeAreInfinite)
{
    // This is 10^5000, while the extended range ends near 1.19e4932. Such a number becomes
    // infinity and is not refused as malformed.
    const std::string digits = "1" + std::string(5000, '0');
    EXPECT_EQ(evaluateXY(digits.c_str()).value, infinity);
    EXPECT_EQ(evaluateXY(("0-" + digits).c_str()).value, -infinity);
}

} // namespace
