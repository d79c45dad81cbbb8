// The published settings' setters: they store what setProperty stores and notify a change.
#include "Surflix.h"

#include <cstring>

namespace {
// Stores `value` in `field` as its type holds it; true when that changed the field, bit for
// bit. A double that rounds to the float already held is no change, and a zero that changes
// its sign is one.
template <class Field, class Value>
bool changed(Field& field, Value value)
{
    const Field stored = static_cast<Field>(value);
    if (std::memcmp(&stored, &field, sizeof stored) == 0)
        return false;
    field = stored;
    return true;
}
} // namespace

void TSurflix::set_slx_cl_topcolor(TColor value)
{
    if (changed(Fslx_cl_topcolor, value))
        emit settingsChanged();
}

void TSurflix::set_slx_cl_bottomcolor(TColor value)
{
    if (changed(Fslx_cl_bottomcolor, value))
        emit settingsChanged();
}

void TSurflix::set_slx_cl_axisescolor(TColor value)
{
    if (changed(Fslx_cl_axisescolor, value))
        emit settingsChanged();
}

void TSurflix::set_slx_cl_grtextcolor(TColor value)
{
    if (changed(Fslx_cl_grtextcolor, value))
        emit settingsChanged();
}

void TSurflix::set_slx_cl_canvascolor(TColor value)
{
    if (changed(Fslx_cl_canvascolor, value))
        emit settingsChanged();
}

void TSurflix::set_slx_graphmargin(int value)
{
    if (changed(Fslx_graphmargin, value))
        emit settingsChanged();
}

void TSurflix::set_slx_pointfun_autosize(bool value)
{
    if (changed(Fslx_pointfun_autosize, value))
        emit settingsChanged();
}

void TSurflix::set_slx_pointtype(int value)
{
    if (changed(Fslx_pointtype, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawaxises(bool value)
{
    if (changed(Fslx_drawaxises, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawnumbers(bool value)
{
    if (changed(Fslx_drawnumbers, value))
        emit settingsChanged();
}

void TSurflix::set_slx_axisesoverdraw(bool value)
{
    if (changed(Fslx_axisesoverdraw, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_linedraw(bool value)
{
    if (changed(Fslx_fun_linedraw, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_transparentgraph(bool value)
{
    if (changed(Fslx_fun_transparentgraph, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_drawhorizlines(bool value)
{
    if (changed(Fslx_fun_drawhorizlines, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_drawvertlines(bool value)
{
    if (changed(Fslx_fun_drawvertlines, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_xlinestep(double value)
{
    if (changed(Fslx_fun_xlinestep, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_zlinestep(double value)
{
    if (changed(Fslx_fun_zlinestep, value))
        emit settingsChanged();
}

void TSurflix::set_slx_fun_step(double value)
{
    if (changed(Fslx_fun_step, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawxmin(double value)
{
    if (changed(Fslx_drawxmin, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawxmax(double value)
{
    if (changed(Fslx_drawxmax, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawymin(double value)
{
    if (changed(Fslx_drawymin, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawymax(double value)
{
    if (changed(Fslx_drawymax, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawzmin(double value)
{
    if (changed(Fslx_drawzmin, value))
        emit settingsChanged();
}

void TSurflix::set_slx_drawzmax(double value)
{
    if (changed(Fslx_drawzmax, value))
        emit settingsChanged();
}

void TSurflix::set_slx_realxmin(double value)
{
    if (changed(Fslx_realxmin, value))
        emit settingsChanged();
}

void TSurflix::set_slx_realxmax(double value)
{
    if (changed(Fslx_realxmax, value))
        emit settingsChanged();
}

void TSurflix::set_slx_azimuth(double value)
{
    if (changed(Fslx_azimuth, value))
        emit settingsChanged();
}

void TSurflix::set_slx_tilt(double value)
{
    if (changed(Fslx_tilt, value))
        emit settingsChanged();
}
