#pragma once
// What the Designer plugin and programs that build or save forms at run time share: the
// classes the control library registers, how to create them, and the rule by which a form
// stores their published properties: every one by name, with the stored default zero, so a
// form holds exactly the non-zero ones.

#include "Registry.h"

#include <QList>
#include <QMetaProperty>
#include <QtDesigner/QFormBuilder>

#include <vector>

class QObject;
class QWidget;

// Calls Register() on first use: the registry appends on every call, and a process
// registers the library's classes once.
const std::vector<RegisteredClass>& Palette();

// The registry carries meta-objects only, and the control's constructor is not invokable
// through them. nullptr for a class that cannot be created.
using WidgetFactory = QWidget* (*)(QWidget* parent);
WidgetFactory FactoryFor(const QMetaObject& meta);

// The plot settings that the control's own classes declare, in declaration order: those
// below the self-redrawing base, whose slx_autoredraw Designer lists under that base's class.
QList<QMetaProperty> PublishedProperties(const QMetaObject& meta);

// Any property declared below QWidget, slx_autoredraw too: a form stores it by the zero rule.
bool IsPublishedProperty(const QMetaObject& meta, const char* name);

// Zero, false, black (colour 0) and 0.0 are never stored.
bool IsStored(const QObject& object, const QMetaProperty& property);

// A QFormBuilder for forms that hold the registered controls. It creates them as a program
// does (no design defaults, no plugin needed) and saves their published properties as a
// form description stores them: only the non-zero ones, colours by identifier.
//
// A plain QFormBuilder writes every writable property, zeros too, cannot write float or
// enumeration-typed properties at all (it drops them with a warning), and loads a control
// only through an installed Designer plugin.
class SurflixFormBuilder : public QFormBuilder {
protected:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;
    bool checkProperty(QObject* object, const QString& name) const override;
    DomProperty* createProperty(QObject* object, const QString& name, const QVariant& value) override;
};
