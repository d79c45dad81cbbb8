#pragma once
// A QFormBuilder for forms that hold the registered controls. It creates them as a program
// does (no design defaults, no plugin needed) and saves their published properties as a
// form description stores them: only the non-zero ones, colours by identifier.
//
// A plain QFormBuilder writes every writable property, zeros too, cannot write float or
// enumeration-typed properties at all (it drops them with a warning), and loads a control
// only through an installed Designer plugin.

#include <QtDesigner/QFormBuilder>

class SurflixFormBuilder : public QFormBuilder {
protected:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;
    bool checkProperty(QObject* object, const QString& name) const override;
    DomProperty* createProperty(QObject* object, const QString& name, const QVariant& value) override;
};
