#include "TickLayout.h"

#include "Ticks.h"

bool OverlapsAny(const QRect& box, const std::vector<QRect>& taken)
{
    // A pixel of space between boxes, so that labels never touch.
    const QRect spaced = box.adjusted(-1, -1, 1, 1);
    for (const QRect& other : taken)
        if (spaced.intersects(other))
            return true;
    return false;
}

std::vector<std::vector<PlacedTick>> ChooseTicks(std::span<const TickAxis> axes, const std::vector<QRect>& keptFree,
                                                 const std::function<QSize(const QString&)>& textSize)
{
    const std::size_t axisCount = axes.size();
    // For each axis, the placed ticks of every step whose labels fit by themselves, finest first.
    std::vector<std::vector<std::vector<PlacedTick>>> options(axisCount);
    for (std::size_t a = 0; a < axisCount; ++a)
        for (const std::vector<Tick>& ticks : TickChoices(axes[a].low, axes[a].high)) {
            std::vector<PlacedTick> placed;
            std::vector<QRect> boxes = keptFree;
            for (const Tick& tick : ticks) {
                const QPoint at = axes[a].pixelOf(tick.value);
                const std::optional<QRect> box = axes[a].boxOf(at, textSize(tick.label));
                if (!box || OverlapsAny(*box, boxes))
                    break;
                boxes.push_back(*box);
                placed.push_back({tick.value, at, *box, tick.label});
            }
            if (placed.size() == ticks.size())
                options[a].push_back(std::move(placed));
        }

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
