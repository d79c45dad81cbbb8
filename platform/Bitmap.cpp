#include "Bitmap.h"

#include "BmpWriter.h"
#include "Exceptions.h"
#include "OutputFile.h"
#include "VectorState.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace Vcl {

namespace {

QImage::Format StorageFormat(TPixelFormat format)
{
    return format == pf24bit ? QImage::Format_RGB888 : QImage::Format_RGB32;
}

} // namespace

TBitmap::TBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), StorageFormat(pfDevice))
    , canvas_(std::make_unique<TCanvas>(image_))
{
    // QImage gives an empty image for pixels it cannot allocate.
    if (image_.isNull() && width > 0 && height > 0)
        throw EOutOfMemory();
    // A new bitmap is white, like a freshly created device bitmap.
    image_.fill(Qt::white);
    ClearUpperVectorHalves();
}

TBitmap::TBitmap(const QImage& image)
    : image_(image.convertToFormat(StorageFormat(pfDevice)))
    , canvas_(std::make_unique<TCanvas>(image_))
{
    if (image_.isNull() && !image.isNull())
        throw EOutOfMemory();
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_.width(); }

int TBitmap::Height() const { return image_.height(); }

TCanvas* TBitmap::Canvas() { return canvas_.get(); }

TPixelFormat TBitmap::PixelFormat() const { return pixelFormat_; }

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == pixelFormat_)
        return;
    QImage converted = image_.convertToFormat(StorageFormat(format));
    // A conversion that cannot be allocated gives an empty image: the picture stays as it was.
    if (converted.isNull() && !image_.isNull())
        throw EOutOfMemory();
    // Assigning in place keeps the canvas's reference to image_ valid.
    image_ = std::move(converted);
    pixelFormat_ = format;
}

void TBitmap::SaveToFile(const QString& fileName) const
{
    WriteFileSafely(QFile::encodeName(fileName), EncodeBmp24(image_));
}

const QImage& TBitmap::Image() const { return image_; }

TColor TBitmap::Pixel(int x, int y) const
{
    if (!image_.valid(x, y))
        throw std::out_of_range("TBitmap::Pixel: position outside the bitmap");
    return FromRgb(image_.pixel(x, y));
}

} // namespace Vcl
