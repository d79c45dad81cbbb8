#include "RowBands.h"

#include "BandsAhead.h"

#include <algorithm>

namespace surflix::raster {
namespace {
// Below this many pixels handing out bands costs more than it saves.
constexpr long long pixelsWorthWorkers = 1 << 16;
// Bands per thread: surfaces rarely cover a picture evenly, so a thread that finishes early
// takes another band.
constexpr int bandsPerThread = 3;
} // namespace

void FillInBands(int rows, long long pixels, const std::function<void(int, int)>& fill)
{
    if (rows <= 0)
        return;
    const EvaluationThreading& threading = evaluationThreading();
    int workers = threading.workers == EvaluationThreading::perCore ? usableCores() - 1 : threading.workers;
    if (pixels < pixelsWorthWorkers)
        workers = 0;
    workers = std::max(workers, 0);
    const int bands = std::min(rows, (workers + 1) * bandsPerThread);
    const int rowsPerBand = (rows + bands - 1) / bands;
    const auto band = [&](int b, int, std::stop_token) {
        fill(b * rowsPerBand, std::min(rows, (b + 1) * rowsPerBand));
    };
    BandsAhead ahead(bands, bands, workers, band, workers);
    for (int b = 0; b < bands; ++b)
        ahead.take(b);
}

} // namespace surflix::raster
