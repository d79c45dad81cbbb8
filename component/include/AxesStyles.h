#pragma once
// How the axes are drawn: as the crossing axes with their base frame, or as a box around the
// plotted ranges.
#include <QObject>

namespace AxesStyles {
Q_NAMESPACE

// asCross: the axes through the origin, the base frame and their labels (the default). asBox:
// the box of the plotted ranges, its floor and two back walls filled behind the surface with
// grid lines at the ticks, the ticks and titles on the outer edges that face the viewer, the plot
// shrunk to leave them room.
enum TAxesStyle { asCross, asBox };
Q_ENUM_NS(TAxesStyle)
} // namespace AxesStyles

using AxesStyles::TAxesStyle;
