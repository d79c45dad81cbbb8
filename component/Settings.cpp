// The published settings' setters: they store what setProperty stores and notify a change.
#include "Surflix.h"

#include <cstring>
#include <type_traits>

namespace {
// Stores `value` in `field` as its type holds it; true when that changed the field. Numbers
// compare bit for bit: a double that rounds to the float already held is no change, and a
// zero that changes its sign is one.
template <class Field, class Value>
bool changed(Field& field, const Value& value)
{
    const Field stored = static_cast<Field>(value);
    if constexpr (std::is_trivially_copyable_v<Field>) {
        if (std::memcmp(&stored, &field, sizeof stored) == 0)
            return false;
    } else if (stored == field) {
        return false;
    }
    field = stored;
    return true;
}
} // namespace

template <class Field, class Value>
void TSurflix::store(Field& field, const Value& value)
{
    if (changed(field, value))
        emit settingsChanged();
}

void TSurflix::set_slx_cl_topcolor(TColor value) { store(Fslx_cl_topcolor, value); }
void TSurflix::set_slx_cl_bottomcolor(TColor value) { store(Fslx_cl_bottomcolor, value); }
void TSurflix::set_slx_cl_axisescolor(TColor value) { store(Fslx_cl_axisescolor, value); }
void TSurflix::set_slx_cl_grtextcolor(TColor value) { store(Fslx_cl_grtextcolor, value); }
void TSurflix::set_slx_cl_canvascolor(TColor value) { store(Fslx_cl_canvascolor, value); }
void TSurflix::set_slx_graphmargin(int value) { store(Fslx_graphmargin, value); }
void TSurflix::set_slx_pointfun_autosize(bool value) { store(Fslx_pointfun_autosize, value); }
void TSurflix::set_slx_pointtype(int value) { store(Fslx_pointtype, value); }
void TSurflix::set_slx_drawaxises(bool value) { store(Fslx_drawaxises, value); }
void TSurflix::set_slx_drawnumbers(bool value) { store(Fslx_drawnumbers, value); }
void TSurflix::set_slx_axisesoverdraw(bool value) { store(Fslx_axisesoverdraw, value); }
void TSurflix::set_slx_fun_linedraw(bool value) { store(Fslx_fun_linedraw, value); }
void TSurflix::set_slx_fun_transparentgraph(bool value) { store(Fslx_fun_transparentgraph, value); }
void TSurflix::set_slx_fun_drawhorizlines(bool value) { store(Fslx_fun_drawhorizlines, value); }
void TSurflix::set_slx_fun_drawvertlines(bool value) { store(Fslx_fun_drawvertlines, value); }
void TSurflix::set_slx_fun_xlinestep(double value) { store(Fslx_fun_xlinestep, value); }
void TSurflix::set_slx_fun_zlinestep(double value) { store(Fslx_fun_zlinestep, value); }
void TSurflix::set_slx_fun_step(double value) { store(Fslx_fun_step, value); }
void TSurflix::set_slx_drawxmin(double value) { store(Fslx_drawxmin, value); }
void TSurflix::set_slx_drawxmax(double value) { store(Fslx_drawxmax, value); }
void TSurflix::set_slx_drawymin(double value) { store(Fslx_drawymin, value); }
void TSurflix::set_slx_drawymax(double value) { store(Fslx_drawymax, value); }
void TSurflix::set_slx_drawzmin(double value) { store(Fslx_drawzmin, value); }
void TSurflix::set_slx_drawzmax(double value) { store(Fslx_drawzmax, value); }
void TSurflix::set_slx_realxmin(double value) { store(Fslx_realxmin, value); }
void TSurflix::set_slx_realxmax(double value) { store(Fslx_realxmax, value); }
void TSurflix::set_slx_colorbyheight(bool value) { store(Fslx_colorbyheight, value); }
void TSurflix::set_slx_colormap(TColorMap value) { store(Fslx_colormap, value); }
void TSurflix::set_slx_colorbar(TColorBar value) { store(Fslx_colorbar, value); }
void TSurflix::set_slx_surfacestyle(TSurfaceStyle value) { store(Fslx_surfacestyle, value); }
void TSurflix::set_slx_gridfun_autosize(bool value) { store(Fslx_gridfun_autosize, value); }
void TSurflix::set_slx_axesstyle(TAxesStyle value) { store(Fslx_axesstyle, value); }
void TSurflix::set_slx_cl_panecolor(TColor value) { store(Fslx_cl_panecolor, value); }
void TSurflix::set_slx_cl_gridcolor(TColor value) { store(Fslx_cl_gridcolor, value); }
void TSurflix::set_slx_lighting(TLighting value) { store(Fslx_lighting, value); }
void TSurflix::set_slx_ticks(bool value) { store(Fslx_ticks, value); }
void TSurflix::set_slx_xtitle(const QString& value) { store(Fslx_xtitle, value); }
void TSurflix::set_slx_ytitle(const QString& value) { store(Fslx_ytitle, value); }
void TSurflix::set_slx_ztitle(const QString& value) { store(Fslx_ztitle, value); }
void TSurflix::set_slx_azimuth(double value) { store(Fslx_azimuth, value); }
void TSurflix::set_slx_tilt(double value) { store(Fslx_tilt, value); }
void TSurflix::set_slx_nothrow(bool value) { store(Fslx_nothrow, value); }
