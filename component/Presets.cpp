#include "Presets.h"

#include "Surflix.h"

void Surflix::ApplyDesignDefaults(TSurflix& s)
{
    s.Fslx_cl_topcolor = clPurple;
    s.Fslx_cl_bottomcolor = clGreen;
    s.Fslx_cl_axisescolor = clGray;
    s.Fslx_cl_grtextcolor = clRed;
    s.Fslx_cl_canvascolor = clBlack;
    s.Fslx_graphmargin = 12;
    s.Fslx_pointfun_autosize = true;
    s.Fslx_pointtype = 0;
    s.Fslx_drawaxises = true;
    s.Fslx_drawnumbers = true;
    s.Fslx_axisesoverdraw = false;
    s.Fslx_fun_linedraw = true;
    s.Fslx_fun_transparentgraph = false;
    s.Fslx_fun_drawhorizlines = true;
    s.Fslx_fun_drawvertlines = true;
    s.Fslx_fun_xlinestep = 0.05f;
    s.Fslx_fun_zlinestep = 0.05f;
    s.Fslx_fun_step = 0.1f;
    s.Fslx_drawxmin = -3.14f;
    s.Fslx_drawxmax = 3.14f;
    s.Fslx_drawymin = -4;
    s.Fslx_drawymax = 4;
    s.Fslx_drawzmin = -3.14f;
    s.Fslx_drawzmax = 3.14f;
    s.Fslx_realxmin = -5;
    s.Fslx_realxmax = 5;
}

void Surflix::ApplyDemonstrationValues(TSurflix& s)
{
    // The demonstration differs from the design defaults only in its colours and marker.
    ApplyDesignDefaults(s);
    s.Fslx_cl_topcolor = clRed;
    s.Fslx_cl_bottomcolor = clPurple;
    s.Fslx_cl_grtextcolor = clOlive;
    s.Fslx_pointtype = 3;
}
