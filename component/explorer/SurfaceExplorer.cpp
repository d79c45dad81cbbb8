#include "SurfaceExplorer.h"

#include "Application.h"
#include "DataFileCommand.h"
#include "LabelText.h"
#include "PlotMenu.h"
#include "RedrawLast.h"
#include "RightClick.h"
#include "Surflix.h"
#include "ViewChange.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <optional>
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

// What the explorer keeps between events.
class SurfaceExplorer::State {
public:
    State(SurfaceExplorer& explorer, TSurflix* surflix)
        : owner(explorer)
        , surflix(surflix)
        , loaded(ViewOf(*surflix))
    {
    }

    bool showsFormula() const { return surflix->Flastdrawn == TSurflix::drawnFormula; }
    // After the view has changed from `before`, the view shown.
    void viewChanged(const ViewSettings& before);
    void scheduleRedraw();
    // Draws the last plot again; false when an error ended it, thrown or signalled.
    bool redrawn();
    void mouseMoved(const QMouseEvent& event);
    void wheelTurned(const QWheelEvent& event);
    bool keyPressed(const QKeyEvent& event);

    // How the control's own redraw of the latest change went, with slx_autoredraw on.
    enum class Drawn { Waiting, Plotted, Failed };

    SurfaceExplorer& owner;
    TSurflix* surflix;
    PlotMenu* menu = nullptr;
    ViewSettings loaded;
    // The view shown while changes wait to be drawn, to go back to if they cannot be;
    // nothing after Restore, whose view is kept whatever the plot does.
    std::optional<ViewSettings> shown;
    Drawn sinceChange = Drawn::Waiting;
    bool failed = false; // plotFailed has come since redrawn() began
    std::optional<QPointF> dragFrom;
    std::optional<QPointF> turnFrom;
    bool turning = false; // the right button has gone a drag's distance since it went down
};

SurfaceExplorer::SurfaceExplorer(TSurflix* surflix)
    : QObject(surflix)
    , RedrawTimer(new QTimer(this))
    , DataFileDialog(CreateDataFileDialog(surflix))
    , ExecuteDialog(ExecuteDataFileDialog)
    , state_(std::make_unique<State>(*this, surflix))
{
    RedrawTimer->setSingleShot(true);
    RedrawTimer->setInterval(frameMs);
    connect(RedrawTimer, &QTimer::timeout, this, &SurfaceExplorer::Redraw);
    // Made on the plot, it works anywhere in the plot's window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), surflix);
    connect(escape, &QShortcut::activated, this, &SurfaceExplorer::Restore);
    connect(surflix, &TSurflix::plotted, this, [this] { state_->sinceChange = State::Drawn::Plotted; });
    connect(surflix, &TSurflix::plotFailed, this, [this] {
        state_->sinceChange = State::Drawn::Failed;
        state_->failed = true;
    });
    surflix->setMouseTracking(true);
    // Once clicked, the plot takes the keys that turn and zoom it; the Tab order stays the form's.
    surflix->setFocusPolicy(Qt::ClickFocus);
    surflix->installEventFilter(this);
    // After the explorer's filter, so that the menu's sees the plot's events first.
    state_->menu = new PlotMenu(surflix, [this] { OpenDataFile(*state_->surflix, *DataFileDialog, ExecuteDialog); });
}

SurfaceExplorer::~SurfaceExplorer() = default;

void SurfaceExplorer::Zoom(QPointF at, double notches)
{
    TSurflix& surflix = *state_->surflix;
    const ViewSettings before = ViewOf(surflix);
    if (state_->showsFormula() && ZoomView(surflix, at, std::pow(zoomPerNotch, notches)))
        state_->viewChanged(before);
}

void SurfaceExplorer::Pan(QPointF from, QPointF to)
{
    TSurflix& surflix = *state_->surflix;
    const ViewSettings before = ViewOf(surflix);
    if (state_->showsFormula() && PanView(surflix, from, to))
        state_->viewChanged(before);
}

void SurfaceExplorer::Turn(double azimuthBy, double tiltBy)
{
    TSurflix& surflix = *state_->surflix;
    const ViewSettings before = ViewOf(surflix);
    if (state_->showsFormula() && TurnView(surflix, azimuthBy, tiltBy))
        state_->viewChanged(before);
}

void SurfaceExplorer::Restore()
{
    State& state = *state_;
    if (state.surflix->Flastdrawn == TSurflix::drawnPointFile)
        return;
    // Also with nothing drawn, as after an error: the next plot starts from the loaded view.
    ApplyView(*state.surflix, state.loaded);
    state.shown.reset();
    QToolTip::hideText();
    if (state.showsFormula())
        state.scheduleRedraw();
}

