#pragma once
// A data plot fits the plot plane's vertical window to its data and keeps it for that drawing
// only. It is read back here from where the samples drawn were seen: each one's pick holds its
// pixel, its position truncated, and its place in space, and the window is the one that maps
// their heights on the plane onto those rows.
#include "Surflix.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

struct PlaneWindow {
    double low, high;
};

// `planeYOf(x, height, z)` is the height on the plot plane at which the view puts a point.
// None when fewer than a hundred samples are seen, or when no window puts each on its row.
inline std::optional<PlaneWindow> PlaneWindowFromPicks(TSurflix& surflix,
                                                       const std::function<double(double, double, double)>& planeYOf)
{
    // Queried nearer together than a pick's reach, so that most samples answer one query.
    std::set<std::tuple<int, float, float, float>> seen;
    for (int y = 0; y < surflix.Height(); y += 3)
        for (int x = 0; x < surflix.Width(); x += 3)
            if (const std::optional<TPick> pick = surflix.slx_pick(x, y); pick && pick->Kind == pkSample)
                seen.insert({pick->Y, pick->Values[0], pick->Values[1], pick->Values[2]});
    if (seen.size() < 100)
        return std::nullopt;
    // A sample lies at row a + b · planey before it is truncated to its pixel. The slope is
    // first fitted to the pixels' middles by least squares; then the one nearby that leaves the
    // widest choice of a that puts every sample on its own row is taken (the narrowing of that
    // choice is convex in b), and a at the middle of it.
    double n = 0, sp = 0, sr = 0, spp = 0, spr = 0;
    std::vector<std::pair<double, double>> landed;
    for (const auto& [row, depth, x, height] : seen) {
        const double p = planeYOf(x, height, depth), r = row + 0.5;
        landed.emplace_back(p, r);
        n += 1, sp += p, sr += r, spp += p * p, spr += p * r;
    }
    const auto choice = [&](double b) {
        double lowest = -INFINITY, highest = INFINITY;
        for (const auto& [p, r] : landed) {
            lowest = std::max(lowest, r - 0.5 - b * p);
            highest = std::min(highest, r + 0.5 - b * p);
        }
        return std::pair{lowest, highest};
    };
    const double fitted = (n * spr - sp * sr) / (n * spp - sp * sp);
    const auto narrowing = [&](double b) { return choice(b).first - choice(b).second; };
    double from = fitted * 0.98, to = fitted * 1.02;
    for (int i = 0; i < 200; ++i) {
        const double left = from + (to - from) / 3, right = to - (to - from) / 3;
        if (narrowing(left) < narrowing(right))
            to = right;
        else
            from = left;
    }
    const double b = (from + to) / 2;
    const auto [lowest, highest] = choice(b);
    if (!(lowest <= highest + 0.01))
        return std::nullopt;
    const double a = (lowest + highest) / 2;
    // row = bottom − (planey − low) · (bottom − top) / (high − low)
    const double scale = -b, extent = surflix.Fbottom - surflix.Ftop;
    const double low = (a - surflix.Fbottom) / scale;
    return PlaneWindow{low, low + extent / scale};
}
