#pragma once
// Pixel sets of a bitmap, compared as sets so a failure names the stray pixels.

#include "Bitmap.h"

#include <QImage>
#include <QPoint>

#include <ostream>
#include <set>
#include <utility>

using Pixel = std::pair<int, int>; // column, row
using PixelSet = std::set<Pixel>;

inline PixelSet PixelsOf(const TBitmap& bitmap, TColor color)
{
    PixelSet pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) == color)
                pixels.insert({x, y});
    return pixels;
}

inline PixelSet PixelsNotOf(const TBitmap& bitmap, TColor background)
{
    PixelSet pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) != background)
                pixels.insert({x, y});
    return pixels;
}

inline PixelSet Translated(const PixelSet& pixels, int dx, int dy)
{
    PixelSet moved;
    for (auto [x, y] : pixels)
        moved.insert({x + dx, y + dy});
    return moved;
}

// The share of `pixels` that have a pixel of `other` within one pixel, 1 for none.
inline double ShareNear(const PixelSet& pixels, const PixelSet& other)
{
    if (pixels.empty())
        return 1;
    std::size_t near = 0;
    for (auto [x, y] : pixels) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = other.count({x + dx, y + dy}) > 0;
        near += found;
    }
    return static_cast<double>(near) / pixels.size();
}

// `pixels` without those within one pixel of `away`.
inline PixelSet AwayFrom(const PixelSet& pixels, const PixelSet& away)
{
    PixelSet kept;
    for (const Pixel& p : pixels)
        if (ShareNear({p}, away) == 0)
            kept.insert(p);
    return kept;
}

// Whether a pixel of `pixels` lies within one pixel of `at`.
inline bool NearAny(const PixelSet& pixels, QPoint at)
{
    return ShareNear({{at.x(), at.y()}}, pixels) == 1;
}

// A bitmap filled with one colour, ready to draw on.
inline void Fill(TBitmap& bitmap, TColor color)
{
    TCanvas* canvas = bitmap.Canvas();
    const TBrush saved = canvas->Brush;
    canvas->Brush = {color, bsSolid};
    canvas->FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    canvas->Brush = saved;
}

// Pixels of what a widget shows (its grabbed image) inside `area` that have the colour `rgb`.
inline int CountOf(const QImage& shown, const QRect& area, QRgb rgb)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += shown.pixel(x, y) == rgb;
    return count;
}
