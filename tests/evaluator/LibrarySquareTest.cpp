// librarySquare, which the compiled form runs for "^2", against the math library's pow.
#include "LibrarySquare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using surflix::evaluation::librarySquare;
using surflix::evaluation::square::libraryPow;

// Bits are compared because == takes 0.0 and -0.0 for equal, which would hide a wrong sign of
// zero, and would never accept a NaN.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LibrarySquare, AgreesWithPowWhereTheProductRoundsDifferently)
{
    // Bases whose square glibc's pow does not round to the nearest double.
    const std::vector<double> bases = {-0x1.f1ae83d2d7289p+2, -0x1.82fa28786dfa2p+2, 0x1.3129480adb192p+3,
                                       0x1.3948c67405d92p+2, 0x1.e031c73b38fap+0};
    // If pow gives the plain product for even one of these bases, that base would pass without
    // needing the fallback, so the test is skipped rather than passed emptily.
    if (std::any_of(bases.begin(), bases.end(), [](double base) { return sameBits(libraryPow(base), base * base); }))
        GTEST_SKIP() << "this math library's pow rounds some of these squares to the nearest double, "
                        "so they do not reach the fallback";
    for (double base : bases) {
        SCOPED_TRACE(base);
        EXPECT_TRUE(sameBits(librarySquare(base), libraryPow(base)));
    }
}

TEST(LibrarySquare, AgreesWithPowOnSpecialAndRandomBases)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The list brackets 2^-500 and 2^500 with a neighbouring double, and adds squares that leave
    // the range: 1e-170 squared underflows to 0, 1e170 squared overflows to infinity.
    std::vector<double> bases = {0, -0.0, 1, -1, 0x1p-500, 0x1.0000000000001p-500, 0x1p500, 0x1.fffffffffffffp499,
                                 1e-170, 1e170, 1e-300, 1e300, 4.9e-324, std::numeric_limits<double>::max(),
                                 infinity, -infinity, std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed makes repeated runs draw the same bases.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-1100, 1030);
    // Odd turns draw ordinary sizes between -8 and 8; even turns spread over the whole exponent
    // range, down to underflow and up to infinity.
    for (int i = 0; i < 1000000; ++i)
        bases.push_back(i % 2 ? unit(random) * 8 : std::ldexp(unit(random), exponent(random)));
    int differentProducts = 0;
    for (double base : bases) {
        const double expected = libraryPow(base);
        // Two NaNs count as agreement whatever their bits. The assertion stops at the first
        // mismatch, and hexfloat prints that base exactly.
        ASSERT_TRUE(sameBits(librarySquare(base), expected) || (std::isnan(expected) && std::isnan(librarySquare(base))))
            << std::hexfloat << base;
        // Counts the bases where pow differs from the plain product, leaving out NaN, whose bits
        // prove nothing.
        differentProducts += !sameBits(expected, base * base) && !std::isnan(expected);
    }
    if (differentProducts == 0)
        GTEST_SKIP() << "this math library's pow rounds every square of the sample to the nearest double";
    // The sample holds squares that only the fallback to pow gets right.
    EXPECT_GT(differentProducts, 10);
}

} // namespace
