// Tick values at round numbers: Heckbert's steps, the multiples inside a range and their
// labels, and the most ticks a layout accepts.
#include "Ticks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

TEST(Ticks, StepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    const struct {
        double range;
        int intervals;
        double step;
    } cases[] = {
        {6.28, 6, 1}, {6.28, 3, 2}, {6.28, 12, 0.5}, {8, 4, 2}, {8, 2, 5}, {8, 1, 10},
        {0.3, 3, 0.1}, {4.01916, 5, 1}, {1000, 4, 200}, {0.007, 7, 0.001},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NiceStep(c.range, c.intervals), c.step) << c.range << "/" << c.intervals;
}

TEST(Ticks, MultiplesOfTheStepInsideTheRangeWithTheDecimalsItNeeds)
{
    const struct {
        double low, high, step;
        QStringList labels;
    } cases[] = {
        {-3.14, 3.14, 1, {"-3", "-2", "-1", "0", "1", "2", "3"}},
        {-4, 4, 2, {"-4", "-2", "0", "2", "4"}},
        {-1.92262, 2.09658, 0.5, {"-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0"}},
        {0.1, 0.35, 0.1, {"0.1", "0.2", "0.3"}},
        {-0.04, 0.02, 0.02, {"-0.04", "-0.02", "0.00", "0.02"}},
        {150, 790, 200, {"200", "400", "600"}},
    };
    for (const auto& c : cases) {
        QStringList labels;
        for (const Tick& tick : TicksInside(c.low, c.high, c.step)) {
            EXPECT_GE(tick.value, c.low - c.step * 1e-3);
            EXPECT_LE(tick.value, c.high + c.step * 1e-3);
            EXPECT_NEAR(std::remainder(tick.value, c.step), 0, c.step * 1e-9) << tick.value;
            labels << tick.label;
        }
        EXPECT_EQ(labels, c.labels) << c.low << " to " << c.high;
    }
}

TEST(Ticks, TheMostTicksTheLayoutAccepts)
{
    const struct {
        std::size_t most;
        std::size_t expected;
    } cases[] = {{100, 31}, {30, 13}, {10, 7}, {5, 3}, {2, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        const std::vector<Tick> ticks =
            FittingTicks(-3.14, 3.14, [&](const std::vector<Tick>& candidate) { return candidate.size() <= c.most; });
        EXPECT_EQ(ticks.size(), c.expected) << "at most " << c.most;
    }
}

TEST(Ticks, NoneForARangeThatIsEmptyOrNotFinite)
{
    const auto any = [](const std::vector<Tick>&) { return true; };
    EXPECT_TRUE(FittingTicks(1, 1, any).empty());
    EXPECT_TRUE(FittingTicks(2, 1, any).empty());
    EXPECT_TRUE(FittingTicks(0, INFINITY, any).empty());
    EXPECT_TRUE(FittingTicks(NAN, 1, any).empty());
}
