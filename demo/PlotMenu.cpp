#include "PlotMenu.h"

#include "Application.h"
#include "RedrawLast.h"
#include "Surflix.h"

#include <QMenu>

namespace {
struct Toggle {
    const char* text;
    bool TSurflix::* setting;
};

constexpr Toggle toggles[] = {
    {"Colour by &height", &TSurflix::Fslx_colorbyheight},
    {"&Ticks", &TSurflix::Fslx_ticks},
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
            surflix_->*toggle.setting = on;
            Application->CallHandler([this] { RedrawOrForget(*surflix_); });
        });
    }
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> actions = menu_->actions();
        for (std::size_t i = 0; i < std::size(toggles); ++i) {
            const QSignalBlocker quiet(actions[i]);
            actions[i]->setChecked(surflix_->*toggles[i].setting);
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
