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
    } else if (IsDesigning(this)) {
        QPainter painter(this);
        PaintDesignOutline(painter);
    }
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
