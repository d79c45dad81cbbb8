#pragma once
// A picture on its way out, from the renderer or the control: encoded in its format and
// written through an OutputFile, so that a failed write damages nothing.
#include "PictureFormats.h"

class OutputFile;
namespace Vcl {
class TBitmap;
}

// Writes and commits the picture. Throws EWriteError when a write fails and EOutOfMemory
// when the encoding cannot be allocated. The BMP form converts the bitmap to 24 bits first.
void WritePicture(TBitmap& bitmap, PictureFormat format, OutputFile& file);
