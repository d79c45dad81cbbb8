// Redrawing by itself: a debounced redraw after resizes, a prompt one after setting changes.
#include "AutoRedraw.h"

#include <QResizeEvent>

TAutoRedrawImage::TAutoRedrawImage(QWidget* parent)
    : TImage(parent)
{
    redrawTimer_.setSingleShot(true);
    connect(&redrawTimer_, &QTimer::timeout, this, [this] {
        if (Fslx_autoredraw)
            RedrawByItself();
    });
    connect(this, &TAutoRedrawImage::settingsChanged, this, &TAutoRedrawImage::RedrawSoon);
}

void TAutoRedrawImage::set_slx_autoredraw(bool on)
{
    if (Fslx_autoredraw == on)
        return;
    Fslx_autoredraw = on;
    emit settingsChanged();
}

void TAutoRedrawImage::resizeEvent(QResizeEvent* event)
{
    TImage::resizeEvent(event);
    // Each resize restarts the wait, so a drag redraws once, after it has ended.
    if (Fslx_autoredraw)
        redrawTimer_.start(resizeDelay);
}

// Settings set one after another in the same turn of the event loop redraw once. A pending
// resize redraw is not hurried.
void TAutoRedrawImage::RedrawSoon()
{
    if (Fslx_autoredraw && !redrawTimer_.isActive())
        redrawTimer_.start(0);
}
