#pragma once
// The component state flag csDesigning: whether a control lives in a form designer.

#include <QObject>

// True when the object or one of its ancestors carries the design flag, or while a
// DesignModeScope is alive on this thread (the object is being created by a designer).
bool IsDesigning(const QObject* component);
void SetDesigning(QObject* component, bool designing);
// Puts the design flag on `component` when a DesignModeScope is alive on this
// thread; TImage calls it from its constructor so the flag outlives the scope.
void AdoptDesignMode(QObject* component);

// A form designer wraps widget creation in one of these. Scopes nest.
class DesignModeScope {
public:
    DesignModeScope();
    ~DesignModeScope();
    DesignModeScope(const DesignModeScope&) = delete;
    DesignModeScope& operator=(const DesignModeScope&) = delete;

    static bool Active();
};
