#pragma once
// How much of a picture is a lower-resolution picture blown up: of the aligned 2x2 pixel
// blocks that hold anything but the background, the share that are one flat colour.
#include <QImage>

inline double FlatBlockShare(const QImage& picture, QRgb background)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int drawn = 0, flat = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb block[] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1), image.pixel(x + 1, y + 1)};
            bool anyDrawn = false, allSame = true;
            for (QRgb pixel : block) {
                anyDrawn = anyDrawn || pixel != background;
                allSame = allSame && pixel == block[0];
            }
            drawn += anyDrawn;
            flat += anyDrawn && allSame;
        }
    }
    return drawn == 0 ? 1.0 : double(flat) / drawn;
}
