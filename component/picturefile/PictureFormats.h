#pragma once
// The picture files that the renderer and the control write, chosen by the name's ending,
// and the pictures drawn at another resolution than the control's pixels.
#include <QByteArray>

#include <memory>
#include <optional>

namespace Vcl {
class TBitmap;
}

enum class PictureFormat { Bmp, Png, Svg, Pdf };

// By the name's ending: .bmp, .png, .svg and .pdf in any case; nothing for any other name.
std::optional<PictureFormat> PictureFormatByEnding(const QByteArray& fileName);
// As PictureFormatByEnding, but every other name is a BMP.
PictureFormat PictureFormatOf(const QByteArray& fileName);
// The format called "bmp", "png", "svg" or "pdf", in any case; nothing for any other word.
std::optional<PictureFormat> PictureFormatNamed(const QByteArray& word);
bool IsVectorFormat(PictureFormat format);

// The picture at `scale` times its size, drawn at that resolution. Throws EOutOfMemory
// when that picture cannot be allocated.
std::unique_ptr<TBitmap> ScaledBitmap(TBitmap& bitmap, int scale);

// The largest page side, in points, that common PDF readers show: 200 inches.
constexpr double largestPdfPageSide = 14400;

// The file's content: lines, shapes and texts at the picture's size; a PDF page larger
// than largestPdfPageSide is scaled down to it.
QByteArray SvgPicture(TBitmap& bitmap);
QByteArray PdfPicture(TBitmap& bitmap);
