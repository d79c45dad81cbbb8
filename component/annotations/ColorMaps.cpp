#include "ColorMaps.h"

#include "ColorMapTables.h"

#include <algorithm>
#include <cmath>

namespace ColorMaps {
namespace {
int byteOf(double channel)
{
    return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
}

TColor colorOf(const ColorMapTables::Rgb& rgb, double brightness)
{
    return FromRgb(qRgb(byteOf(rgb.red * brightness), byteOf(rgb.green * brightness), byteOf(rgb.blue * brightness)));
}

// A map of 256 control points is its table; one of fewer points is run linearly between them
// at 256 even steps, as the plotting library that publishes it does.
template <std::size_t points>
ColorTable tableOf(const std::array<ColorMapTables::Rgb, points>& controls, double brightness)
{
    ColorTable table;
    for (std::size_t i = 0; i < colorCount; ++i) {
        const double at = static_cast<double>(i) * (points - 1) / (colorCount - 1);
        const std::size_t below = std::min(static_cast<std::size_t>(at), points - 2);
        const double f = at - static_cast<double>(below);
        const ColorMapTables::Rgb& a = controls[below];
        const ColorMapTables::Rgb& b = controls[below + 1];
        table[i] = colorOf({a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
                             a.blue + (b.blue - a.blue) * f},
                            brightness);
    }
    return table;
}

constexpr double underSideBrightness = 0.6;

struct Tables {
    std::array<ColorTable, 3> top, under;
};

const Tables& tables()
{
    static const Tables made = [] {
        Tables t;
        for (const double brightness : {1.0, underSideBrightness}) {
            std::array<ColorTable, 3>& side = brightness == 1.0 ? t.top : t.under;
            side[viridis] = tableOf(ColorMapTables::viridis, brightness);
            side[cividis] = tableOf(ColorMapTables::cividis, brightness);
            side[coolwarm] = tableOf(ColorMapTables::coolwarm, brightness);
        }
        return t;
    }();
    return made;
}

std::size_t checked(TColorMap map)
{
    return map >= viridis && map <= coolwarm ? map : viridis;
}
} // namespace

const ColorTable& TableOf(TColorMap map)
{
    return tables().top[checked(map)];
}

const ColorTable& UnderSideTableOf(TColorMap map)
{
    return tables().under[checked(map)];
}
} // namespace ColorMaps

ColorMaps::HeightColors::HeightColors(TColorMap map, float low, float high)
    : top_(&ColorMaps::TableOf(map))
    , under_(&ColorMaps::UnderSideTableOf(map))
    , low_(low)
    , scale_(ColorMaps::colorCount / (static_cast<double>(high) - low))
{
}
