#include "Ticks.h"

#include <algorithm>
#include <cmath>

namespace {
// More intervals than this would put labels closer than a pixel apart on any usual picture.
constexpr int mostIntervals = 40;
}

double NiceStep(double range, int intervals)
{
    const double rough = range / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    return nice * power;
}

std::vector<Tick> TicksInside(double low, double high, double step)
{
    // Decimals enough to tell the step's multiples apart, none for a step of 1 or more.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    std::vector<Tick> ticks;
    // Multiples counted in whole steps, so that rounding never adds up along the axis; a
    // thousandth of a step's slack keeps an end that is itself a multiple.
    const double first = std::ceil(low / step - 1e-3), last = std::floor(high / step + 1e-3);
    for (double k = first; k <= last; ++k) {
        const double value = k * step;
        QString label = QString::number(value, 'f', decimals);
        if (k == 0)
            label = QString::number(0.0, 'f', decimals); // never "-0"
        ticks.push_back({value, label});
    }
    return ticks;
}

std::vector<std::vector<Tick>> TickChoices(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return {};
    std::vector<std::vector<Tick>> choices;
    double tried = 0;
    for (int intervals = mostIntervals; intervals >= 1; --intervals) {
        const double step = NiceStep(high - low, intervals);
        if (step == tried)
            continue;
        tried = step;
        std::vector<Tick> ticks = TicksInside(low, high, step);
        if (!ticks.empty())
            choices.push_back(std::move(ticks));
    }
    return choices;
}
