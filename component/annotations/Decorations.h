#pragma once
// The ticks, the axis titles and the colour bar drawn over a finished plot, from what the
// control hands them once per drawing rather than from its fields.
#include "Canvas.h"
#include "ColorBar.h"
#include "ColorMaps.h"
#include "Colors.h"
#include "PlaneProjection.h"
#include "ScreenMapping.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// In a namespace for the reason ColorBarLayout is.
namespace surflix::annotations {
struct DecorationContext {
    TCanvas* canvas;     // measures the labels
    QSize picture;
    int plotRight; // the plot area's right edge, where the colour bar's band starts
    PlaneProjection plane;
    ScreenMapping mapping;
    std::array<float, 3> origin; // where the axes meet
    // The drawn ranges, and the right end of the flat axis (the x title's place).
    float xmin, xmax, ymin, ymax, zmin, zmax;
    float realxmax;
    TColor axesColor, textColor;
    QString xtitle, ytitle, ztitle;
    // The colour bar that the plot area left room for, and the colours it shows.
    std::optional<ColorBarLayout> bar;
    std::optional<ColorMaps::HeightColors> colors;
    // The control's primitives at pixels already mapped.
    std::function<void(const ScreenPoint& from, const ScreenPoint& to, TColor color)> segment;
    std::function<void(QPoint topLeft, const char* text, TColor color)> text;
};
} // namespace surflix::annotations
using surflix::annotations::DecorationContext;

void DrawTicks(const DecorationContext& context);
void DrawTitles(const DecorationContext& context);
void DrawColorBar(const DecorationContext& context);
