#pragma once
// Exploring the plot with the mouse: the values under the pointer in a tooltip; for a
// formula plot, the wheel zooms about the pointer, a drag with the left button pans, a drag
// with the right button turns the view (sideways the azimuth, up and down the tilt), and a
// double-click or Escape goes back to the values the form loaded. With the plot focused the
// arrow keys turn it in steps and + and - zoom about its centre. However fast
// the events come, the plot is drawn again at most once a frame. A change of the view
// that the formula cannot be drawn in (a plot error) is taken back without a message:
// zoom and pan stop at the last view drawn. The tooltip goes with the view it read.
#include "ViewChange.h"

#include <QObject>
#include <QPointF>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class QWidget;
class TSurflix;

class SurfaceExplorer : public QObject {
    Q_OBJECT

public:
    // Keeps the control's present ranges and steps as the ones to go back to; Escape
    // works anywhere in `window`, also after a plot error. A point plot keeps the ranges
    // its file gave it.
    SurfaceExplorer(TSurflix* surflix, QWidget* window);

    // Positions are pixels of the control's picture. Each asks for a redraw.
    void Zoom(QPointF at, double notches);
    void Pan(QPointF from, QPointF to);
    // Degrees added to the azimuth and to the tilt.
    void Turn(double azimuthBy, double tiltBy);
    void Restore();

    // Draws the last plot again with the present values. RedrawTimer calls it.
    void Redraw();

    // Runs once a frame at most while changes wait to be drawn.
    QTimer* RedrawTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showsFormula() const;
    // After the view has changed from `before`, the view shown.
    void viewChanged(const ViewSettings& before);
    void scheduleRedraw();
    void mouseMoved(const QMouseEvent& event);
    void wheelTurned(const QWheelEvent& event);
    bool keyPressed(const QKeyEvent& event);

    TSurflix* surflix_;
    ViewSettings loaded_;
    // The view shown while changes wait to be drawn, to go back to if they cannot be;
    // nothing after Restore, whose view is kept whatever the plot does.
    std::optional<ViewSettings> shown_;
    std::optional<QPointF> dragFrom_;
    std::optional<QPointF> turnFrom_;
    bool turning_ = false; // the right button has gone a drag's distance since it went down
};
