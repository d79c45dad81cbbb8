// The two flat axes, the depth axis, the base frame and the seven value labels.
#include "Surflix.h"

#include "LabelText.h"

namespace {
struct PlanePoint {
    float x;
    float y;
};
} // namespace

void TSurflix::axises()
{
    if (!Fslx_drawaxises)
        return;
    const TColor colour = Fslx_cl_axisescolor;
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const auto project = [&](float x, float y, float z) {
        PlanePoint p;
        slx_convertcoordinateto2D(x, y, z, viewtan, slant, p.x, p.y);
        return p;
    };
    const auto line = [&](PlanePoint from, PlanePoint to) { slx_line(from.x, from.y, to.x, to.y, colour); };

    // The flat axes are world lines through the origin; a point with no depth projects onto
    // itself in the fixed view, so that these are the plane's axes there.
    line(project(Fslx_realxmin, 0, 0), project(Fslx_realxmax, 0, 0));
    line(project(0, Fslx_drawymin, 0), project(0, Fslx_drawymax, 0));

    line(project(0, 0, Fslx_drawzmin), project(0, 0, Fslx_drawzmax));
    line(project(Fslx_drawxmax, 0, Fslx_drawzmax), project(Fslx_drawxmin, 0, Fslx_drawzmax));
    line(project(Fslx_drawxmin, 0, Fslx_drawzmin), project(Fslx_drawxmin, 0, Fslx_drawzmax));
    line(project(Fslx_drawxmin, 0, Fslx_drawzmin), project(Fslx_drawxmax, 0, Fslx_drawzmin));
    line(project(Fslx_drawxmax, 0, Fslx_drawzmax), project(Fslx_drawxmax, 0, Fslx_drawzmin));
}

void TSurflix::annotations()
{
    if (Fslx_ticks)
        ticks();
    else if (Fslx_drawnumbers)
        numbers();
    titles();
    colourbar();
}

void TSurflix::numbers()
{
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const auto label = [&](float x, float y, float z, const char* text) {
        float planex, planey;
        slx_convertcoordinateto2D(x, y, z, viewtan, slant, planex, planey);
        slx_textxy(planex, planey, text, Fslx_cl_grtextcolor);
    };
    const auto valueLabel = [&](float x, float y, float z, float value) { label(x, y, z, FormatLabel(value).data()); };

    label(0, 0, 0, "0");
    valueLabel(Fslx_drawxmax, 0, 0, Fslx_drawxmax);
    valueLabel(Fslx_drawxmin, 0, 0, Fslx_drawxmin);
    valueLabel(0, Fslx_drawymax, 0, Fslx_drawymax);
    valueLabel(0, Fslx_drawymin, 0, Fslx_drawymin);
    valueLabel(0, 0, Fslx_drawzmax, Fslx_drawzmax);
    valueLabel(0, 0, Fslx_drawzmin, Fslx_drawzmin);
}
