// Checked floating-point operations raising the class library's math errors.
#include "MathErrors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {

constexpr long double inf = std::numeric_limits<long double>::infinity();
constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
const long double twoTo63 = std::ldexp(1.0L, 63);

enum class Outcome { Value, InvalidOp, ZeroDivide, Overflow };

template <typename F>
Outcome OutcomeOf(F f)
{
    try {
        f();
        return Outcome::Value;
    } catch (const EInvalidOp&) {
        return Outcome::InvalidOp;
    } catch (const EZeroDivide&) {
        return Outcome::ZeroDivide;
    } catch (const EOverflow&) {
        return Outcome::Overflow;
    }
}

TEST(MathErrors, AreExceptionsWithTheClassLibraryMessages)
{
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    // One handler for the class library's exceptions catches them all.
    EXPECT_THROW(throw EOverflow(), EMathError);
    EXPECT_THROW(throw EZeroDivide(), Exception);
}

TEST(CheckedDivide, FaultsLikeTheHardware)
{
    struct Case {
        long double a, b;
        Outcome outcome;
        long double quotient;
    };
    const Case cases[] = {
        {81, 10, Outcome::Value, 8.1L},
        {-1, 4, Outcome::Value, -0.25L},
        {0, 5, Outcome::Value, 0},
        {1, inf, Outcome::Value, 0},
        {inf, 2, Outcome::Value, inf},
        {1, 0, Outcome::ZeroDivide, 0},
        {-3, -0.0L, Outcome::ZeroDivide, 0},
        {inf, 0, Outcome::ZeroDivide, 0},
        {0, 0, Outcome::InvalidOp, 0},
        {nan, 0, Outcome::InvalidOp, 0},
        {nan, 1, Outcome::InvalidOp, 0},
        {1, nan, Outcome::InvalidOp, 0},
        {inf, -inf, Outcome::InvalidOp, 0},
        {LDBL_MAX, 0.5L, Outcome::Overflow, 0},
        {-LDBL_MAX, 0.5L, Outcome::Overflow, 0},
        {LDBL_MAX, 2, Outcome::Value, LDBL_MAX / 2},
        {-inf, 4, Outcome::Value, -inf},
        {-1, inf, Outcome::Value, 0},
    };
    for (const Case& c : cases) {
        long double q = 0;
        EXPECT_EQ(OutcomeOf([&] { q = CheckedDivide(c.a, c.b); }), c.outcome) << c.a << " / " << c.b;
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(q, c.quotient) << c.a << " / " << c.b;
        }
    }
}

TEST(ToSingle, OverflowsOnlyForFiniteValuesBeyondTheFloatRange)
{
    struct Case {
        long double v;
        Outcome outcome;
    };
    const Case cases[] = {
        {0.05L, Outcome::Value},  {FLT_MAX, Outcome::Value}, {-FLT_MAX, Outcome::Value},
        {1e-50L, Outcome::Value}, // underflow passes silently
        {inf, Outcome::Value},    {-inf, Outcome::Value},    {nan, Outcome::Value},
        {3.5e38L, Outcome::Overflow}, {-1e300L, Outcome::Overflow}, {1e4000L, Outcome::Overflow},
        {-3.5e38L, Outcome::Overflow},
    };
    for (const Case& c : cases) {
        float f = 0;
        EXPECT_EQ(OutcomeOf([&] { f = ToSingle(c.v); }), c.outcome) << c.v;
        if (c.outcome == Outcome::Value && !std::isnan(c.v)) {
            EXPECT_EQ(f, static_cast<float>(c.v)) << c.v;
        }
    }
    EXPECT_TRUE(std::isnan(ToSingle(nan)));
    EXPECT_EQ(ToSingle(1e-50L), 0.0f);
    // Just above FLT_MAX still rounds down to it; only past the half-way point is it too big.
    EXPECT_EQ(ToSingle(static_cast<long double>(FLT_MAX) * (1 + 1e-9L)), FLT_MAX);
}

TEST(TruncToInt, TruncatesTowardZeroClampsToIntAndFaultsBeyond64Bits)
{
    struct Case {
        long double v;
        Outcome outcome;
        int result;
    };
    const Case cases[] = {
        {52.5L, Outcome::Value, 52},
        {52.999L, Outcome::Value, 52},
        {-0.5L, Outcome::Value, 0},
        {-7.9L, Outcome::Value, -7},
        {0.999L, Outcome::Value, 0},
        {-0.999L, Outcome::Value, 0},
        {2147483647.9L, Outcome::Value, INT_MAX},
        {2147483647.99999999L, Outcome::Value, INT_MAX},
        {2147483648.0L, Outcome::Value, INT_MAX},
        {-2147483648.99999999L, Outcome::Value, INT_MIN},
        {-2147483649.0L, Outcome::Value, INT_MIN},
        {-2147483648.9L, Outcome::Value, INT_MIN},
        {3e9L, Outcome::Value, INT_MAX},
        {-3e9L, Outcome::Value, INT_MIN},
        {twoTo63 - 1, Outcome::Value, INT_MAX},
        {-twoTo63, Outcome::Value, INT_MIN}, // still a 64-bit integer
        {twoTo63, Outcome::InvalidOp, 0},
        {-twoTo63 - 1, Outcome::InvalidOp, 0},
        {1e30L, Outcome::InvalidOp, 0},
        {inf, Outcome::InvalidOp, 0},
        {-inf, Outcome::InvalidOp, 0},
        {nan, Outcome::InvalidOp, 0},
    };
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_EQ(OutcomeOf([&] { result = TruncToInt(c.v); }), c.outcome) << c.v;
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(result, c.result) << c.v;
        }
    }
}

} // namespace
