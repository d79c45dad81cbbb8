// Clouds of points from point data files, with optional sizing of the ranges to the data.
#include "Surflix.h"

#include "HourGlass.h"
#include "MathErrors.h"
#include "PointReader.h"

int TSurflix::slx_drawfrompoints(const char* name)
{
    PointReader points(name);
    if (!points.IsOpen())
        return 1;
    HourGlass hourglass;
    if (Fslx_pointfun_autosize)
        setminmaxfrompoints(name);
    if (!Fslx_axisesoverdraw)
        axises();
    PointTriple t;
    while (points.Next(t))
        slx_drawpoint(t.t2, t.t3, -t.t1);
    if (Fslx_axisesoverdraw)
        axises();
    if (Fslx_drawnumbers)
        numbers();
    Flastdrawn = 2;
    if (name != Flastsource.c_str())
        Flastsource = name;
    return 0;
}

void TSurflix::slx_drawpoint(float x, float y, float z)
{
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    float planex, planey;
    slx_convertcoordinateto2D(x, y, -z, viewtan, slant, planex, planey);
    slx_putpixel(planex, planey, Fslx_cl_topcolor);
    recordpick(pkPoint, -z, x, y);
}

int TSurflix::setminmaxfrompoints(const char* name)
{
    PointReader points(name);
    if (!points.IsOpen())
        return 1;
    PointTriple t;
    // A file without a complete triple leaves every range as it was.
    if (!points.Next(t))
        return 0;
    Fslx_drawxmin = Fslx_drawxmax = t.t2;
    Fslx_drawymin = Fslx_drawymax = t.t3;
    Fslx_drawzmin = Fslx_drawzmax = t.t1;
    while (points.Next(t)) {
        if (Fslx_drawxmin > t.t2) Fslx_drawxmin = t.t2;
        if (Fslx_drawxmax < t.t2) Fslx_drawxmax = t.t2;
        if (Fslx_drawymin > t.t3) Fslx_drawymin = t.t3;
        if (Fslx_drawymax < t.t3) Fslx_drawymax = t.t3;
        if (Fslx_drawzmin > t.t1) Fslx_drawzmin = t.t1;
        if (Fslx_drawzmax < t.t1) Fslx_drawzmax = t.t1;
    }

    // Room below for the drop that the projection gives to the deepest point.
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    float planex, planey;
    slx_convertcoordinateto2D(0, 0, Fslx_drawzmax, viewtan, slant, planex, planey);
    Fslx_drawymin = ToSingle(static_cast<long double>(Fslx_drawymin) + planey);
    Fslx_realxmin = ToSingle(static_cast<long double>(Fslx_drawxmin) - static_cast<long double>(Fslx_drawzmax) * 0.5);
    Fslx_realxmax = Fslx_drawxmax;
    return 0;
}
