#include "Ticks.h"

#include <algorithm>
#include <cmath>

namespace {
// More intervals than this would put labels closer than a pixel apart on any usual picture.
constexpr int mostIntervals = 40;

// Steps from 10^-6 to below 10^15 label their ticks in full ("0.000002", "300000"). Beyond, the
// full form runs to dozens of zeros, or digits that a double only approximates, and a tick reads
// as people write it: "5e36", "2.5e-30".
constexpr int finestFullPower = -6, coarsestFullPower = 14;

// The tick `multiple` × `step`, step being 1, 2 or 5 times 10^power, as digits and a power of
// ten worked out in whole numbers: no rounding of the value shows.
QString scientificLabel(double multiple, double step, int power)
{
    const long long leading = std::llround(step / std::pow(10.0, power));
    long long digits = std::llabs(static_cast<long long>(multiple) * leading);
    if (digits == 0)
        return QStringLiteral("0");
    while (digits % 10 == 0) {
        digits /= 10;
        ++power;
    }
    QString mantissa = QString::number(digits);
    const int exponent = power + static_cast<int>(mantissa.size()) - 1;
    if (mantissa.size() > 1)
        mantissa.insert(1, '.');
    return (multiple < 0 ? QStringLiteral("-") : QString()) + mantissa + 'e' + QString::number(exponent);
}
} // namespace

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
    const int power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    const bool inFull = power >= finestFullPower && power <= coarsestFullPower;
    // Decimals enough to tell the step's multiples apart, none for a step of 1 or more.
    const int decimals = std::max(0, -power);
    std::vector<Tick> ticks;
    // Multiples counted in whole steps, so that rounding never adds up along the axis; a
    // thousandth of a step's slack keeps an end that is itself a multiple.
    const double first = std::ceil(low / step - 1e-3), last = std::floor(high / step + 1e-3);
    for (double k = first; k <= last; ++k) {
        const double value = k * step;
        // A zero in full is never "-0".
        ticks.push_back({value, inFull ? QString::number(k == 0 ? 0.0 : value, 'f', decimals)
                                       : scientificLabel(k, step, power)});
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
