// Lines, pixels, point markers and texts, placed through the screen mapping.
#include "Surflix.h"

#include <algorithm>
#include <climits>

namespace {
// A pixel `d` away from `v`. Far-away positions are clamped to the int range, so the
// offset saturates there rather than wrapping round to the other side of the picture.
int near(int v, int d)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX));
}
} // namespace

void TSurflix::slx_line(float x1, float y1, float x2, float y2, TColor colour)
{
    TCanvas* canvas = Canvas();
    canvas->Pen.Color = colour;
    canvas->MoveTo(slx_convertxvaluetoscreen(x1), slx_convertyvaluetoscreen(y1));
    canvas->LineTo(slx_convertxvaluetoscreen(x2), slx_convertyvaluetoscreen(y2));
}

void TSurflix::putpixel(int X, int Y)
{
    TCanvas* canvas = Canvas();
    canvas->MoveTo(X, Y);
    canvas->LineTo(near(X, 1), near(Y, 1));
}

void TSurflix::slx_putpixel(float x, float y, TColor colour)
{
    TCanvas* canvas = Canvas();
    canvas->Pen.Color = colour;
    const int X = slx_convertxvaluetoscreen(x);
    const int Y = slx_convertyvaluetoscreen(y);
    placed_ = {X, Y};
    // A stroke from (X + fromDX, Y + fromDY) to (X + toDX, Y + toDY).
    const auto stroke = [canvas, X, Y](int fromDX, int fromDY, int toDX, int toDY) {
        canvas->MoveTo(near(X, fromDX), near(Y, fromDY));
        canvas->LineTo(near(X, toDX), near(Y, toDY));
    };
    const auto dot = [this, X, Y](int dx, int dy) { putpixel(near(X, dx), near(Y, dy)); };

    switch (Fslx_pointtype) {
    case 1: // square
        stroke(-2, -2, 3, -2);
        stroke(-2, 2, 2, 2);
        stroke(-2, -2, -2, 2);
        stroke(2, 2, 2, -2);
        break;
    case 2: // diamond
        dot(0, -2);
        dot(0, 2);
        dot(-1, -1);
        dot(-1, 1);
        dot(-2, 0);
        dot(2, 0);
        dot(1, -1);
        dot(1, 1);
        break;
    case 3: // plus
        stroke(-2, 0, 3, 0);
        stroke(0, -2, 0, 3);
        break;
    case 4: // cross
        stroke(-2, -2, 3, 3);
        stroke(2, -2, -3, 3);
        break;
    case 5: // triangle up
        stroke(0, -2, 4, 2);
        stroke(0, -2, -4, 2);
        stroke(-3, 1, 3, 1);
        break;
    case 6: // triangle down
        stroke(0, 2, 4, -2);
        stroke(0, 2, -4, -2);
        stroke(-3, -1, 3, -1);
        break;
    default: // dot
        dot(0, 0);
        break;
    }
}

void TSurflix::slx_textxy(float x, float y, const char* text, TColor colour)
{
    const int X = slx_convertxvaluetoscreen(x);
    const int Y = slx_convertyvaluetoscreen(y);
    TCanvas* canvas = Canvas();
    canvas->Font.Color = colour;
    const TBrushStyle previousStyle = canvas->Brush.Style;
    canvas->Brush.Style = bsClear;
    canvas->TextOut(X, Y, text);
    canvas->Brush.Style = previousStyle;
}
