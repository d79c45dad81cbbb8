// The small routines that go with evaluate: isfunction, factorial and substring.
#include "FormulaOperations.h"
#include "evaluate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

TEST(IsFunction, MatchesANameFollowedByAnOpeningParenthesis)
{
    struct Case {
        const char* name;
        const char* text;
        int expected;
    };
    // A match needs the whole name at the very start and the parenthesis right behind it:
    // "sinh(x)" has an h there, "ln (x)" a space, and the tg in "ctg(x)" starts one character
    // late. The texts "si" and "" end before the name does, so the comparison has to stop at their
    // terminator.
    const std::vector<Case> cases = {
        {"sin", "sin(x)", 1},   {"sin", "sinh(x)", 0}, {"sin", "sin", 0},   {"sin", "si", 0},
        {"sin", "", 0},         {"ln", "ln (x)", 0},   {"!", "!(5)", 1},    {"log10", "log10(", 1},
        {"tg", "ctg(x)", 0},    {"sin", "SIN(x)", 0},  {"sqrt", "sqrt((x))", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.text);
        EXPECT_EQ(isfunction(c.name, c.text), c.expected);
    }
}

TEST(Factorial, MultipliesInExtendedPrecision)
{
    EXPECT_EQ(factorial(0), 1.0L);
    EXPECT_EQ(factorial(-5), 1.0L);
    // INT_MIN has no positive counterpart in int, so negative arguments have to be answered
    // without negating them.
    EXPECT_EQ(factorial(INT_MIN), 1.0L);
    EXPECT_EQ(factorial(1), 1.0L);
    EXPECT_EQ(factorial(5), 120.0L);
    // 20! is below 2^63 and fits the 64-bit significand exactly, so equality is fair here.
    EXPECT_EQ(factorial(20), 2432902008176640000.0L);
    // Beyond the double range but finite in extended precision.
    EXPECT_GT(factorial(171), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(factorial(171)));
}

TEST(Factorial, LastFiniteAt1754)
{
    EXPECT_TRUE(std::isfinite(factorial(1754)));
    // Multiplying more than 1e4930 by 1755 gives over 1.7e4933, past the extended maximum of about
    // 1.19e4932, hence infinity one step later.
    EXPECT_GT(factorial(1754), 1e4930L);
    EXPECT_EQ(factorial(1755), infinity);
    EXPECT_EQ(factorial(INT_MAX), infinity);
}

TEST(Factorial, TruncatedArgumentsOfAnySize)
{
    using surflix::evaluation::truncatedFactorial;
    struct Case {
        long double argument;
        long double expected;
    };
    // The fraction is cut toward zero: 3.9 becomes 3 and gives 6, -0.5 becomes 0 and gives 1.
    // 2147483648 is the first value above int, where a plain conversion would be undefined, so the
    // size must be settled before converting.
    const std::vector<Case> cases = {
        {3.9L, 6},       {0.5L, 1},           {-0.5L, 1},          {-3e9L, 1},
        {2147483647.0L, infinity}, {2147483648.0L, infinity}, {1e4000L, infinity},
        {infinity, infinity},      {-infinity, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.argument));
        EXPECT_EQ(truncatedFactorial(c.argument), c.expected);
    }
    // NaN is unequal even to itself and cannot be a row of the table.
    EXPECT_TRUE(std::isnan(truncatedFactorial(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(Substring, CopiesAndTerminates)
{
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // Start 2 and count 3 put c, d, e at 0 to 2 and the terminator at 3, so index 4 keeps its X.
    // The result is the destination pointer itself.
    EXPECT_EQ(substring(buffer, "abcdef", 2, 3), buffer);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(buffer[4], 'X'); // nothing written past the terminator

    EXPECT_STREQ(substring(buffer, "abcdef", 0, 6), "abcdef");
    EXPECT_STREQ(substring(buffer, "abcdef", 3, 0), "");
    std::memset(buffer, 'X', sizeof buffer);
    // A negative count acts as zero: only buffer[0] is written, with the terminator.
    EXPECT_STREQ(substring(buffer, "abcdef", 3, -2), "");
    EXPECT_EQ(buffer[1], 'X');
}

} // namespace
