#pragma once
// An in-memory picture with its canvas; saves itself as a 24-bit Windows bitmap.

#include "Canvas.h"
#include "Colors.h"

#include <QImage>
#include <QString>

#include <memory>

namespace Vcl {

enum TPixelFormat { pfDevice, pf24bit };

class TBitmap {
public:
    // Negative sizes count as 0, and a bitmap without pixels is 0 x 0; it is valid
    // and draws nothing. Throws EOutOfMemory when the pixels cannot be allocated.
    TBitmap(int width, int height);
    // A bitmap holding `image`'s pixels. Throws EOutOfMemory when they cannot be copied.
    explicit TBitmap(const QImage& image);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    TCanvas* Canvas();

    TPixelFormat PixelFormat() const;
    // Converts the content; every pixel keeps its colour. Throws EOutOfMemory, leaving the
    // picture as it was, when the converted copy cannot be allocated.
    void SetPixelFormat(TPixelFormat format);

    // Always a Windows BMP, 24 bits per pixel, whatever the extension. An existing regular
    // file is replaced only by a complete new one; a device or FIFO is written directly
    // (see OutputFile). Throws EFCreateError / EWriteError, or EOutOfMemory.
    void SaveToFile(const QString& fileName) const;

    // Format_RGB32 for pfDevice, Format_RGB888 for pf24bit.
    const QImage& Image() const;
    // Throws std::out_of_range outside the bitmap.
    TColor Pixel(int x, int y) const;

private:
    QImage image_;
    TPixelFormat pixelFormat_ = pfDevice;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace Vcl

using Vcl::TBitmap;
