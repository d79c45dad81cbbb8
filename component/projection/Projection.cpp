// The oblique projection onto the plot plane and the mapping of the plane to pixels.
// Coordinates are stored as floats; everything in between is computed in extended
// precision, and a division by an empty range or a truncation of a NaN raises the
// floating-point errors the drawing code relies on.
#include "Surflix.h"

#include "MathErrors.h"
#include "PlaneProjection.h"
#include "ScreenMapping.h"
#include "ViewRotation.h"

#include <cmath>

void TSurflix::slx_angleofview(float& viewtan, float& viewangle, float& slant, int* lowerhorizon, int* upperhorizon)
{
    if (lowerhorizon && upperhorizon) {
        for (int i = 0; i < Fright; ++i) {
            lowerhorizon[i] = Ftop;
            upperhorizon[i] = Fbottom;
        }
    }
    const long double pi = Fpi;
    viewangle = ToSingle(pi * (1.0 / 3) + pi * 0.5);
    slant = ToSingle(pi * (1.0 / 6));
    viewtan = ToSingle(std::tan(static_cast<double>(viewangle)));
}

void TSurflix::slx_convertcoordinateto2D(float x, float y, float z, float viewtan, float slant, float& planex, float& planey)
{
    projection(viewtan, slant).project(x, y, z, planex, planey);
}

PlaneProjection TSurflix::projection()
{
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    return projection(viewtan, slant);
}

PlaneProjection TSurflix::projection(float viewtan, float slant) const
{
    return PlaneProjection(viewtan, slant, viewrotation());
}

std::optional<ViewRotation> TSurflix::viewrotation() const
{
    if (Fslx_azimuth == 0 && Fslx_tilt == 0)
        return std::nullopt;
    const auto centre = [](float low, float high) {
        return ToSingle((static_cast<long double>(low) + high) / 2);
    };
    return ViewRotation(Fslx_azimuth, Fslx_tilt, centre(Fslx_drawxmin, Fslx_drawxmax),
                        centre(Fslx_drawzmin, Fslx_drawzmax));
}

int TSurflix::slx_convertxvaluetoscreen(float planex)
{
    return screenmapping().columns.toScreen(planex);
}

int TSurflix::slx_convertyvaluetoscreen(float planey)
{
    return screenmapping().rows.toScreen(planey);
}

ScreenMapping TSurflix::screenmapping() const
{
    if (boxwindow_)
        return {AxisMapping(Fleft, static_cast<long long>(Fright) - Fleft, boxwindow_->planexmin, boxwindow_->planexmax,
                            AxisMapping::rightwards),
                AxisMapping(Fbottom, static_cast<long long>(Fbottom) - Ftop, boxwindow_->planeymin, boxwindow_->planeymax,
                            AxisMapping::downwards)};
    return {AxisMapping(Fleft, static_cast<long long>(Fright) - Fleft, Fslx_realxmin, Fslx_realxmax,
                        AxisMapping::rightwards),
            AxisMapping(Fbottom, static_cast<long long>(Fbottom) - Ftop, dataframe_ ? dataframe_->planeymin : Fslx_drawymin,
                        dataframe_ ? dataframe_->planeymax : Fslx_drawymax, AxisMapping::downwards)};
}
