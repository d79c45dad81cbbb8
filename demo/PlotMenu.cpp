#include "PlotMenu.h"

#include "Application.h"
#include "RedrawLast.h"
#include "Surflix.h"

#include <QMenu>

namespace {
struct Toggle {
    const char* text;
    bool (*isOn)(const TSurflix&);
    void (*turn)(TSurflix&, bool on);
};

constexpr Toggle toggles[] = {
    {"Colour by &height", [](const TSurflix& s) { return s.Fslx_colorbyheight; },
     [](TSurflix& s, bool on) { s.set_slx_colorbyheight(on); }},
    {"Colour &bar", [](const TSurflix& s) { return s.Fslx_colorbar == ColorMaps::cbBeside; },
     [](TSurflix& s, bool on) { s.set_slx_colorbar(on ? ColorMaps::cbBeside : ColorMaps::cbHidden); }},
    {"&Ticks", [](const TSurflix& s) { return s.Fslx_ticks; }, [](TSurflix& s, bool on) { s.set_slx_ticks(on); }},
};
} // namespace

PlotMenu::PlotMenu(TSurflix* surflix)
    : QObject(surflix)
    , surflix_(surflix)
    , menu_(new QMenu(surflix))
{
    for (const Toggle& toggle : toggles) {
        QAction* action = menu_->addAction(tr(toggle.text));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, toggle](bool on) {
            toggle.turn(*surflix_, on);
            Application->CallHandler([this] { RedrawOrForget(*surflix_); });
        });
    }
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> actions = menu_->actions();
        for (std::size_t i = 0; i < std::size(toggles); ++i) {
            const QSignalBlocker quiet(actions[i]);
            actions[i]->setChecked(toggles[i].isOn(*surflix_));
        }
    });
    surflix_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(surflix_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(surflix_->mapToGlobal(at)); });
}

QMenu* PlotMenu::Menu()
{
    return menu_;
}
