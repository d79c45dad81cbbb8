#pragma once
// How the plugin creates each class that the palette registration names: the registry
// carries meta-objects only, and the control's constructor is not invokable through them.

#include <QMetaObject>

class QWidget;

using WidgetFactory = QWidget* (*)(QWidget* parent);

// nullptr for a class that the plugin cannot create.
WidgetFactory FactoryFor(const QMetaObject& meta);
