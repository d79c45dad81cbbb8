#include "SurfaceExplorer.h"

#include "Application.h"
#include "LabelText.h"
#include "RedrawLast.h"
#include "RightClick.h"
#include "Surflix.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <utility>

namespace {
// One notch of the wheel shows this much less of the world (or more, turned back).
constexpr double zoomPerNotch = 0.8;
// A wheel notch as Qt counts it, in eighths of a degree.
constexpr double notchDelta = 120;
// About one frame of a 60 Hz screen.
constexpr int frameMs = 16;
// A right-button drag across the plot turns it by a little more than half a turn; an arrow
// key turns it by a step.
constexpr double degreesPerPixel = 0.5;
constexpr double azimuthStep = 15, tiltStep = 5;

QString formulaText(const TPick& pick)
{
    return QStringLiteral("x = %1  y = %2  f = %3")
        .arg(QString::number(pick.Values[0], 'f', 2), QString::number(pick.Values[1], 'f', 2),
             QString::number(pick.Values[2], 'f', 4));
}

QString pointText(const TPick& pick)
{
    QStringList numbers;
    for (float value : pick.Values)
        numbers << QString::fromLatin1(FormatLabel(value).data());
    return numbers.join(QStringLiteral("  "));
}
} // namespace

SurfaceExplorer::SurfaceExplorer(TSurflix* surflix, QWidget* window)
    : QObject(window)
    , RedrawTimer(new QTimer(this))
    , surflix_(surflix)
    , loaded_(ViewOf(*surflix))
{
    RedrawTimer->setSingleShot(true);
    RedrawTimer->setInterval(frameMs);
    connect(RedrawTimer, &QTimer::timeout, this, &SurfaceExplorer::Redraw);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, &SurfaceExplorer::Restore);
    surflix_->setMouseTracking(true);
    // Once clicked, the plot takes the keys that turn and zoom it; the Tab order stays the form's.
    surflix_->setFocusPolicy(Qt::ClickFocus);
    surflix_->installEventFilter(this);
}

void SurfaceExplorer::Zoom(QPointF at, double notches)
{
    const ViewSettings before = ViewOf(*surflix_);
    if (showsFormula() && ZoomView(*surflix_, at, std::pow(zoomPerNotch, notches)))
        viewChanged(before);
}

void SurfaceExplorer::Pan(QPointF from, QPointF to)
{
    const ViewSettings before = ViewOf(*surflix_);
    if (showsFormula() && PanView(*surflix_, from, to))
        viewChanged(before);
}

void SurfaceExplorer::Turn(double azimuthBy, double tiltBy)
{
    const ViewSettings before = ViewOf(*surflix_);
    if (showsFormula() && TurnView(*surflix_, azimuthBy, tiltBy))
        viewChanged(before);
}

void SurfaceExplorer::Restore()
{
    if (surflix_->Flastdrawn == TSurflix::drawnPointFile)
        return;
    // Also with nothing drawn, as after an error: the next plot starts from the loaded view.
    ApplyView(*surflix_, loaded_);
    shown_.reset();
    QToolTip::hideText();
    if (showsFormula())
        scheduleRedraw();
}

void SurfaceExplorer::Redraw()
{
    RedrawTimer->stop();
    QToolTip::hideText();
    if (const std::optional<ViewSettings> shown = std::exchange(shown_, std::nullopt)) {
        try {
            surflix_->slx_redrawlast();
            return;
        } catch (const std::exception&) {
            ApplyView(*surflix_, *shown);
        }
    }
    Vcl::Application->CallHandler([this] { RedrawOrForget(*surflix_); });
}

void SurfaceExplorer::viewChanged(const ViewSettings& before)
{
    if (!RedrawTimer->isActive())
        shown_ = before;
    QToolTip::hideText();
    scheduleRedraw();
}

bool SurfaceExplorer::showsFormula() const
{
    return surflix_->Flastdrawn == TSurflix::drawnFormula;
}

void SurfaceExplorer::scheduleRedraw()
{
    // Not restarted: a steady stream of events still gets a picture every frame.
    if (!RedrawTimer->isActive())
        RedrawTimer->start();
}

bool SurfaceExplorer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != surflix_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        mouseMoved(static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            dragFrom_ = press->position();
        if (press->button() == Qt::RightButton) {
            turnFrom_ = press->position();
            turning_ = false;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragFrom_.reset();
        turnFrom_.reset();
        break;
    case QEvent::KeyPress:
        return keyPressed(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonDblClick:
        Restore();
        break;
    case QEvent::Wheel:
        wheelTurned(static_cast<const QWheelEvent&>(*event));
        return true;
    default:
        break;
    }
    return false;
}

void SurfaceExplorer::mouseMoved(const QMouseEvent& event)
{
    if (dragFrom_ && (event.buttons() & Qt::LeftButton)) {
        QToolTip::hideText();
        Pan(*dragFrom_, event.position());
        dragFrom_ = event.position();
        return;
    }
    if (turnFrom_ && (event.buttons() & Qt::RightButton)) {
        QToolTip::hideText();
        const QPointF moved = event.position() - *turnFrom_;
        if (!turning_ && WithinClick(*turnFrom_, event.position()))
            return;
        turning_ = true;
        // Upwards raises the eye: the ground is seen more steeply.
        Turn(moved.x() * degreesPerPixel, -moved.y() * degreesPerPixel);
        turnFrom_ = event.position();
        return;
    }
    // Until the changed view is drawn, the picture's values belong to the view that is gone.
    if (RedrawTimer->isActive()) {
        QToolTip::hideText();
        return;
    }
    const int column = static_cast<int>(std::floor(event.position().x()));
    const int row = static_cast<int>(std::floor(event.position().y()));
    const std::optional<TPick> pick = surflix_->slx_pick(column, row);
    if (!pick) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPosition().toPoint(), pick->Kind == pkSample ? formulaText(*pick) : pointText(*pick),
                       surflix_);
}

void SurfaceExplorer::wheelTurned(const QWheelEvent& event)
{
    QToolTip::hideText();
    Zoom(event.position(), event.angleDelta().y() / notchDelta);
}

bool SurfaceExplorer::keyPressed(const QKeyEvent& event)
{
    const QPointF centre((surflix_->Fleft + surflix_->Fright) / 2.0, (surflix_->Ftop + surflix_->Fbottom) / 2.0);
    switch (event.key()) {
    case Qt::Key_Left:
        Turn(-azimuthStep, 0);
        return true;
    case Qt::Key_Right:
        Turn(azimuthStep, 0);
        return true;
    case Qt::Key_Up:
        Turn(0, tiltStep);
        return true;
    case Qt::Key_Down:
        Turn(0, -tiltStep);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift
        Zoom(centre, 1);
        return true;
    case Qt::Key_Minus:
        Zoom(centre, -1);
        return true;
    default:
        return false;
    }
}
