#pragma once
// The plot's context menu (a right click): turns colour by height and the ticks on and off,
// and draws the last plot again with the new setting.
#include <QObject>

class QMenu;
class TSurflix;

class PlotMenu : public QObject {
    Q_OBJECT

public:
    explicit PlotMenu(TSurflix* surflix);

    // The menu with its entries checked as the control's settings stand.
    QMenu* Menu();

private:
    TSurflix* surflix_;
    QMenu* menu_;
};
