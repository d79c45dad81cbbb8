#pragma once
// How many pixels two pictures of one size differ in: all of them, or those away from the
// edges a reference marks, where a tie may come out either way.

#include <QImage>

#include <cstddef>
#include <vector>

inline int DifferingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// `nearEdges` holds a flag a pixel, row after row, as NearEdges gives them.
inline int DifferingPixelsAwayFromEdges(const QImage& a, const QImage& b, const std::vector<bool>& nearEdges)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) && !nearEdges[static_cast<std::size_t>(y) * a.width() + x];
    return differing;
}
