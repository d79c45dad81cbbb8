#include "PlotMenu.h"

#include "Application.h"
#include "RedrawLast.h"
#include "RightClick.h"
#include "Surflix.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <vector>

namespace {
struct Toggle {
    const char* text;
    bool (*isOn)(const TSurflix&);
    void (*turn)(TSurflix&, bool on);
};

constexpr Toggle toggles[] = {
    {"Colour by &height", [](const TSurflix& s) { return s.slx_colorbyheight(); },
     [](TSurflix& s, bool on) { s.set_slx_colorbyheight(on); }},
    {"Colour &bar", [](const TSurflix& s) { return s.slx_colorbar() == ColorMaps::cbBeside; },
     [](TSurflix& s, bool on) { s.set_slx_colorbar(on ? ColorMaps::cbBeside : ColorMaps::cbHidden); }},
    {"&Ticks", [](const TSurflix& s) { return s.slx_ticks(); }, [](TSurflix& s, bool on) { s.set_slx_ticks(on); }},
    {"B&ox", [](const TSurflix& s) { return s.slx_axesstyle() == AxesStyles::asBox; },
     [](TSurflix& s, bool on) { s.set_slx_axesstyle(on ? AxesStyles::asBox : AxesStyles::asCross); }},
};

struct Style {
    const char* text;
    TSurfaceStyle style;
};

constexpr Style styles[] = {
    {"&Wire", SurfaceStyles::ssWire},
    {"&Filled", SurfaceStyles::ssFilled},
    {"Filled with &lines", SurfaceStyles::ssFilledWire},
};
} // namespace

PlotMenu::PlotMenu(TSurflix* surflix, std::function<void()> openDataFile)
    : QObject(surflix)
    , surflix_(surflix)
    , menu_(new QMenu(surflix))
{
    for (const Toggle& toggle : toggles) {
        QAction* action = menu_->addAction(tr(toggle.text));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, toggle](bool on) {
            toggle.turn(*surflix_, on);
            // With slx_autoredraw on, the change has asked the control to redraw by itself.
            if (!surflix_->slx_autoredraw())
                Application->CallHandler([this] { RedrawOrForget(*surflix_); });
        });
    }
    menu_->addSeparator();
    auto* styleGroup = new QActionGroup(menu_);
    std::vector<QAction*> styleActions;
    for (const Style& style : styles) {
        QAction* action = menu_->addAction(tr(style.text));
        action->setCheckable(true);
        styleGroup->addAction(action);
        styleActions.push_back(action);
        connect(action, &QAction::triggered, this, [this, style] {
            surflix_->set_slx_surfacestyle(style.style);
            if (!surflix_->slx_autoredraw())
                Application->CallHandler([this] { RedrawOrForget(*surflix_); });
        });
    }
    menu_->addSeparator();
    connect(menu_->addAction(tr("Open data file…")), &QAction::triggered, this,
            [openDataFile = std::move(openDataFile)] { Application->CallHandler(openDataFile); });
    connect(menu_, &QMenu::aboutToShow, this, [this, styleActions] {
        const QList<QAction*> actions = menu_->actions();
        for (std::size_t i = 0; i < std::size(toggles); ++i) {
            const QSignalBlocker quiet(actions[i]);
            actions[i]->setChecked(toggles[i].isOn(*surflix_));
        }
        for (std::size_t i = 0; i < std::size(styles); ++i) {
            const QSignalBlocker quiet(styleActions[i]);
            styleActions[i]->setChecked(surflix_->slx_surfacestyle() == styles[i].style);
        }
    });
    surflix_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(surflix_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(surflix_->mapToGlobal(at)); });
    surflix_->installEventFilter(this);
}

// X11 asks for the context menu as the right button goes down, and the menu would then take the
// drag that turns the plot. The pointer's request waits instead for a right click to end; the
// keyboard's goes through at once.
bool PlotMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != surflix_)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu:
        return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        if (press->button() == Qt::RightButton)
            rightPress_ = press->position();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<const QMouseEvent*>(event);
        if (release->button() != Qt::RightButton || !rightPress_)
            break;
        if (WithinClick(*rightPress_, release->position()))
            emit surflix_->customContextMenuRequested(release->position().toPoint());
        rightPress_.reset();
        break;
    }
    default:
        break;
    }
    return false;
}

QMenu* PlotMenu::Menu()
{
    return menu_;
}
