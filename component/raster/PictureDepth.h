#pragma once
// What the filled plots of one picture share until it is cleared: the depth of each device
// pixel of the picture itself, and of the image that the canvas's record keeps of the fills at
// the record's resolution.
#include "DepthRaster.h"
#include "ScreenPlacement.h"

#include <QImage>

#include <memory>
#include <optional>

namespace surflix::raster {

struct DepthLayer {
    int devicePixels; // a pixel's side in device pixels
    DepthBuffer depths;
    std::shared_ptr<QImage> image; // the record's image; none for the picture's own pixels
};

struct PictureDepth {
    std::unique_ptr<DepthLayer> picture, record;
    bool recordShowsImage = false; // whether the record has been given the record layer's image
    std::optional<ScreenPlacement> placement; // where the latest fill placed its surface
};

} // namespace surflix::raster
