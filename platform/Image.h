#pragma once
// The picture control: shows its picture's bitmap unscaled at the top-left corner. On a
// screen of more than one device pixel per pixel it shows the canvas's record instead,
// drawn at device resolution, and falls back to the bitmap when there is no complete record.

#include "Canvas.h"
#include "Picture.h"

#include <QColor>
#include <QWidget>

#include <algorithm>

class QPainter;

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TPicture* Picture();
    const TPicture* Picture() const;
    // Creates a bitmap of the control's current size when the picture holds none;
    // an existing bitmap keeps its size.
    TCanvas* Canvas();

    // The picture's size: a host's layout may squeeze the widget below nothing, which draws
    // nothing, as an empty picture does.
    int Width() const { return std::max(0, width()); }
    int Height() const { return std::max(0, height()); }

    // While designed without a picture, the control draws a dashed outline of its bounds
    // and its name in this colour, so that it can be seen and placed on the form.
    static constexpr QColor designOutlineColor{0, 0, 255};

protected:
    void paintEvent(QPaintEvent* event) override;
    // Called after the device pixel ratio has risen above 1 over a bitmap drawn without a
    // record; a control that can repeat its drawing does so here.
    virtual void RedrawAtDeviceResolution() {}

private:
    void PaintDesignOutline(QPainter& painter) const;
    void AttachBitmap();
    void ScheduleRepaint();
    // Starts or drops the canvas's record to suit the current device pixel ratio; true
    // when a record has just been started.
    bool FollowDevicePixelRatio(TCanvas& canvas);

    TPicture picture_;
    bool repaintPending_ = false;
};
