#pragma once
// What a formula plot shows and where: the eight ranges and the three steps of the
// control, and how the wheel and a drag change them. Both keep the oblique view and
// the plot area's shape: a zoom scales the world about the ground point under a pixel
// together with the plot-plane window about that pixel, so the mesh keeps its place,
// its density and its cost; a pan moves both by the ground-plane distance of a drag.
#include <QPointF>

class TSurflix;

struct ViewSettings {
    float drawxmin, drawxmax, drawymin, drawymax, drawzmin, drawzmax, realxmin, realxmax;
    float xlinestep, zlinestep, step;
    bool operator==(const ViewSettings&) const = default;
};

ViewSettings ViewOf(const TSurflix& surflix);
void ApplyView(TSurflix& surflix, const ViewSettings& view);

// Positions are pixels of the control's picture, as the pointer gives them. A change
// that an empty plot area or range makes meaningless, that would leave a value beyond
// the float range, or steps that a formula plot refuses (too small to move through their
// ranges), is not made; the result says whether it was.

// Every length of the picture times 1 / factor, about the pixel: below 1 zooms in.
bool ZoomView(TSurflix& surflix, QPointF pixel, double factor);
// Moves the view so that the ground point under `from` comes under `to`.
bool PanView(TSurflix& surflix, QPointF from, QPointF to);
