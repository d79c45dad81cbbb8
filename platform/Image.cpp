#include "Image.h"

#include "Component.h"

#include <QPainter>

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    AdoptDesignMode(this);
    picture_.OnChange = [this] { AttachBitmap(); };
}

TImage::~TImage() = default;

TPicture* TImage::Picture() { return &picture_; }

TCanvas* TImage::Canvas()
{
    if (picture_.Empty())
        picture_.SetBitmap(std::make_unique<TBitmap>(width(), height()));
    return picture_.Bitmap()->Canvas();
}

void TImage::paintEvent(QPaintEvent*)
{
    repaintPending_ = false;
    if (const TBitmap* bitmap = picture_.Bitmap()) {
        QPainter painter(this);
        painter.drawImage(0, 0, bitmap->Image());
    }
}

void TImage::AttachBitmap()
{
    if (TBitmap* bitmap = picture_.Bitmap())
        bitmap->Canvas()->OnChange = [this] { ScheduleRepaint(); };
    ScheduleRepaint();
}

void TImage::ScheduleRepaint()
{
    // A plot draws thousands of segments; one update() request until the next paint is enough.
    if (repaintPending_)
        return;
    repaintPending_ = true;
    update();
}
