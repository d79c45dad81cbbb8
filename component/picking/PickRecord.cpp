#include "PickRecord.h"

#include <algorithm>

namespace {
// Small pictures drop duplicates no more often than this many entries.
constexpr std::size_t leastLimit = 1 << 12;
} // namespace

void TPickRecord::Clear(int width, int height)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(width, 0)) * std::max(height, 0);
    const bool countable = pixels < (std::uint64_t{1} << 31);
    width_ = countable ? std::max(width, 0) : 0;
    height_ = countable ? std::max(height, 0) : 0;
    limit_ = std::max<std::size_t>(2 * static_cast<std::size_t>(width_) * height_, leastLimit);
    entries_.clear();
    indexed_ = false;
}

void TPickRecord::Add(const TPick& pick)
{
    // Unsigned, a negative X or Y is beyond the picture too.
    if (!keeping_ || static_cast<unsigned>(pick.X) >= static_cast<unsigned>(width_)
        || static_cast<unsigned>(pick.Y) >= static_cast<unsigned>(height_))
        return;
    const auto pixel = static_cast<std::uint32_t>(pick.Y) * static_cast<std::uint32_t>(width_) + pick.X;
    entries_.push_back({pixel, {pick.Values[0], pick.Values[1], pick.Values[2]}, pick.Kind});
    indexed_ = false;
    if (entries_.size() >= limit_)
        index();
}

void TPickRecord::index()
{
    lastAt_.assign(static_cast<std::size_t>(width_) * height_, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        lastAt_[entries_[i].pixel] = static_cast<std::uint32_t>(i + 1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::uint32_t& last = lastAt_[entries_[i].pixel];
        if (last != i + 1)
            continue;
        entries_[kept] = entries_[i];
        last = static_cast<std::uint32_t>(++kept);
    }
    entries_.resize(kept);
    indexed_ = true;
}

std::optional<TPick> TPickRecord::Nearest(int X, int Y)
{
    if (entries_.empty())
        return std::nullopt;
    if (!indexed_)
        index();
    std::optional<TPick> nearest;
    int nearestDistance = radius * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int distance = dx * dx + dy * dy;
            // Neighbours outside the picture hold nothing; long long keeps far-off X and Y from wrapping.
            const long long column = static_cast<long long>(X) + dx, row = static_cast<long long>(Y) + dy;
            if (distance >= nearestDistance || column < 0 || column >= width_ || row < 0 || row >= height_)
                continue;
            if (const std::uint32_t last = lastAt_[static_cast<std::size_t>(row * width_ + column)]) {
                const Entry& entry = entries_[last - 1];
                nearest = TPick{entry.kind, static_cast<int>(column), static_cast<int>(row),
                                {entry.values[0], entry.values[1], entry.values[2]}};
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}
