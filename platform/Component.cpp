#include "Component.h"

#include <QVariant>

namespace {

constexpr char DesigningProperty[] = "_surflix_designing";

thread_local int activeDesignScopes = 0;

} // namespace

bool IsDesigning(const QObject* component)
{
    if (DesignModeScope::Active())
        return true;
    for (const QObject* o = component; o; o = o->parent()) {
        if (o->property(DesigningProperty).toBool())
            return true;
    }
    return false;
}

void SetDesigning(QObject* component, bool designing)
{
    // Clearing removes the dynamic property rather than storing false.
    component->setProperty(DesigningProperty, designing ? QVariant(true) : QVariant());
}

void AdoptDesignMode(QObject* component)
{
    if (DesignModeScope::Active())
        SetDesigning(component, true);
}

DesignModeScope::DesignModeScope() { ++activeDesignScopes; }

DesignModeScope::~DesignModeScope() { --activeDesignScopes; }

bool DesignModeScope::Active() { return activeDesignScopes > 0; }
