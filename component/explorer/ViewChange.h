#pragma once
// What a formula plot shows and where: the eight ranges, the three steps and the turn of
// the control, and how the wheel and a drag change them. Both keep the view's angles and
// the plot area's shape: a zoom scales the world about the ground point under a pixel
// together with the plot-plane window about that pixel, so the mesh keeps its place,
// its density and its cost; a pan moves both by the ground-plane distance of a drag. In a
// turned view the ground turns about the centre of its ranges, which both move: the window
// then follows, so that the ground point under the pointer stays under it.
#include <QPointF>

class TSurflix;

struct ViewSettings {
    float drawxmin, drawxmax, drawymin, drawymax, drawzmin, drawzmax, realxmin, realxmax;
    float xlinestep, zlinestep, step;
    float azimuth, tilt;
    bool operator==(const ViewSettings&) const = default;
};

ViewSettings ViewOf(const TSurflix& surflix);
// Through the control's setters: each value that changes notifies settingsChanged.
void ApplyView(TSurflix& surflix, const ViewSettings& view);

// Positions are pixels of the control's picture, as the pointer gives them. A change
// that an empty plot area or range makes meaningless, that would leave a value beyond
// the float range, or steps that a formula plot refuses (too small to move through their
// ranges), is not made; the result says whether it was.

// Every length of the picture times 1 / factor, about the pixel: below 1 zooms in.
bool ZoomView(TSurflix& surflix, QPointF pixel, double factor);
// Moves the view so that the ground point under `from` comes under `to`.
bool PanView(TSurflix& surflix, QPointF from, QPointF to);
// Turns the view by the given degrees: the azimuth kept within a turn, the tilt held
// between the ground seen edge-on and seen from straight above.
bool TurnView(TSurflix& surflix, double azimuthBy, double tiltBy);
