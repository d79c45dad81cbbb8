#pragma once
// TAutoRedrawImage: a picture control that can redraw its picture by itself, once the user has
// stopped resizing it and after a change of one of its published settings. It also carries
// the one signal that every published setting notifies its changes with.
#include "Image.h"

#include <QTimer>

class TAutoRedrawImage : public TImage {
    Q_OBJECT
    Q_PROPERTY(bool slx_autoredraw READ slx_autoredraw WRITE set_slx_autoredraw NOTIFY settingsChanged)

public:
    explicit TAutoRedrawImage(QWidget* parent = nullptr);

    // Off by default: the host redraws, as the demonstration window does with its own timer.
    bool slx_autoredraw() const { return Fslx_autoredraw; }
    void set_slx_autoredraw(bool on);

    // How long the control waits after the last resize before it redraws: the demonstration
    // window's delay.
    static constexpr int resizeDelay = 500; // milliseconds

    // Whether a redraw by itself is waiting for its turn: after the last resize or a change of
    // settings, until the control has drawn again.
    bool redrawPending() const { return redrawTimer_.isActive(); }

signals:
    // A published setting has changed its value through its setter or setProperty.
    void settingsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Draws the picture again at the control's current size.
    virtual void RedrawByItself() = 0;

private:
    void RedrawSoon();

    bool Fslx_autoredraw = false;

    QTimer redrawTimer_;
};
