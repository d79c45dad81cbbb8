#include "RowBands.h"

#include "BandsAhead.h"

#include <algorithm>

namespace surflix::raster {
namespace {
// Each thread takes this many pixels at least: handing out less costs more than it saves, the
// more so where other work keeps the workers waiting for a core.
constexpr long long pixelsWorthWorkers = 1 << 14;
// Bands per thread: surfaces rarely cover a picture evenly, so a thread that finishes early
// takes another band.
constexpr int bandsPerThread = 3;
} // namespace

RowBands BandsFor(int rows, long long pixels)
{
    const long long threads = pixels / pixelsWorthWorkers;
    const int workers = threads < 2 ? 0 : static_cast<int>(std::min<long long>(threads - 1, evaluationThreading().passWorkers()));
    const int bands = std::max(1, std::min(rows, (workers + 1) * bandsPerThread));
    return {std::max(1, (rows + bands - 1) / bands), bands, workers};
}

void FillInBands(const RowBands& bands, const std::function<void(int band)>& fill)
{
    BandsAhead ahead(bands.bands, bands.bands, bands.workers, [&](int band, int, std::stop_token) { fill(band); },
                     bands.workers);
    for (int b = 0; b < bands.bands; ++b)
        ahead.take(b);
}

} // namespace surflix::raster
