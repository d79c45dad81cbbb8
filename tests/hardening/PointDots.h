#pragma once
// Point plots reduced to one dot per triple, so that a test can name the pixels a file draws.
#include "Surflix.h"
#include "SurflixAccess.h"

#include <utility>

// A dot for every triple and nothing else: no sizing, no axes, no labels.
inline void DotsOnly(TSurflix& surflix)
{
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
}

// The pixel of the dot of a file's triple (t1, t2, t3): the world point x t2, y t3, depth t1.
inline std::pair<int, int> DotOf(TSurflix& surflix, float t1, float t2, float t3)
{
    float viewtan, viewangle, slant, planex, planey;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    surflix.slx_convertcoordinateto2D(t2, t3, t1, viewtan, slant, planex, planey);
    return {surflix.slx_convertxvaluetoscreen(planex), surflix.slx_convertyvaluetoscreen(planey)};
}
