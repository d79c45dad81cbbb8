#include "PublishedProperties.h"

#include <QVariant>
#include <QWidget>

QList<QMetaProperty> PublishedProperties(const QMetaObject& meta)
{
    QList<QMetaProperty> properties;
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        properties.append(meta.property(i));
    return properties;
}

bool IsPublishedProperty(const QMetaObject& meta, const char* name)
{
    return meta.indexOfProperty(name) >= QWidget::staticMetaObject.propertyCount();
}

bool IsStored(const QObject& object, const QMetaProperty& property)
{
    const QVariant value = property.read(&object);
    // A default-constructed value of the property's own type is its zero; comparing
    // within the type keeps -0.0 zero and treats enum colours like any other number.
    return value != QVariant(value.metaType());
}
