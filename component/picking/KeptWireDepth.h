#pragma once
// The depth of the surfaces of a picture's turned wires, kept after their lines are drawn so that
// the point under the pointer can be found on them too, between the lines. It hides nothing
// drawn later.
#include "DepthRaster.h"
#include "ScreenPlacement.h"

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::picking {
struct KeptWireDepth {
    surflix::raster::ScreenPlacement placement;
    surflix::raster::DepthBuffer depths;
};
} // namespace surflix::picking
using surflix::picking::KeptWireDepth;
