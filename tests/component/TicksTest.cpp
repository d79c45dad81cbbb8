// Tick values at round numbers: Heckbert's steps, the multiples inside a range and their
// labels, and the choices of step from fine to coarse.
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

TEST(Ticks, ChoicesRunFromTheFinestRoundStepToTheCoarsest)
{
    std::vector<std::size_t> counts;
    std::vector<double> steps;
    for (const std::vector<Tick>& ticks : TickChoices(-3.14, 3.14)) {
        counts.push_back(ticks.size());
        steps.push_back(ticks.size() > 1 ? ticks[1].value - ticks[0].value : 0);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{31, 13, 7, 3, 1}));
    const std::vector<double> expected{0.2, 0.5, 1, 2};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(steps[i], expected[i], 1e-12) << i;
}

TEST(Ticks, NoneForARangeThatIsEmptyOrNotFinite)
{
    EXPECT_TRUE(TickChoices(1, 1).empty());
    EXPECT_TRUE(TickChoices(2, 1).empty());
    EXPECT_TRUE(TickChoices(0, INFINITY).empty());
    EXPECT_TRUE(TickChoices(NAN, 1).empty());
}
