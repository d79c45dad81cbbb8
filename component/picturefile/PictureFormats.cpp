#include "PictureFormats.h"

#include "Bitmap.h"
#include "CanvasReplay.h"
#include "Exceptions.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace {

struct NamedFormat {
    const char* word;
    PictureFormat format;
};
constexpr NamedFormat namedFormats[] = {
    {"bmp", PictureFormat::Bmp},
    {"png", PictureFormat::Png},
    {"svg", PictureFormat::Svg},
    {"pdf", PictureFormat::Pdf},
};

} // namespace

std::optional<PictureFormat> PictureFormatByEnding(const QByteArray& fileName)
{
    const QByteArray name = fileName.toLower();
    for (const NamedFormat& named : namedFormats)
        if (name.endsWith('.' + QByteArray(named.word)))
            return named.format;
    return std::nullopt;
}

PictureFormat PictureFormatOf(const QByteArray& fileName)
{
    return PictureFormatByEnding(fileName).value_or(PictureFormat::Bmp);
}

std::optional<PictureFormat> PictureFormatNamed(const QByteArray& word)
{
    for (const NamedFormat& named : namedFormats)
        if (word.toLower() == named.word)
            return named.format;
    return std::nullopt;
}

bool IsVectorFormat(PictureFormat format) { return format == PictureFormat::Svg || format == PictureFormat::Pdf; }

std::unique_ptr<TBitmap> ScaledBitmap(TBitmap& bitmap, int scale)
{
    QImage image(bitmap.Image().size() * scale, QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfMemory();
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    // Pixels, when they must serve, are blown up, not blurred.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    DrawPicture(bitmap, painter);
    painter.end();
    image.setDevicePixelRatio(1);
    return std::make_unique<TBitmap>(image);
}

QByteArray SvgPicture(TBitmap& bitmap)
{
    const QSize size = bitmap.Image().size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The view box alone, without a size in millimetres, makes the document's size its
    // size in pixels for every viewer.
    svg.setViewBox(QRect(QPoint(), size));
    svg.setTitle("Surflix plot");
    QPainter painter(&svg);
    DrawPicture(bitmap, painter);
    painter.end();
    return buffer.data();
}

QByteArray PdfPicture(TBitmap& bitmap)
{
    const QSize size = bitmap.Image().size();
    // One point a pixel, on a page of the picture's size, unless that would be larger than
    // the readers show: then the picture is scaled to fit the largest page.
    const double fit = std::min(1.0, largestPdfPageSide / std::max(size.width(), size.height()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator("surflix-render");
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(size) * fit, QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    QPainter painter(&pdf);
    painter.scale(fit, fit);
    DrawPicture(bitmap, painter);
    painter.end();
    return buffer.data();
}
