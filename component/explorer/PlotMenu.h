#pragma once
// The plot's context menu (a right click, or the menu key): turns colour by height, the colour
// bar and the ticks on and off, chooses the surface's style (wire, filled, filled with its mesh
// lines), and draws the last plot again with the new setting; "Open data file…" plots a file.
// Part of the explorer (SurfaceExplorer.h).
#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class QMenu;
class TSurflix;

class PlotMenu : public QObject {
    Q_OBJECT

public:
    // `openDataFile` runs when "Open data file…" is taken.
    PlotMenu(TSurflix* surflix, std::function<void()> openDataFile);

    // The menu with its entries checked as the control's settings stand.
    QMenu* Menu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSurflix* surflix_;
    QMenu* menu_;
    std::optional<QPointF> rightPress_; // where the right button went down on the plot
};
