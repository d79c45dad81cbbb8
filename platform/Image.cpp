#include "Image.h"

#include "Application.h"
#include "CanvasReplay.h"
#include "Component.h"

#include <QPainter>

#include <cmath>

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    AdoptDesignMode(this);
    picture_.OnChange = [this] { AttachBitmap(); };
}

TImage::~TImage() = default;

TPicture* TImage::Picture() { return &picture_; }

const TPicture* TImage::Picture() const { return &picture_; }

TCanvas* TImage::Canvas()
{
    if (picture_.Empty())
        picture_.SetBitmap(std::make_unique<TBitmap>(Width(), Height()));
    return picture_.Bitmap()->Canvas();
}

void TImage::paintEvent(QPaintEvent*)
{
    repaintPending_ = false;
    TBitmap* bitmap = picture_.Bitmap();
    if (!bitmap) {
        if (IsDesigning(this)) {
            QPainter painter(this);
            PaintDesignOutline(painter);
        }
        return;
    }
    TCanvas& canvas = *bitmap->Canvas();
    if (FollowDevicePixelRatio(canvas)) // the ratio has changed since the bitmap was drawn
        // Queued, outside any command handler: an error that ends the redraw is shown like one
        // of a command's, never left to cross Qt's event loop.
        QMetaObject::invokeMethod(
            this, [this] { Application->CallHandler([this] { RedrawAtDeviceResolution(); }); },
            Qt::QueuedConnection);
    QPainter painter(this);
    DrawPicture(*bitmap, painter);
}

void TImage::PaintDesignOutline(QPainter& painter) const
{
    painter.setPen(QPen(designOutlineColor, 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QString name = objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
    constexpr int padding = 3;
    painter.drawText(rect().adjusted(padding, padding, -padding, -padding), Qt::AlignLeft | Qt::AlignTop, name);
}

void TImage::AttachBitmap()
{
    if (TBitmap* bitmap = picture_.Bitmap()) {
        bitmap->Canvas()->OnChange = [this] { ScheduleRepaint(); };
        FollowDevicePixelRatio(*bitmap->Canvas());
    }
    ScheduleRepaint();
}

bool TImage::FollowDevicePixelRatio(TCanvas& canvas)
{
    const bool wanted = devicePixelRatioF() > 1;
    if (wanted == (canvas.Record() != nullptr))
        return false;
    if (!wanted) {
        canvas.StopRecording();
        return false;
    }
    canvas.StartRecording(static_cast<int>(std::ceil(devicePixelRatioF())));
    return true;
}

void TImage::ScheduleRepaint()
{
    // A plot draws thousands of segments; one update() request until the next paint is enough.
    if (repaintPending_)
        return;
    repaintPending_ = true;
    update();
}
