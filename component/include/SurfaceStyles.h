#pragma once
// How a surface is drawn: as its wire mesh, or filled, and how a filled surface is lit.
#include <QObject>

namespace SurfaceStyles {
Q_NAMESPACE

// ssWire: the mesh lines, hidden by the floating horizon (the default). ssFilled: the surface
// filled and hidden by a depth buffer. ssFilledWire: filled, with its mesh lines over it.
enum TSurfaceStyle { ssWire, ssFilled, ssFilledWire };
Q_ENUM_NS(TSurfaceStyle)

// lgLit: a light over the viewer's upper-left shoulder shades a filled surface (the default).
// lgNone: every pixel of the fill is exactly its colour, so that a colour read off the picture
// finds its height on the colour bar.
enum TLighting { lgLit, lgNone };
Q_ENUM_NS(TLighting)
} // namespace SurfaceStyles

using SurfaceStyles::TLighting;
using SurfaceStyles::TSurfaceStyle;
