#include "LineRaster.h"

#include <algorithm>

namespace Vcl {

namespace {

// Products of two coordinate differences need up to 66 bits; only the clipping set-up uses
// them. Where every coordinate lies within ±2^29 they stay below 2^62, and 64 bits do, without
// the library's slow 128-bit division.
__extension__ typedef __int128 Wide;
constexpr int narrowLimit = 1 << 29;

template <typename Int>
Int FloorDiv(Int a, Int b) // b > 0
{
    Int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

template <typename Int>
Int CeilDiv(Int a, Int b) // b > 0
{
    return -FloorDiv(-a, b);
}

// The steps i in [0, length) whose coordinate start + sign * i lies in [0, limit).
template <typename Int>
void ClampAxis(std::int64_t start, int sign, std::int64_t limit, Int& lo, Int& hi)
{
    if (sign > 0) {
        lo = std::max<Int>(lo, -start);
        hi = std::min<Int>(hi, limit - 1 - start);
    } else {
        lo = std::max<Int>(lo, start - limit + 1);
        hi = std::min<Int>(hi, start);
    }
}

bool Narrow(QPoint p)
{
    return p.x() > -narrowLimit && p.x() < narrowLimit && p.y() > -narrowLimit && p.y() < narrowLimit;
}

// The part of the run inside the raster, for a line that leaves it; `run` holds the steps.
template <typename Int>
LineRun ClipRun(LineRun run, QPoint from, bool xMajor, std::int64_t major, std::int64_t minor, int sa, int sb,
                QSize raster)
{
    const std::int64_t a0 = xMajor ? from.x() : from.y();
    const std::int64_t b0 = xMajor ? from.y() : from.x();
    const std::int64_t aLimit = xMajor ? raster.width() : raster.height();
    const std::int64_t bLimit = xMajor ? raster.height() : raster.width();

    // Steps whose major coordinate is inside.
    Int lo = 0;
    Int hi = major - 1;
    ClampAxis(a0, sa, aLimit, lo, hi);

    // Minor offset m(i) = floor((2*i*minor + major) / (2*major)) must lie in [mLo, mHi].
    Int mLo = 0;
    Int mHi = minor;
    ClampAxis(b0, sb, bLimit, mLo, mHi);
    if (mLo > mHi)
        return run;
    if (minor > 0) {
        // m(i) >= k  <=>  i >= ceil((2k - 1) * major / (2 * minor))
        // m(i) <= k  <=>  i <= ceil((2k + 1) * major / (2 * minor)) - 1
        lo = std::max(lo, CeilDiv((2 * mLo - 1) * Int(major), 2 * Int(minor)));
        hi = std::min(hi, CeilDiv((2 * mHi + 1) * Int(major), 2 * Int(minor)) - 1);
    }
    if (lo > hi)
        return run;

    const Int numerator = 2 * lo * minor + major;
    const Int wrap = 2 * Int(major);
    const Int minorSteps = FloorDiv(numerator, wrap);
    const std::int64_t a = a0 + sa * std::int64_t(lo);
    const std::int64_t b = b0 + sb * std::int64_t(minorSteps);
    run.first = xMajor ? QPoint(int(a), int(b)) : QPoint(int(b), int(a));
    run.count = int(hi - lo + 1);
    run.error = std::int64_t(numerator - minorSteps * wrap);
    return run;
}

} // namespace

LineRun ClipLine(QPoint from, QPoint to, QSize raster)
{
    LineRun run;
    const std::int64_t dx = std::int64_t(to.x()) - from.x();
    const std::int64_t dy = std::int64_t(to.y()) - from.y();
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);

    // Name everything by major (a) and minor (b) axis so one body serves both cases.
    const std::int64_t da = xMajor ? dx : dy;
    const std::int64_t db = xMajor ? dy : dx;
    const std::int64_t major = da < 0 ? -da : da;
    const std::int64_t minor = db < 0 ? -db : db;
    if (major == 0 || raster.isEmpty())
        return run;
    const int sa = da < 0 ? -1 : 1;
    const int sb = db < 0 ? -1 : 1;
    run.majorStep = xMajor ? QPoint(sa, 0) : QPoint(0, sa);
    run.minorStep = xMajor ? QPoint(0, sb) : QPoint(sb, 0);
    run.errorStep = 2 * minor;
    run.errorWrap = 2 * major;

    // Both ends inside: so is every pixel between them, and the run is the whole line.
    const auto inside = [raster](QPoint p) {
        return unsigned(p.x()) < unsigned(raster.width()) && unsigned(p.y()) < unsigned(raster.height());
    };
    if (inside(from) && inside(to)) {
        run.first = from;
        run.count = int(major);
        run.error = major; // the remainder below at step 0
        return run;
    }
    return Narrow(from) && Narrow(to) ? ClipRun<std::int64_t>(run, from, xMajor, major, minor, sa, sb, raster)
                                      : ClipRun<Wide>(run, from, xMajor, major, minor, sa, sb, raster);
}

} // namespace Vcl
