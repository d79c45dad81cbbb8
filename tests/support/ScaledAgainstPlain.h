#pragma once
// A picture drawn at `scale` device pixels a pixel against the same picture at one: every
// device pixel whose pixel lies, with all its neighbours within `reach`, in one of the plain
// picture's colours `kept` must have exactly that colour. Rows or columns left unfilled, a shape
// moved or smoothed inside show as such device pixels.
#include <QImage>
#include <QPoint>

#include <vector>

struct ScaledMismatch {
    int checked = 0;    // device pixels whose neighbourhood was of one kept colour
    int mismatched = 0; // of those, the ones of another colour
    QPoint first{-1, -1};
};

inline ScaledMismatch CompareScaledToPlain(const QImage& plainPicture, const QImage& scaledPicture, int scale,
                                           const std::vector<QRgb>& kept, int reach = 1)
{
    const QImage plain = plainPicture.convertToFormat(QImage::Format_RGB32);
    const QImage scaled = scaledPicture.convertToFormat(QImage::Format_RGB32);
    ScaledMismatch result;
    const auto colorOf = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            const int px = x / scale, py = y / scale;
            if (px < reach || py < reach || px + reach >= plain.width() || py + reach >= plain.height())
                continue;
            const QRgb color = colorOf(plain, px, py);
            bool keptColor = false;
            for (const QRgb k : kept)
                keptColor |= (k & 0xFFFFFF) == color;
            for (int dy = -reach; dy <= reach && keptColor; ++dy)
                for (int dx = -reach; dx <= reach && keptColor; ++dx)
                    keptColor = colorOf(plain, px + dx, py + dy) == color;
            if (!keptColor)
                continue;
            ++result.checked;
            if (colorOf(scaled, x, y) != color && result.mismatched++ == 0)
                result.first = {x, y};
        }
    return result;
}
