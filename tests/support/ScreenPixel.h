#pragma once
// The pixel a point in space lands on, by the control's public conversions: projected onto
// the plane in the control's current view, then mapped to the screen.
#include "Surflix.h"

#include <QPoint>

inline QPoint ScreenPixelOf(TSurflix& surflix, float x, float y, float z)
{
    float viewtan, viewangle, slant, planex, planey;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    surflix.slx_convertcoordinateto2D(x, y, z, viewtan, slant, planex, planey);
    return {surflix.slx_convertxvaluetoscreen(planex), surflix.slx_convertyvaluetoscreen(planey)};
}
