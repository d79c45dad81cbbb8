#include "SurflixWidgets.h"

#include "Palette.h"
#include "RegisteredWidget.h"

SurflixWidgets::SurflixWidgets(QObject* parent)
    : QObject(parent)
{
    for (const RegisteredClass& registered : Palette()) {
        if (const WidgetFactory factory = FactoryFor(*registered.meta))
            widgets_.append(new RegisteredWidget(registered, factory, this));
        else
            qWarning("Surflix designer plugin: no factory for the registered class %s", registered.meta->className());
    }
}

QList<QDesignerCustomWidgetInterface*> SurflixWidgets::customWidgets() const { return widgets_; }
