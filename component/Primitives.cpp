// Lines, pixels, point markers and texts, placed through the screen mapping.
#include "Surflix.h"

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
    canvas->LineTo(X + 1, Y + 1);
}

void TSurflix::slx_putpixel(float x, float y, TColor colour)
{
    TCanvas* canvas = Canvas();
    canvas->Pen.Color = colour;
    const int X = slx_convertxvaluetoscreen(x);
    const int Y = slx_convertyvaluetoscreen(y);
    const auto stroke = [canvas](int fromX, int fromY, int toX, int toY) {
        canvas->MoveTo(fromX, fromY);
        canvas->LineTo(toX, toY);
    };

    switch (Fslx_pointtype) {
    case 1: // square
        stroke(X - 2, Y - 2, X + 3, Y - 2);
        stroke(X - 2, Y + 2, X + 2, Y + 2);
        stroke(X - 2, Y - 2, X - 2, Y + 2);
        stroke(X + 2, Y + 2, X + 2, Y - 2);
        break;
    case 2: // diamond
        putpixel(X, Y - 2);
        putpixel(X, Y + 2);
        putpixel(X - 1, Y - 1);
        putpixel(X - 1, Y + 1);
        putpixel(X - 2, Y);
        putpixel(X + 2, Y);
        putpixel(X + 1, Y - 1);
        putpixel(X + 1, Y + 1);
        break;
    case 3: // plus
        stroke(X - 2, Y, X + 3, Y);
        stroke(X, Y - 2, X, Y + 3);
        break;
    case 4: // cross
        stroke(X - 2, Y - 2, X + 3, Y + 3);
        stroke(X + 2, Y - 2, X - 3, Y + 3);
        break;
    case 5: // triangle up
        stroke(X, Y - 2, X + 4, Y + 2);
        stroke(X, Y - 2, X - 4, Y + 2);
        stroke(X - 3, Y + 1, X + 3, Y + 1);
        break;
    case 6: // triangle down
        stroke(X, Y + 2, X + 4, Y - 2);
        stroke(X, Y + 2, X - 4, Y - 2);
        stroke(X - 3, Y - 1, X + 3, Y - 1);
        break;
    default: // dot
        putpixel(X, Y);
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
