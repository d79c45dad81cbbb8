#pragma once
// Tick values at round numbers, by Heckbert's "nice numbers" labelling (Graphics Gems, 1990):
// the step is 1, 2 or 5 times a power of ten, the ticks are the step's multiples inside the
// range, and their labels show as many decimals as the step needs.
#include <QString>

#include <vector>

struct Tick {
    double value;
    QString label;
};

// The round step nearest to `range / intervals`, as Heckbert's nicenum rounds it.
double NiceStep(double range, int intervals);

// The multiples of `step` from `low` to `high`, both included.
std::vector<Tick> TicksInside(double low, double high, double step);

// The ticks of each round step for the range, from the finest step (some 40 intervals) to the
// coarsest; none when the range is empty or not finite.
std::vector<std::vector<Tick>> TickChoices(double low, double high);
