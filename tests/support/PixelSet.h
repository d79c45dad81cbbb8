#pragma once
// Pixel sets of a bitmap, compared as sets so a failure names the stray pixels.

#include "Bitmap.h"

#include <QImage>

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
