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

// Steps far from 1: the labels are the round numbers people write, never the dozens of digits
// of a double's exact value or of zeros.
TEST(Ticks, FarFromOneLabelsAreShortRoundNumbers)
{
    const struct {
        double low, high, step;
        QStringList labels;
    } cases[] = {
        {1e-38f, 1e38f, 5e37, {"0", "5e37", "1e38"}},
        {-2e37, 1e37, 1e37, {"-2e37", "-1e37", "0", "1e37"}},
        {0, 1.2e31, 4e30, {"0", "4e30", "8e30", "1.2e31"}},
        {-3.14e-30, 3.14e-30, 2e-30, {"-2e-30", "0", "2e-30"}},
        {0.9e-7, 3.1e-7, 1e-7, {"1e-7", "2e-7", "3e-7"}},
        {1e15, 2.6e15, 5e14, {"1000000000000000", "1500000000000000", "2000000000000000", "2500000000000000"}},
        {1e15, 1.25e16, 5e15, {"5e15", "1e16"}},
        {1.05e36, 1.2e36, 5e34, {"1.05e36", "1.1e36", "1.15e36", "1.2e36"}},
    };
    for (const auto& c : cases) {
        QStringList labels;
        for (const Tick& tick : TicksInside(c.low, c.high, c.step))
            labels << tick.label;
        EXPECT_EQ(labels, c.labels) << c.low << " to " << c.high;
    }
}

// Over the float's whole range, every label of every choice reads back as its tick's value,
// and no label is longer than a short number with its sign and exponent.
TEST(Ticks, LabelsOverTheFloatRangeReadBackAsTheirValues)
{
    for (int power = -38; power <= 37; ++power)
        for (const double span : {1.0, 3.0, 7.0}) {
            const double high = span * std::pow(10.0, power), low = -0.6 * high;
            for (const std::vector<Tick>& ticks : TickChoices(low, high))
                for (const Tick& tick : ticks) {
                    bool ok = false;
                    const double read = tick.label.toDouble(&ok);
                    ASSERT_TRUE(ok) << tick.label.toStdString();
                    EXPECT_NEAR(read, tick.value, std::abs(tick.value) * 1e-12 + high * 1e-12) << tick.label.toStdString();
                    EXPECT_LE(tick.label.size(), 17) << tick.label.toStdString();
                    EXPECT_FALSE(tick.label.contains("e+")) << tick.label.toStdString();
                }
        }
}
