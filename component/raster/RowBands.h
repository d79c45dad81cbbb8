#pragma once
// The rows of a picture drawn in bands, by the process's worker threads (one per usable core,
// as formula passes take them) and the calling thread together.
#include <functional>

namespace surflix::raster {

// Calls fill(firstRow, endRow) for bands that together cover rows 0 to `rows` - 1 once each,
// and returns when all are done; rethrows what a band threw. `pixels` (the picture's size)
// decides whether the work is worth handing out.
void FillInBands(int rows, long long pixels, const std::function<void(int firstRow, int endRow)>& fill);

} // namespace surflix::raster
