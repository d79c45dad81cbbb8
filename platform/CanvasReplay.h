#pragma once
// Draws a canvas's record with any painter, in the canvas's pixel coordinates: the
// painter's transform or device pixel ratio gives the resolution. Lines are one device
// pixel wide, so they stay thin and sharp at every scale.

class QFont;
class QPainter;

namespace Vcl {

class CanvasRecord;
class TBitmap;

// `font` is the face the canvas drew its texts in.
void ReplayRecord(const CanvasRecord& record, const QFont& font, QPainter& painter);

// True when the bitmap's canvas holds a complete record of its picture.
bool HasCompleteRecord(TBitmap& bitmap);

// Draws the bitmap's picture at the painter's resolution: from its canvas's record when
// that is complete, else its pixels, scaled by the painter.
void DrawPicture(TBitmap& bitmap, QPainter& painter);

} // namespace Vcl
