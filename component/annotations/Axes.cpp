// The two flat axes, the depth axis, the base frame and the seven value labels.
#include "Surflix.h"

#include "Decorations.h"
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
    const TColor color = Fslx_cl_axisescolor;
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const auto project = [&](float x, float y, float z) {
        PlanePoint p;
        slx_convertcoordinateto2D(x, y, z, viewtan, slant, p.x, p.y);
        return p;
    };
    const auto line = [&](PlanePoint from, PlanePoint to) { slx_line(from.x, from.y, to.x, to.y, color); };

    // The flat axes are world lines through the origin; a point with no depth projects onto
    // itself in the fixed view, so that these are the plane's axes there. Fitted to data, the
    // axes meet inside the data's box and the horizontal one spans its x range.
    const auto [ox, oy, oz] = axisorigin();
    line(project(dataframe_ ? Fslx_drawxmin : Fslx_realxmin, oy, oz), project(dataframe_ ? Fslx_drawxmax : Fslx_realxmax, oy, oz));
    line(project(ox, Fslx_drawymin, oz), project(ox, Fslx_drawymax, oz));

    line(project(ox, oy, Fslx_drawzmin), project(ox, oy, Fslx_drawzmax));
    line(project(Fslx_drawxmax, oy, Fslx_drawzmax), project(Fslx_drawxmin, oy, Fslx_drawzmax));
    line(project(Fslx_drawxmin, oy, Fslx_drawzmin), project(Fslx_drawxmin, oy, Fslx_drawzmax));
    line(project(Fslx_drawxmin, oy, Fslx_drawzmin), project(Fslx_drawxmax, oy, Fslx_drawzmin));
    line(project(Fslx_drawxmax, oy, Fslx_drawzmax), project(Fslx_drawxmax, oy, Fslx_drawzmin));
}

DecorationContext TSurflix::decorationcontext()
{
    std::optional<ColorBarLayout> bar = showncolorbar();
    std::optional<ColorMaps::HeightColors> colors = bar ? heightcolors() : std::nullopt;
    return {
        .canvas = Canvas(),
        .picture = QSize(Width(), Height()),
        .plotRight = Fright,
        .plane = projection(),
        .mapping = screenmapping(),
        .origin = axisorigin(),
        .xmin = Fslx_drawxmin,
        .xmax = Fslx_drawxmax,
        .ymin = Fslx_drawymin,
        .ymax = Fslx_drawymax,
        .zmin = Fslx_drawzmin,
        .zmax = Fslx_drawzmax,
        .realxmax = Fslx_realxmax,
        .axesColor = Fslx_cl_axisescolor,
        .textColor = Fslx_cl_grtextcolor,
        .xtitle = Fslx_xtitle,
        .ytitle = Fslx_ytitle,
        .ztitle = Fslx_ztitle,
        .bar = std::move(bar),
        .colors = std::move(colors),
        .segment = [this](const ScreenPoint& from, const ScreenPoint& to, TColor color) { drawsegment(pencanvas(color), from, to); },
        .text = [this](QPoint topLeft, const char* text, TColor color) { textat(topLeft, text, color); },
    };
}

void TSurflix::annotations()
{
    const DecorationContext context = decorationcontext();
    if (Fslx_ticks)
        DrawTicks(context);
    else if (Fslx_drawnumbers)
        numbers();
    DrawTitles(context);
    DrawColorBar(context);
}

void TSurflix::ticks()
{
    DrawTicks(decorationcontext());
}

void TSurflix::titles()
{
    DrawTitles(decorationcontext());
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

    const auto [ox, oy, oz] = axisorigin();
    if (!dataframe_)
        label(0, 0, 0, "0");
    valueLabel(Fslx_drawxmax, oy, oz, Fslx_drawxmax);
    valueLabel(Fslx_drawxmin, oy, oz, Fslx_drawxmin);
    valueLabel(ox, Fslx_drawymax, oz, Fslx_drawymax);
    valueLabel(ox, Fslx_drawymin, oz, Fslx_drawymin);
    valueLabel(ox, oy, Fslx_drawzmax, Fslx_drawzmax);
    valueLabel(ox, oy, Fslx_drawzmin, Fslx_drawzmin);
}
