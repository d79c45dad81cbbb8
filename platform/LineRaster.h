#pragma once
// Bresenham rasterisation of a line with its end pixel left out, clipped to a raster
// without walking the part outside it.
//
// Along the major axis (the longer of |dx|, |dy|; x on a tie) step i, 0 <= i < major,
// sets the pixel whose minor offset is i * minor / major rounded half up, so
// horizontal, vertical and 45-degree lines hit exactly the expected pixels.

#include <QPoint>
#include <QSize>

#include <cstdint>

namespace Vcl {

struct LineRun {
    QPoint first;      // first pixel inside the raster
    int count = 0;     // pixels inside the raster, in order; 0 when none
    QPoint majorStep;  // unit step taken at every pixel
    QPoint minorStep;  // extra unit step taken when the error wraps
    // Incremental Bresenham state: after each pixel error += errorStep; when
    // error >= errorWrap, error -= errorWrap and the minor step is taken.
    std::int64_t error = 0;
    std::int64_t errorStep = 0;
    std::int64_t errorWrap = 1;
};

LineRun ClipLine(QPoint from, QPoint to, QSize raster);

// Walks the run over any position type: `pos` is the first pixel, and the two steps
// are the run's major and minor steps expressed in the same terms (for instance byte
// offsets into a scanline buffer). Calls plot(pos) for each pixel, in order.
template <typename Position, typename Step, typename Plot>
void WalkRun(const LineRun& run, Position pos, Step majorStep, Step minorStep, Plot&& plot)
{
    std::int64_t error = run.error;
    for (int n = 0; n < run.count; ++n) {
        plot(pos);
        pos += majorStep;
        error += run.errorStep;
        if (error >= run.errorWrap) {
            error -= run.errorWrap;
            pos += minorStep;
        }
    }
}

} // namespace Vcl
