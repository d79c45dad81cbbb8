#pragma once
// Exploring a plot with the mouse and the keyboard, attached in one line:
//
//   new SurfaceExplorer(plot);
//
// The values under the pointer show in a tooltip; for a formula plot, the wheel zooms about
// the pointer, a drag with the left button pans, a drag with the right button turns the view
// (sideways the azimuth, up and down the tilt), and a double-click or Escape (anywhere in the
// plot's window) goes back to the values the control had when the explorer was attached. With
// the plot focused the arrow keys turn it in steps and + and - zoom about its centre. A right
// click opens the plot's menu: colour by height, the colour bar, the ticks, the surface's style,
// and "Open data file…", which plots a chosen data file in its own units (slx_drawfromdatafile
// with its defaults); a file that cannot be plotted shows its message in an error box.
//
// The view changes through the control's setters, so settingsChanged reports each change.
// However fast the events come, the plot is drawn again at most once a frame; with
// slx_autoredraw on, a change the control has drawn by itself is not drawn again. A view that
// the formula cannot be drawn in (a plot error, thrown or, with slx_nothrow on, signalled) is
// taken back without a message: zoom and pan stop at the last view drawn. The tooltip goes
// with the view it read.
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QMenu;
class QTimer;
class TSurflix;

class SurfaceExplorer : public QObject {
    Q_OBJECT

public:
    // Keeps the control's present ranges, steps and turn as the ones to go back to. A point plot
    // keeps the ranges its file gave it. The explorer belongs to the control.
    explicit SurfaceExplorer(TSurflix* surflix);
    ~SurfaceExplorer() override;

    // Positions are pixels of the control's picture. Each asks for a redraw.
    void Zoom(QPointF at, double notches);
    void Pan(QPointF from, QPointF to);
    // Degrees added to the azimuth and to the tilt.
    void Turn(double azimuthBy, double tiltBy);
    void Restore();

    // Draws the last plot again with the present values. RedrawTimer calls it.
    void Redraw();
    // Draws the last plot again as it stands. A plot that ends with an error is forgotten before
    // the error goes on, as a first plot that fails is: later redraws show only the background,
    // so redraws asked for while its message is shown add no more messages.
    void RedrawOrForget();

    // The plot's context menu, its entries checked as the control's settings stand when it opens.
    QMenu* Menu() const;

    // Runs once a frame at most while changes wait to be drawn.
    QTimer* RedrawTimer;

    // The dialog of "Open data file…", and how it is shown: modally, giving the chosen file or
    // nothing when cancelled. A hosting window or a test may show it its own way.
    QFileDialog* DataFileDialog;
    std::function<std::optional<QString>(QFileDialog& dialog)> ExecuteDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class State;
    std::unique_ptr<State> state_;
};
