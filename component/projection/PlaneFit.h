#pragma once
// Fitting a stretch of the plot plane into the pixels of a picture with room left at its ends.
#include <algorithm>

// Maps [low, high] into the `pixels` of an axis less `pad` at each end: the range the whole
// axis then shows. Fewer than half the pixels are never left to the data.
inline void FitInto(float low, float high, long long pixels, int pad, float& shownLow, float& shownHigh)
{
    const double inside = std::max<double>({double(pixels) - 2.0 * pad, pixels / 2.0, 1.0});
    const double perPixel = (double(high) - low) / inside;
    shownLow = static_cast<float>(low - pad * perPixel);
    shownHigh = static_cast<float>(high + pad * perPixel);
}
