#pragma once
// The control's private state as tests inspect and set it: SurflixAccess(plot).Fslx_drawxmin = 2.
// A field written here changes without settingsChanged, as when a test sets up a state; a test
// of the notifications goes through the setters.
#include "Surflix.h"

// Every private field that tests reach, by its name in the control.
#define SURFLIX_ACCESS_FIELDS(FIELD)                                                                      \
    FIELD(Fexpr) FIELD(Fpi) FIELD(Fvarcount) FIELD(Fvarvalues) FIELD(Fvarnames) FIELD(Flastsource)        \
    FIELD(Fpicks) FIELD(Fslx_graphmargin) FIELD(Fslx_fun_transparentgraph) FIELD(Fslx_fun_drawhorizlines) \
    FIELD(Fslx_fun_drawvertlines) FIELD(Fslx_fun_linedraw) FIELD(Fslx_fun_xlinestep)                      \
    FIELD(Fslx_fun_zlinestep) FIELD(Fslx_fun_step) FIELD(Fslx_pointtype) FIELD(Fslx_pointfun_autosize)    \
    FIELD(Fslx_drawaxises) FIELD(Fslx_drawnumbers) FIELD(Fslx_axisesoverdraw) FIELD(Fslx_drawxmin)        \
    FIELD(Fslx_drawxmax) FIELD(Fslx_drawymin) FIELD(Fslx_drawymax) FIELD(Fslx_drawzmin)                   \
    FIELD(Fslx_drawzmax) FIELD(Fslx_realxmin) FIELD(Fslx_realxmax) FIELD(Fslx_azimuth) FIELD(Fslx_tilt)   \
    FIELD(Fslx_cl_topcolor) FIELD(Fslx_cl_bottomcolor) FIELD(Fslx_cl_axisescolor)                         \
    FIELD(Fslx_cl_grtextcolor) FIELD(Fslx_cl_canvascolor) FIELD(Fslx_colorbyheight) FIELD(Fslx_colormap)  \
    FIELD(Fslx_colorbar) FIELD(Fslx_ticks) FIELD(Fslx_xtitle) FIELD(Fslx_ytitle) FIELD(Fslx_ztitle)       \
    FIELD(Fslx_surfacestyle) FIELD(Fslx_lighting) FIELD(Fslx_gridfun_autosize) FIELD(Fslx_axesstyle)      \
    FIELD(Fslx_cl_panecolor) FIELD(Fslx_cl_gridcolor) FIELD(Fslx_nothrow)

struct SurflixAccess {
#define SURFLIX_ACCESS_BIND(name) , name(surflix.name)
    explicit SurflixAccess(TSurflix& surflix) : control(surflix) SURFLIX_ACCESS_FIELDS(SURFLIX_ACCESS_BIND) {}
#undef SURFLIX_ACCESS_BIND
    // A const control's fields, to read.
    explicit SurflixAccess(const TSurflix& surflix) : SurflixAccess(const_cast<TSurflix&>(surflix)) {}

    TSurflix& control;

#define SURFLIX_ACCESS_REFERENCE(name) decltype(TSurflix::name)& name;
    SURFLIX_ACCESS_FIELDS(SURFLIX_ACCESS_REFERENCE)
#undef SURFLIX_ACCESS_REFERENCE

    // The fields as pointers to members, for tables of cases: plot.*SurflixAccess::Member::Fslx_tilt.
    struct Member {
#define SURFLIX_ACCESS_MEMBER(name) static constexpr auto name = &TSurflix::name;
        SURFLIX_ACCESS_FIELDS(SURFLIX_ACCESS_MEMBER)
#undef SURFLIX_ACCESS_MEMBER
    };
};

#undef SURFLIX_ACCESS_FIELDS
