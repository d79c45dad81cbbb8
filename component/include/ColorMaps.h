#pragma once
// Colours for heights: the colour maps a plot can colour its mesh and markers with, each as 256
// colours from the low end of the height range to the high end.
#include "Colors.h"

#include <QObject>

#include <array>
#include <cstddef>

namespace ColorMaps {
Q_NAMESPACE

// viridis: sequential, the default. cividis: sequential, alike to viewers with red-green
// colour-vision deficiency. coolwarm: diverging, for heights of either sign around a middle.
enum TColorMap { viridis, cividis, coolwarm };
Q_ENUM_NS(TColorMap)

// Where the colour bar goes: beside a plot coloured by height (the default), or nowhere.
enum TColorBar { cbBeside, cbHidden };
Q_ENUM_NS(TColorBar)

constexpr std::size_t colorCount = 256;
using ColorTable = std::array<TColor, colorCount>;

const ColorTable& TableOf(TColorMap map);
// The same colours at 60 % of their brightness, for the mesh's under side: still the same
// hue, and told apart from the top at a glance.
const ColorTable& UnderSideTableOf(TColorMap map);

// The colour of a height in `map`, the range from `low` to `high` split into 256 equal bins;
// heights outside the range take the colour of its nearer end, and a NaN the low end's.
class HeightColors {
public:
    HeightColors(TColorMap map, float low, float high);

    std::size_t indexOf(float height) const
    {
        const double bin = (static_cast<double>(height) - low_) * scale_;
        if (!(bin > 0))
            return 0;
        return bin >= ColorMaps::colorCount - 1 ? ColorMaps::colorCount - 1 : static_cast<std::size_t>(bin);
    }
    TColor top(float height) const { return (*top_)[indexOf(height)]; }
    TColor under(float height) const { return (*under_)[indexOf(height)]; }

private:
    const ColorMaps::ColorTable* top_;
    const ColorMaps::ColorTable* under_;
    double low_, scale_;
};
} // namespace ColorMaps

using ColorMaps::TColorBar;
using ColorMaps::TColorMap;
