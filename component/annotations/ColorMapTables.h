#pragma once
// The published tables of the colour maps (see ColorMapTables.cpp for their sources): sRGB
// channels from 0 to 1, from the map's low end to its high end.
#include <array>

namespace ColorMapTables {
struct Rgb {
    double red, green, blue;
};

extern const std::array<Rgb, 256> viridis;
extern const std::array<Rgb, 256> cividis;
// Control points at steps of 1/32, between which the map runs linearly.
extern const std::array<Rgb, 33> coolwarm;
} // namespace ColorMapTables
