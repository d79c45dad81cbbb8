#pragma once
// The depth of the surfaces of a picture's turned wires, kept after their lines are drawn so that
// the point under the pointer can be found on them too, between the lines. It hides nothing
// drawn later.
#include "DepthRaster.h"
#include "ScreenPlacement.h"

struct KeptWireDepth {
    surflix::raster::ScreenPlacement placement;
    surflix::raster::DepthBuffer depths;
};
