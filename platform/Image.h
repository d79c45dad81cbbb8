#pragma once
// The picture control: shows its picture's bitmap unscaled at the top-left corner.

#include "Canvas.h"
#include "Picture.h"

#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TPicture* Picture();
    // Creates a bitmap of the control's current size when the picture holds none;
    // an existing bitmap keeps its size.
    TCanvas* Canvas();

    int Width() const { return width(); }
    int Height() const { return height(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AttachBitmap();
    void ScheduleRepaint();

    TPicture picture_;
    bool repaintPending_ = false;
};
