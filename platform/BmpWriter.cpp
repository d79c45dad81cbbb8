#include "BmpWriter.h"

#include "Exceptions.h"

#include <QImage>

#include <cstdint>
#include <new>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int PixelsPerMeter = 3780; // 96 dpi, what the class library writes for screen bitmaps

void PutU16(char*& out, std::uint16_t v)
{
    *out++ = char(v & 0xFF);
    *out++ = char(v >> 8);
}

void PutU32(char*& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = char((v >> shift) & 0xFF);
}

} // namespace

QByteArray EncodeBmp24(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Without memory for the copy, the conversion comes out empty: not a picture of 0 x 0.
    if (rgb.isNull() && !image.isNull())
        throw EOutOfMemory();
    const int width = rgb.width();
    const int height = rgb.height();
    const qsizetype rowSize = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype pixelBytes = rowSize * height;
    const qsizetype fileSize = FileHeaderSize + InfoHeaderSize + pixelBytes;

    QByteArray file;
    try {
        file = QByteArray(fileSize, '\0');
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    char* out = file.data();
    // BITMAPFILEHEADER
    *out++ = 'B';
    *out++ = 'M';
    PutU32(out, std::uint32_t(fileSize));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, FileHeaderSize + InfoHeaderSize);
    // BITMAPINFOHEADER
    PutU32(out, InfoHeaderSize);
    PutU32(out, std::uint32_t(width));
    PutU32(out, std::uint32_t(height)); // positive: rows stored bottom-up
    PutU16(out, 1);                     // planes
    PutU16(out, 24);                    // bits per pixel
    PutU32(out, 0);                     // BI_RGB
    PutU32(out, std::uint32_t(pixelBytes));
    PutU32(out, PixelsPerMeter);
    PutU32(out, PixelsPerMeter);
    PutU32(out, 0); // colours used
    PutU32(out, 0); // colours important

    for (int y = height - 1; y >= 0; --y) {
        const uchar* source = rgb.constScanLine(y);
        char* row = out;
        for (int x = 0; x < width; ++x) { // stored as blue, green, red
            *row++ = char(source[3 * x + 2]);
            *row++ = char(source[3 * x + 1]);
            *row++ = char(source[3 * x]);
        }
        out += rowSize; // padding bytes stay zero
    }
    return file;
}
