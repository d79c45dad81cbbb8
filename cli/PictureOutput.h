#pragma once
// The renderer's picture on its way out: encoded as PNG or as a 24-bit BMP and written
// through an OutputFile, so that a failed write damages nothing.
#include <QByteArray>

class OutputFile;
class TBitmap;

enum class PictureFormat { Png, Bmp };

// PNG for a name ending in .png (any case), else BMP.
PictureFormat PictureFormatOfName(const QByteArray& name);

// Writes and commits the picture. Throws EWriteError when a write fails and EOutOfMemory
// when the encoding cannot be allocated. The BMP form converts the bitmap to 24 bits first.
void WritePicture(TBitmap& bitmap, PictureFormat format, OutputFile& file);
