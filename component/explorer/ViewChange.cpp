#include "ViewChange.h"

#include "PropertyRefused.h"
#include "Surflix.h"

#include <QSignalBlocker>

#include <algorithm>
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
    const double width = s.slx_realxmax() - s.slx_realxmin();
    const double height = s.slx_drawymax() - s.slx_drawymin();
    if (columns == 0 || rows == 0 || width == 0 || height == 0)
        return std::nullopt;
    return PlanePoint{s.slx_realxmin() + (pixel.x() + 0.5 - s.Fleft) * width / columns,
                      s.slx_drawymin() + (s.Fbottom - (pixel.y() + 0.5)) * height / rows};
}

// Where the control's view puts a point of the ground plane y = 0.
PlanePoint planeOf(TSurflix& s, double x, double z)
{
    float viewtan, viewangle, slant, planex, planey;
    s.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    s.slx_convertcoordinateto2D(static_cast<float>(x), 0, static_cast<float>(z), viewtan, slant, planex, planey);
    return {planex, planey};
}

// The view's map of the ground plane onto the plot plane: the image of the origin and how
// far one unit of x and of z move a point.
struct GroundMap {
    PlanePoint origin, alongx, alongz;
};

GroundMap groundMapOf(TSurflix& s)
{
    const PlanePoint origin = planeOf(s, 0, 0), x = planeOf(s, 1, 0), z = planeOf(s, 0, 1);
    return {origin, {x.x - origin.x, x.y - origin.y}, {z.x - origin.x, z.y - origin.y}};
}

// The point of the ground plane y = 0 that projects onto a plot-plane point.
struct GroundPoint {
    double x, z;
};

GroundPoint groundAt(PlanePoint p, const GroundMap& m)
{
    const double across = p.x - m.origin.x, up = p.y - m.origin.y;
    const double determinant = m.alongx.x * m.alongz.y - m.alongz.x * m.alongx.y;
    const double z = (m.alongx.x * up - m.alongx.y * across) / determinant;
    // x from the plane axis that x moves more along, which is not 0 where the map is invertible.
    if (std::fabs(m.alongx.x) >= std::fabs(m.alongx.y))
        return {(across - m.alongz.x * z) / m.alongx.x, z};
    return {(up - m.alongz.y * z) / m.alongx.y, z};
}

float movedBy(float end, double by)
{
    return static_cast<float>(end + by);
}

// In a turned view the ground turns about the centre of its ranges, so a change of the ranges
// moves the picture of a ground point by more than the window moves: the window is moved
// after it, until `ground` lies at `wanted` again. The fixed view needs no correction.
void keepGroundAt(TSurflix& s, ViewSettings& v, GroundPoint ground, PlanePoint wanted)
{
    if (v.azimuth == 0)
        return;
    const ViewSettings before = ViewOf(s);
    PlanePoint now;
    {
        // Tried and taken back: no change to notify.
        const QSignalBlocker quiet(s);
        ApplyView(s, v);
        now = planeOf(s, ground.x, ground.z);
        ApplyView(s, before);
    }
    v.realxmin = movedBy(v.realxmin, now.x - wanted.x);
    v.realxmax = movedBy(v.realxmax, now.x - wanted.x);
    v.drawymin = movedBy(v.drawymin, now.y - wanted.y);
    v.drawymax = movedBy(v.drawymax, now.y - wanted.y);
}

bool applyIfDrawable(TSurflix& s, const ViewSettings& view)
{
    for (float value : {view.drawxmin, view.drawxmax, view.drawymin, view.drawymax, view.drawzmin, view.drawzmax,
                        view.realxmin, view.realxmax, view.xlinestep, view.zlinestep, view.step, view.azimuth,
                        view.tilt})
        if (!std::isfinite(value))
            return false;
    const ViewSettings before = ViewOf(s);
    bool drawable = true;
    {
        // Tried first, so that a view a plot refuses is never notified.
        const QSignalBlocker quiet(s);
        ApplyView(s, view);
        try {
            s.checkmeshsettings();
        } catch (const EPropertyRefused&) {
            drawable = false;
        }
        ApplyView(s, before);
    }
    if (drawable)
        ApplyView(s, view);
    return drawable;
}
} // namespace

