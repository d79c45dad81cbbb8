#include "Bitmap.h"

#include "BmpWriter.h"
#include "Exceptions.h"

#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace {

QImage::Format StorageFormat(TPixelFormat format)
{
    return format == pf24bit ? QImage::Format_RGB888 : QImage::Format_RGB32;
}

std::string Describe(const char* what, const QString& fileName, const QString& reason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(QLatin1String(what), fileName, reason).toStdString();
}

} // namespace

TBitmap::TBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), StorageFormat(pfDevice))
    , canvas_(std::make_unique<TCanvas>(image_))
{
    // A new bitmap is white, like a freshly created device bitmap.
    image_.fill(Qt::white);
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
    // Assigning in place keeps the canvas's reference to image_ valid.
    image_ = image_.convertToFormat(StorageFormat(format));
    pixelFormat_ = format;
}

void TBitmap::SaveToFile(const QString& fileName) const
{
    const QByteArray bytes = EncodeBmp24(image_);
    // The data goes to a temporary file that replaces the target only when complete.
    // Unbuffered, so a short write is reported here: a buffered QSaveFile can commit a
    // truncated file when the final flush fails part-way.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(Describe("Cannot create file", fileName, file.errorString()));
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        // A short write leaves no error code behind; say how far it got instead.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("Only %1 of %2 bytes were written.").arg(std::max<qint64>(written, 0)).arg(bytes.size());
        throw EWriteError(Describe("Error writing file", fileName, reason));
    }
    if (!file.commit())
        throw EWriteError(Describe("Error writing file", fileName, file.errorString()));
}

const QImage& TBitmap::Image() const { return image_; }

TColor TBitmap::Pixel(int x, int y) const
{
    if (!image_.valid(x, y))
        throw std::out_of_range("TBitmap::Pixel: position outside the bitmap");
    return FromRgb(image_.pixel(x, y));
}
