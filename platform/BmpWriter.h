#pragma once
// Encodes an image as a Windows bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER,
// uncompressed 24 bits per pixel, bottom-up rows padded to 4 bytes.

#include <QByteArray>

class QImage;

// Throws EOutOfMemory when the file's bytes cannot be allocated.
QByteArray EncodeBmp24(const QImage& image);