void SurfaceExplorer::Redraw()
{
    State& state = *state_;
    RedrawTimer->stop();
    QToolTip::hideText();
    const std::optional<ViewSettings> shown = std::exchange(state.shown, std::nullopt);
    if (state.surflix->slx_autoredraw()) {
        // The control draws every change by itself; a view it could not draw is taken back,
        // and the control draws that by itself too.
        if (shown && state.sinceChange == State::Drawn::Waiting) {
            state.shown = shown; // its redraw has not come yet
            RedrawTimer->start();
        } else if (shown && state.sinceChange == State::Drawn::Failed) {
            ApplyView(*state.surflix, *shown);
        }
        return;
    }
    if (shown) {
        if (state.redrawn())
            return;
        ApplyView(*state.surflix, *shown);
    }
    Application->CallHandler([this] { RedrawOrForget(); });
}

void SurfaceExplorer::RedrawOrForget()
{
    ::RedrawOrForget(*state_->surflix);
}

QMenu* SurfaceExplorer::Menu() const
{
    return state_->menu->Menu();
}

bool SurfaceExplorer::State::redrawn()
{
    failed = false;
    try {
        surflix->slx_redrawlast();
    } catch (const std::exception&) {
        return false;
    }
    return !failed;
}

void SurfaceExplorer::State::viewChanged(const ViewSettings& before)
{
    if (!owner.RedrawTimer->isActive())
        shown = before;
    sinceChange = Drawn::Waiting;
    QToolTip::hideText();
    scheduleRedraw();
}

void SurfaceExplorer::State::scheduleRedraw()
{
    // Not restarted: a steady stream of events still gets a picture every frame.
    if (!owner.RedrawTimer->isActive())
        owner.RedrawTimer->start();
}

bool SurfaceExplorer::eventFilter(QObject* watched, QEvent* event)
{
    State& state = *state_;
    if (watched != state.surflix)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        state.mouseMoved(static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            state.dragFrom = press->position();
        if (press->button() == Qt::RightButton) {
            state.turnFrom = press->position();
            state.turning = false;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        state.dragFrom.reset();
        state.turnFrom.reset();
        break;
    case QEvent::KeyPress:
        return state.keyPressed(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonDblClick:
        Restore();
        break;
    case QEvent::Wheel:
        state.wheelTurned(static_cast<const QWheelEvent&>(*event));
        return true;
    default:
        break;
    }
    return false;
}

void SurfaceExplorer::State::mouseMoved(const QMouseEvent& event)
{
    if (dragFrom && (event.buttons() & Qt::LeftButton)) {
        QToolTip::hideText();
        owner.Pan(*dragFrom, event.position());
        dragFrom = event.position();
        return;
    }
    if (turnFrom && (event.buttons() & Qt::RightButton)) {
        QToolTip::hideText();
        const QPointF moved = event.position() - *turnFrom;
        if (!turning && WithinClick(*turnFrom, event.position()))
            return;
        turning = true;
        // Upwards raises the eye: the ground is seen more steeply.
        owner.Turn(moved.x() * degreesPerPixel, -moved.y() * degreesPerPixel);
        turnFrom = event.position();
        return;
    }
    // Until the changed view is drawn, the picture's values belong to the view that is gone.
    if (owner.RedrawTimer->isActive()) {
        QToolTip::hideText();
        return;
    }
    // The surface under the pointer where the picture has a depth buffer, else what was drawn nearby.
    std::optional<TPick> pick = surflix->slx_surfaceat(event.position().x(), event.position().y());
    if (!pick)
        pick = surflix->slx_pick(static_cast<int>(std::floor(event.position().x())),
                                 static_cast<int>(std::floor(event.position().y())));
    if (!pick) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPosition().toPoint(), pick->Kind == pkSample ? formulaText(*pick) : pointText(*pick),
                       surflix);
}

void SurfaceExplorer::State::wheelTurned(const QWheelEvent& event)
{
    QToolTip::hideText();
    owner.Zoom(event.position(), event.angleDelta().y() / notchDelta);
}

bool SurfaceExplorer::State::keyPressed(const QKeyEvent& event)
{
    const QPointF centre((surflix->Fleft + surflix->Fright) / 2.0, (surflix->Ftop + surflix->Fbottom) / 2.0);
    switch (event.key()) {
    case Qt::Key_Left:
        owner.Turn(-azimuthStep, 0);
        return true;
    case Qt::Key_Right:
        owner.Turn(azimuthStep, 0);
        return true;
    case Qt::Key_Up:
        owner.Turn(0, tiltStep);
        return true;
    case Qt::Key_Down:
        owner.Turn(0, -tiltStep);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift
        owner.Zoom(centre, 1);
        return true;
    case Qt::Key_Minus:
        owner.Zoom(centre, -1);
        return true;
    default:
        return false;
    }
}
