#include "ViewChange.h"

#include "PropertyRefused.h"
#include "Surflix.h"

#include <cmath>
#include <optional>

namespace {
struct PlanePoint {
    double x, y;
};

// The plot-plane point at the centre of a pixel: the screen mapping run backwards.
std::optional<PlanePoint> planeAt(const TSurflix& s, QPointF pixel)
{
    const double columns = static_cast<double>(s.Fright) - s.Fleft;
    const double rows = static_cast<double>(s.Fbottom) - s.Ftop;
    const double width = static_cast<double>(s.Fslx_realxmax) - s.Fslx_realxmin;
    const double height = static_cast<double>(s.Fslx_drawymax) - s.Fslx_drawymin;
    if (columns == 0 || rows == 0 || width == 0 || height == 0)
        return std::nullopt;
    return PlanePoint{s.Fslx_realxmin + (pixel.x() + 0.5 - s.Fleft) * width / columns,
                      s.Fslx_drawymin + (s.Fbottom - (pixel.y() + 0.5)) * height / rows};
}

// How far one unit of depth moves a point along both plane axes.
double depthFactor(TSurflix& s)
{
    float viewtan, viewangle, slant, planex, planey;
    s.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    s.slx_convertcoordinateto2D(0, 0, 1, viewtan, slant, planex, planey);
    return planex;
}

// The point of the ground plane y = 0 that projects onto a plot-plane point.
struct GroundPoint {
    double x, z;
};

GroundPoint groundAt(PlanePoint p, double depth)
{
    const double z = p.y / depth;
    return {p.x - depth * z, z};
}

bool applyIfDrawable(TSurflix& s, const ViewSettings& view)
{
    for (float value : {view.drawxmin, view.drawxmax, view.drawymin, view.drawymax, view.drawzmin, view.drawzmax,
                        view.realxmin, view.realxmax, view.xlinestep, view.zlinestep, view.step})
        if (!std::isfinite(value))
            return false;
    const ViewSettings before = ViewOf(s);
    ApplyView(s, view);
    try {
        s.checkmeshsettings();
        return true;
    } catch (const EPropertyRefused&) {
        ApplyView(s, before);
        return false;
    }
}
} // namespace

ViewSettings ViewOf(const TSurflix& s)
{
    return {s.Fslx_drawxmin, s.Fslx_drawxmax, s.Fslx_drawymin, s.Fslx_drawymax, s.Fslx_drawzmin, s.Fslx_drawzmax,
            s.Fslx_realxmin, s.Fslx_realxmax, s.Fslx_fun_xlinestep, s.Fslx_fun_zlinestep, s.Fslx_fun_step};
}

void ApplyView(TSurflix& s, const ViewSettings& v)
{
    s.Fslx_drawxmin = v.drawxmin;
    s.Fslx_drawxmax = v.drawxmax;
    s.Fslx_drawymin = v.drawymin;
    s.Fslx_drawymax = v.drawymax;
    s.Fslx_drawzmin = v.drawzmin;
    s.Fslx_drawzmax = v.drawzmax;
    s.Fslx_realxmin = v.realxmin;
    s.Fslx_realxmax = v.realxmax;
    s.Fslx_fun_xlinestep = v.xlinestep;
    s.Fslx_fun_zlinestep = v.zlinestep;
    s.Fslx_fun_step = v.step;
}

bool ZoomView(TSurflix& s, QPointF pixel, double factor)
{
    const std::optional<PlanePoint> plane = planeAt(s, pixel);
    if (!plane)
        return false;
    const GroundPoint ground = groundAt(*plane, depthFactor(s));
    const auto about = [factor](float end, double centre) {
        return static_cast<float>(centre + (end - centre) * factor);
    };
    const auto scaled = [factor](float step) { return static_cast<float>(step * factor); };
    ViewSettings v = ViewOf(s);
    v = {about(v.drawxmin, ground.x), about(v.drawxmax, ground.x), about(v.drawymin, plane->y),
         about(v.drawymax, plane->y), about(v.drawzmin, ground.z), about(v.drawzmax, ground.z),
         about(v.realxmin, plane->x), about(v.realxmax, plane->x), scaled(v.xlinestep),
         scaled(v.zlinestep), scaled(v.step)};
    return applyIfDrawable(s, v);
}

bool PanView(TSurflix& s, QPointF from, QPointF to)
{
    const std::optional<PlanePoint> a = planeAt(s, from), b = planeAt(s, to);
    if (!a || !b)
        return false;
    const double depth = depthFactor(s);
    const GroundPoint ga = groundAt(*a, depth), gb = groundAt(*b, depth);
    const auto moved = [](float end, double by) { return static_cast<float>(end + by); };
    ViewSettings v = ViewOf(s);
    v.drawxmin = moved(v.drawxmin, ga.x - gb.x);
    v.drawxmax = moved(v.drawxmax, ga.x - gb.x);
    v.drawzmin = moved(v.drawzmin, ga.z - gb.z);
    v.drawzmax = moved(v.drawzmax, ga.z - gb.z);
    v.realxmin = moved(v.realxmin, a->x - b->x);
    v.realxmax = moved(v.realxmax, a->x - b->x);
    v.drawymin = moved(v.drawymin, a->y - b->y);
    v.drawymax = moved(v.drawymax, a->y - b->y);
    return applyIfDrawable(s, v);
}
