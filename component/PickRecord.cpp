#include "PickRecord.h"

#include <algorithm>

namespace {
constexpr int firstSlotBits = 12;
} // namespace

void TPickRecord::Clear(int width, int height)
{
    const bool countable = static_cast<std::uint64_t>(std::max(width, 0)) * std::max(height, 0) <= UINT32_MAX;
    width_ = countable ? std::max(width, 0) : 0;
    height_ = countable ? std::max(height, 0) : 0;
    if (slots_.empty())
        grow();
    else if (!entries_.empty())
        std::fill(slots_.begin(), slots_.end(), Slot{});
    entries_.clear();
}

inline std::size_t TPickRecord::slotOf(std::uint32_t pixel) const
{
    // Fibonacci hashing spreads the neighbouring pixels of a line over the table.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (pixel * std::uint64_t{0x9E3779B97F4A7C15}) >> (64 - slotBits_);
    while (slots_[i].entry != 0 && slots_[i].pixel != pixel)
        i = (i + 1) & mask;
    return i;
}

void TPickRecord::grow()
{
    const std::vector<Slot> old = std::move(slots_);
    slotBits_ = old.empty() ? firstSlotBits : slotBits_ + 1;
    slots_.assign(std::size_t{1} << slotBits_, Slot{});
    for (const Slot& slot : old)
        if (slot.entry != 0)
            slots_[slotOf(slot.pixel)] = slot;
}

void TPickRecord::Add(const TPick& pick)
{
    // Unsigned, a negative X or Y is beyond the picture too.
    if (static_cast<unsigned>(pick.X) >= static_cast<unsigned>(width_)
        || static_cast<unsigned>(pick.Y) >= static_cast<unsigned>(height_))
        return;
    const auto pixel = static_cast<std::uint32_t>(pick.Y) * static_cast<std::uint32_t>(width_) + pick.X;
    std::size_t slot = slotOf(pixel);
    if (slots_[slot].entry != 0) {
        entries_[slots_[slot].entry - 1] = pick;
        return;
    }
    if (2 * (entries_.size() + 1) > slots_.size()) {
        grow();
        slot = slotOf(pixel);
    }
    entries_.push_back(pick);
    slots_[slot] = {pixel, static_cast<std::uint32_t>(entries_.size())};
}

std::optional<TPick> TPickRecord::Nearest(int X, int Y) const
{
    if (entries_.empty())
        return std::nullopt;
    std::optional<TPick> nearest;
    int nearestDistance = radius * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int distance = dx * dx + dy * dy;
            // Neighbours outside the picture hold nothing; long long keeps far-off X and Y from wrapping.
            const long long column = static_cast<long long>(X) + dx, row = static_cast<long long>(Y) + dy;
            if (distance >= nearestDistance || column < 0 || column >= width_ || row < 0 || row >= height_)
                continue;
            const auto pixel = static_cast<std::uint32_t>(row * width_ + column);
            const Slot& slot = slots_[slotOf(pixel)];
            if (slot.entry != 0) {
                nearest = entries_[slot.entry - 1];
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}
