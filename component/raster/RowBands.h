#pragma once
// The rows of a picture drawn in bands, by the process's worker threads (one per usable core,
// as formula passes take them) and the calling thread together.
#include <functional>

namespace surflix::raster {

struct RowBands {
    int rowsPerBand, bands;
    int workers; // beside the calling thread
};

// The bands for `rows` rows of work worth filling `pixels` pixels: a thread for every 16K of
// them, up to one a usable core, so that one thread works alone where handing the work out
// costs more than it saves.
RowBands BandsFor(int rows, long long pixels);

// Calls fill(band) for each band once, and returns when all are done; rethrows what a band threw.
void FillInBands(const RowBands& bands, const std::function<void(int band)>& fill);

} // namespace surflix::raster
