// Arbitrary coordinates for the canvas's lines, the int extremes included, and arbitrary
// plot-plane floats for the control's primitives, whose screen mapping reaches the 64-bit
// extremes. Every line must set exactly the pixels of its run inside the bitmap, worked out
// here pixel by pixel instead of by clipping; a primitive either draws or raises one of the
// floating-point errors, never both.
#include "Bitmap.h"
#include "MathErrors.h"
#include "OffscreenApplication.h"
#include "PixelSet.h"
#include "Presets.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {
__extension__ typedef __int128 Wide;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_canvas: %s\n", what);
        std::abort();
    }
}

Wide floorDiv(Wide a, Wide b) // b > 0
{
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Does the line from (x0, y0) to (x1, y1), end pixel left out, set pixel (px, py)? Step i
// of the major axis (the longer one, x on a tie), 0 <= i < major, sets the minor offset
// floor((2*i*minor + major) / (2*major)).
bool onLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int px, int py)
{
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    const Wide major = da < 0 ? -da : da, minor = db < 0 ? -db : db;
    if (major == 0)
        return false;
    const Wide i = (Wide(xMajor ? px : py) - (xMajor ? x0 : y0)) * (da < 0 ? -1 : 1);
    if (i < 0 || i >= major)
        return false;
    const Wide offset = floorDiv(2 * i * minor + major, 2 * major);
    return Wide(xMajor ? py : px) == Wide(xMajor ? y0 : x0) + (db < 0 ? -offset : offset);
}

PixelSet expectedLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width, int height)
{
    PixelSet pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (onLine(x0, y0, x1, y1, x, y))
                pixels.insert({x, y});
    return pixels;
}

void blank(TCanvas& canvas, const TBitmap& bitmap)
{
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWhite;
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
}

const TColor inks[] = {clBlack, clRed, clGreen, clBlue, clPurple, clOlive, clGray, clNavy};

TColor ink(FuzzedDataProvider& data) { return data.PickValueInArray(inks); }

// Mostly the values where arithmetic breaks, sometimes anything.
int coordinate(FuzzedDataProvider& data)
{
    static const int edges[] = {INT_MIN, INT_MIN + 1, INT_MIN + 3, -1, 0, 1, 2, 39, 40, 41, INT_MAX - 3, INT_MAX - 1, INT_MAX};
    return data.ConsumeBool() ? data.PickValueInArray(edges) : data.ConsumeIntegral<int>();
}

