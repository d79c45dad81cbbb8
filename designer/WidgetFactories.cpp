/*
 * Maps a control's meta-object to a plain function that constructs it, matching by address, so a
 * class merely derived from a listed one gets nullptr.
 */
#include "WidgetFactories.h"

#include "Surflix.h"

#include <utility>

namespace {

template <class Control>
QWidget* Create(QWidget* parent)
{
    return new Control(parent);
}

constexpr std::pair<const QMetaObject*, WidgetFactory> factories[] = {
    {&TSurflix::staticMetaObject, &Create<TSurflix>},
};

} // namespace

WidgetFactory FactoryFor(const QMetaObject& meta)
{
    for (const auto& [registered, factory] : factories) {
        if (registered == &meta)
            return factory;
    }
    return nullptr;
}
