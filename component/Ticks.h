#pragma once
// Tick values at round numbers, by Heckbert's "nice numbers" labelling (Graphics Gems, 1990):
// the step is 1, 2 or 5 times a power of ten, the ticks are the step's multiples inside the
// range, and their labels show as many decimals as the step needs.
#include <QString>

#include <functional>
#include <vector>

struct Tick {
    double value;
    QString label;
};

// The round step nearest to `range / intervals`, as Heckbert's nicenum rounds it.
double NiceStep(double range, int intervals);

// The multiples of `step` from `low` to `high`, both included.
std::vector<Tick> TicksInside(double low, double high, double step);

// The most ticks inside the range that `fits` accepts, trying steps from fine to coarse; none
// when not even one tick fits, or the range is empty or not finite.
std::vector<Tick> FittingTicks(double low, double high, const std::function<bool(const std::vector<Tick>&)>& fits);