float planeValue(FuzzedDataProvider& data)
{
    static const float edges[] = {0.0f, -0.0f, 0.5f, -5.0f, 5.0f, 1e9f, -1e9f, 2.3e18f, -2.3e18f, 1e19f, -1e19f,
                                  std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
    return data.ConsumeBool() ? data.PickValueInArray(edges) : data.ConsumeFloatingPoint<float>();
}

// MoveTo and LineTo on a bare bitmap of either pixel format.
void fuzzCanvas(FuzzedDataProvider& data)
{
    TBitmap bitmap(data.ConsumeIntegralInRange(0, 40), data.ConsumeIntegralInRange(0, 40));
    if (data.ConsumeBool())
        bitmap.SetPixelFormat(pf24bit);
    TCanvas& canvas = *bitmap.Canvas();
    for (int n = data.ConsumeIntegralInRange(1, 16); n > 0 && data.remaining_bytes() > 0; --n) {
        blank(canvas, bitmap);
        canvas.Pen.Color = ink(data);
        const int x0 = coordinate(data), y0 = coordinate(data), x1 = coordinate(data), y1 = coordinate(data);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
        require(canvas.PenPos() == QPoint(x1, y1), "LineTo must leave the pen at its end point");
        require(PixelsNotOf(bitmap, clWhite) == expectedLine(x0, y0, x1, y1, bitmap.Width(), bitmap.Height()),
                "LineTo set other pixels than those of its line");
        for (const auto& [x, y] : PixelsNotOf(bitmap, clWhite))
            require(bitmap.Pixel(x, y) == canvas.Pen.Color, "LineTo drew in another colour than the pen's");
    }
}

struct Converted {
    bool failed = false;
    std::int64_t x = 0, y = 0;
};

Converted convert(TSurflix& surflix, float x, float y)
{
    Converted c;
    try {
        c.x = surflix.slx_convertxvaluetoscreen(x);
        c.y = surflix.slx_convertyvaluetoscreen(y);
    } catch (const EMathError&) {
        c.failed = true;
    }
    return c;
}

// Runs a primitive; true when it raised a floating-point error.
template <typename Primitive>
bool raises(Primitive&& primitive)
{
    try {
        primitive();
    } catch (const EMathError&) {
        return true;
    }
    return false;
}

// slx_line, slx_putpixel, putpixel and slx_textxy on a small control whose plot area and
// ranges come from the input, so that the screen mapping meets empty, huge and NaN ranges.
void fuzzPrimitives(FuzzedDataProvider& data)
{
    TSurflix surflix;
    surflix.resize(data.ConsumeIntegralInRange(1, 48), data.ConsumeIntegralInRange(1, 36));
    ApplyDemonstrationValues(surflix);
    SurflixAccess(surflix).Fslx_cl_canvascolor = clWhite;
    if (data.ConsumeBool()) {
        SurflixAccess(surflix).Fslx_graphmargin = coordinate(data);
        SurflixAccess(surflix).Fslx_realxmin = planeValue(data);
        SurflixAccess(surflix).Fslx_realxmax = planeValue(data);
        SurflixAccess(surflix).Fslx_drawymin = planeValue(data);
        SurflixAccess(surflix).Fslx_drawymax = planeValue(data);
    }
    surflix.slx_cleargraph();
    TBitmap& bitmap = *surflix.Picture()->Bitmap();
    TCanvas& canvas = *bitmap.Canvas();
    const int width = bitmap.Width(), height = bitmap.Height();

    for (int n = data.ConsumeIntegralInRange(1, 16); n > 0 && data.remaining_bytes() > 0; --n) {
        blank(canvas, bitmap);
        const TColor color = ink(data);
        switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const float x1 = planeValue(data), y1 = planeValue(data), x2 = planeValue(data), y2 = planeValue(data);
            const Converted from = convert(surflix, x1, y1), to = convert(surflix, x2, y2);
            const bool raised = raises([&] { surflix.slx_line(x1, y1, x2, y2, color); });
            require(raised == (from.failed || to.failed), "slx_line must raise exactly when the mapping fails");
            const PixelSet expected = raised ? PixelSet{} : expectedLine(from.x, from.y, to.x, to.y, width, height);
            require(PixelsNotOf(bitmap, clWhite) == expected, "slx_line set other pixels than those of its line");
            break;
        }
        case 1: {
            SurflixAccess(surflix).Fslx_pointtype = data.ConsumeBool() ? data.ConsumeIntegralInRange(-1, 7) : data.ConsumeIntegral<int>();
            const float x = planeValue(data), y = planeValue(data);
            const Converted centre = convert(surflix, x, y);
            const bool raised = raises([&] { surflix.slx_putpixel(x, y, color); });
            require(raised == centre.failed, "slx_putpixel must raise exactly when the mapping fails");
            // Every marker lies within 4 columns and 2 rows of its centre.
            for (const auto& [px, py] : PixelsNotOf(bitmap, clWhite))
                require(!raised && px >= centre.x - 4 && px <= centre.x + 4 && py >= centre.y - 2 && py <= centre.y + 2,
                        "slx_putpixel drew away from its marker");
            break;
        }
        case 2: {
            const int X = coordinate(data), Y = coordinate(data);
            canvas.Pen.Color = color;
            surflix.putpixel(X, Y);
            const bool inside = X >= 0 && X < width && Y >= 0 && Y < height;
            require(PixelsNotOf(bitmap, clWhite) == (inside ? PixelSet{{X, Y}} : PixelSet{}), "putpixel must set exactly its pixel");
            break;
        }
        default: {
            const float x = planeValue(data), y = planeValue(data);
            const std::string text = data.ConsumeRandomLengthString(12);
            const TBrushStyle style = data.ConsumeBool() ? bsClear : bsSolid;
            canvas.Brush.Style = style;
            const Converted corner = convert(surflix, x, y);
            const bool raised = raises([&] { surflix.slx_textxy(x, y, text.c_str(), color); });
            require(raised == corner.failed, "slx_textxy must raise exactly when the mapping fails");
            require(canvas.Brush.Style == style, "slx_textxy must put the brush style back");
            // Glyphs stay near the box of the text, however far away its corner lies.
            const QSize extent = canvas.TextExtent(text.c_str());
            const int slack = extent.height();
            for (const auto& [px, py] : PixelsNotOf(bitmap, clWhite))
                require(!raised && px >= corner.x - slack && px <= corner.x + extent.width() + slack
                            && py >= corner.y - slack && py <= corner.y + 2 * slack,
                        "slx_textxy drew away from its text");
            break;
        }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool())
        fuzzCanvas(data);
    else
        fuzzPrimitives(data);
    return 0;
}
