#include "TickLayout.h"

#include "Ticks.h"

#include <algorithm>

bool OverlapsAny(const QRect& box, const std::vector<QRect>& taken)
{
    // A pixel of space between boxes, so that labels never touch.
    const QRect spaced = box.adjusted(-1, -1, 1, 1);
    for (const QRect& other : taken)
        if (spaced.intersects(other))
            return true;
    return false;
}

namespace {
// The ticks of one step placed along the axis, their labels clear of `taken` and apart from each
// other; none when one cannot stand.
std::optional<std::vector<PlacedTick>> placedStep(const TickAxis& axis, const std::vector<Tick>& ticks,
                                                  const std::vector<QRect>& taken, const TextSize& textSize)
{
    std::vector<PlacedTick> placed;
    std::vector<QRect> boxes = taken;
    for (const Tick& tick : ticks) {
        const QPoint at = axis.pixelOf(tick.value);
        const std::optional<QRect> box = axis.boxOf(at, textSize(tick.label), taken);
        if (!box || OverlapsAny(*box, boxes))
            return std::nullopt;
        boxes.push_back(*box);
        placed.push_back({tick.value, at, *box, tick.label});
    }
    return placed;
}
} // namespace

std::vector<std::vector<PlacedTick>> ChooseTicks(std::span<const TickAxis> axes, const std::vector<QRect>& keptFree,
                                                 const TextSize& textSize)
{
    const std::size_t axisCount = axes.size();
    // For each axis, the placed ticks of every step whose labels fit by themselves, finest first.
    std::vector<std::vector<std::vector<PlacedTick>>> options(axisCount);
    for (std::size_t a = 0; a < axisCount; ++a)
        for (const std::vector<Tick>& ticks : TickChoices(axes[a].low, axes[a].high))
            if (std::optional<std::vector<PlacedTick>> placed = placedStep(axes[a], ticks, keptFree, textSize))
                options[a].push_back(std::move(*placed));

    // The option each axis takes; an axis past its last option shows no ticks.
    std::vector<std::size_t> chosen(axisCount, 0);
    static const std::vector<PlacedTick> none;
    const auto ticksOf = [&](std::size_t a) -> const std::vector<PlacedTick>& {
        return chosen[a] < options[a].size() ? options[a][chosen[a]] : none;
    };
    const auto meet = [&](std::size_t a, std::size_t b) {
        std::vector<QRect> boxes;
        for (const PlacedTick& tick : ticksOf(b))
            boxes.push_back(tick.labelBox);
        for (const PlacedTick& tick : ticksOf(a))
            if (OverlapsAny(tick.labelBox, boxes))
                return true;
        return false;
    };
    for (bool settled = false; !settled;) {
        settled = true;
        for (std::size_t a = 0; a < axisCount && settled; ++a)
            for (std::size_t b = a + 1; b < axisCount && settled; ++b)
                if (meet(a, b)) {
                    ++chosen[ticksOf(a).size() > ticksOf(b).size() ? a : b];
                    settled = false;
                }
    }
    std::vector<std::vector<PlacedTick>> result;
    for (std::size_t a = 0; a < axisCount; ++a)
        result.push_back(ticksOf(a));
    return result;
}

std::vector<std::vector<PlacedTick>> ChooseTicksInTurn(std::span<const TickAxis> axes, const TextSize& textSize)
{
    const std::size_t axisCount = axes.size(), none = std::size_t(-1);
    std::vector<std::vector<std::vector<Tick>>> steps(axisCount);
    std::vector<bool> labelled(axisCount, false); // whether some step of the axis stands by itself
    for (std::size_t a = 0; a < axisCount; ++a) {
        for (std::vector<Tick>& ticks : TickChoices(axes[a].low, axes[a].high))
            if (ticks.size() >= 2)
                steps[a].push_back(std::move(ticks));
        // At the last, the two ends of the coarsest of them alone.
        if (!steps[a].empty() && steps[a].back().size() > 2)
            steps[a].push_back({steps[a].back().front(), steps[a].back().back()});
        labelled[a] = std::any_of(steps[a].begin(), steps[a].end(),
                                  [&](const std::vector<Tick>& ticks) { return placedStep(axes[a], ticks, {}, textSize).has_value(); });
    }
    std::vector<std::size_t> finest(axisCount, 0); // the finest step each axis may still take
    for (;;) {
        std::vector<std::vector<PlacedTick>> chosen(axisCount);
        std::vector<std::size_t> stepOf(axisCount, none);
        std::vector<QRect> taken;
        std::size_t stuck = none;
        for (std::size_t a = 0; a < axisCount && stuck == none; ++a) {
            if (!labelled[a])
                continue;
            for (std::size_t s = finest[a]; s < steps[a].size() && stepOf[a] == none; ++s)
                if (std::optional<std::vector<PlacedTick>> placed = placedStep(axes[a], steps[a][s], taken, textSize)) {
                    chosen[a] = std::move(*placed);
                    stepOf[a] = s;
                }
            if (stepOf[a] == none)
                stuck = a;
            for (const PlacedTick& tick : chosen[a])
                taken.push_back(tick.labelBox);
        }
        if (stuck == none)
            return chosen;
        std::size_t yielding = none;
        for (std::size_t b = 0; b < stuck; ++b)
            if (stepOf[b] + 1 < steps[b].size() && (yielding == none || chosen[b].size() > chosen[yielding].size()))
                yielding = b;
        if (yielding == none)
            labelled[stuck] = false;
        else
            finest[yielding] = stepOf[yielding] + 1;
    }
}