ViewSettings ViewOf(const TSurflix& s)
{
    // The accessors give the single-precision settings as double, which holds them exactly.
    const auto f = [](double value) { return static_cast<float>(value); };
    return {f(s.slx_drawxmin()),   f(s.slx_drawxmax()),      f(s.slx_drawymin()),      f(s.slx_drawymax()),
            f(s.slx_drawzmin()),   f(s.slx_drawzmax()),      f(s.slx_realxmin()),      f(s.slx_realxmax()),
            f(s.slx_fun_xlinestep()), f(s.slx_fun_zlinestep()), f(s.slx_fun_step()), f(s.slx_azimuth()),
            f(s.slx_tilt())};
}

void ApplyView(TSurflix& s, const ViewSettings& v)
{
    s.set_slx_drawxmin(v.drawxmin);
    s.set_slx_drawxmax(v.drawxmax);
    s.set_slx_drawymin(v.drawymin);
    s.set_slx_drawymax(v.drawymax);
    s.set_slx_drawzmin(v.drawzmin);
    s.set_slx_drawzmax(v.drawzmax);
    s.set_slx_realxmin(v.realxmin);
    s.set_slx_realxmax(v.realxmax);
    s.set_slx_fun_xlinestep(v.xlinestep);
    s.set_slx_fun_zlinestep(v.zlinestep);
    s.set_slx_fun_step(v.step);
    s.set_slx_azimuth(v.azimuth);
    s.set_slx_tilt(v.tilt);
}

bool ZoomView(TSurflix& s, QPointF pixel, double factor)
{
    const std::optional<PlanePoint> plane = planeAt(s, pixel);
    if (!plane)
        return false;
    const GroundPoint ground = groundAt(*plane, groundMapOf(s));
    const auto about = [factor](float end, double centre) {
        return static_cast<float>(centre + (end - centre) * factor);
    };
    const auto scaled = [factor](float step) { return static_cast<float>(step * factor); };
    ViewSettings v = ViewOf(s);
    v = {about(v.drawxmin, ground.x), about(v.drawxmax, ground.x), about(v.drawymin, plane->y),
         about(v.drawymax, plane->y), about(v.drawzmin, ground.z), about(v.drawzmax, ground.z),
         about(v.realxmin, plane->x), about(v.realxmax, plane->x), scaled(v.xlinestep),
         scaled(v.zlinestep), scaled(v.step), v.azimuth, v.tilt};
    keepGroundAt(s, v, ground, *plane);
    return applyIfDrawable(s, v);
}

bool PanView(TSurflix& s, QPointF from, QPointF to)
{
    const std::optional<PlanePoint> a = planeAt(s, from), b = planeAt(s, to);
    if (!a || !b)
        return false;
    const GroundMap map = groundMapOf(s);
    const GroundPoint ga = groundAt(*a, map), gb = groundAt(*b, map);
    ViewSettings v = ViewOf(s);
    v.drawxmin = movedBy(v.drawxmin, ga.x - gb.x);
    v.drawxmax = movedBy(v.drawxmax, ga.x - gb.x);
    v.drawzmin = movedBy(v.drawzmin, ga.z - gb.z);
    v.drawzmax = movedBy(v.drawzmax, ga.z - gb.z);
    v.realxmin = movedBy(v.realxmin, a->x - b->x);
    v.realxmax = movedBy(v.realxmax, a->x - b->x);
    v.drawymin = movedBy(v.drawymin, a->y - b->y);
    v.drawymax = movedBy(v.drawymax, a->y - b->y);
    // The pixel `to` now shows the window's point `a`.
    keepGroundAt(s, v, ga, *a);
    return applyIfDrawable(s, v);
}

bool TurnView(TSurflix& s, double azimuthBy, double tiltBy)
{
    constexpr double fullTurn = 360, steepest = 45;
    ViewSettings v = ViewOf(s);
    v.azimuth = static_cast<float>(std::fmod(v.azimuth + azimuthBy, fullTurn));
    v.tilt = static_cast<float>(std::clamp(v.tilt + tiltBy, -steepest, steepest));
    return v != ViewOf(s) && applyIfDrawable(s, v);
}
