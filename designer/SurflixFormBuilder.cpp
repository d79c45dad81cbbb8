/*
 * Overrides three steps of QFormBuilder: creating a widget on loading, and choosing and converting
 * properties on saving. Names that match no registered class or published property go on to the
 * base class. On saving, checkProperty first decides whether a property is written, then
 * createProperty gives its value a writable type.
 */
#include "SurflixFormBuilder.h"

#include "Palette.h"
#include "PublishedProperties.h"
#include "WidgetFactories.h"

#include <QMetaEnum>
#include <QWidget>

namespace {

// The value in a type that the form writer knows: floats as doubles (every float is one),
// named colours as enumerators (written by identifier), other colours as numbers.
QVariant WritableValue(const QMetaProperty& property, const QVariant& value)
{
    if (property.isEnumType()) {
        const int number = value.toInt();
        // valueToKey returns null for a number without an enumerator. That number leaves as a
        // 64-bit integer, so the form writer does not take it for an enumerator to look up.
        if (property.enumerator().valueToKey(number))
            return number;
        return qlonglong(number);
    }
    if (value.metaType().id() == QMetaType::Float)
        return value.toDouble();
    return value;
}

} // namespace

QWidget* SurflixFormBuilder::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    for (const RegisteredClass& registered : Palette()) {
        if (className != QLatin1String(registered.meta->className()))
            continue;
        if (const WidgetFactory factory = FactoryFor(*registered.meta)) {
            // This path bypasses the base class, so the object name from the form has to be set
            // here.
            QWidget* widget = factory(parent);
            widget->setObjectName(name);
            return widget;
        }
    }
    return QFormBuilder::createWidget(className, parent, name);
}

bool SurflixFormBuilder::checkProperty(QObject* object, const QString& name) const
{
    const QMetaObject& meta = *object->metaObject();
    const QByteArray latin = name.toLatin1();
    if (IsPublishedProperty(meta, latin.constData()))
        return IsStored(*object, meta.property(meta.indexOfProperty(latin.constData())));
    return QFormBuilder::checkProperty(object, name);
}

DomProperty* SurflixFormBuilder::createProperty(QObject* object, const QString& name, const QVariant& value)
{
    const QMetaObject& meta = *object->metaObject();
    const QByteArray latin = name.toLatin1();
    // An unknown name has index -1, which fails this test, so the index used below is valid.
    if (!IsPublishedProperty(meta, latin.constData()))
        return QFormBuilder::createProperty(object, name, value);
    const QMetaProperty property = meta.property(meta.indexOfProperty(latin.constData()));
    return QFormBuilder::createProperty(object, name, WritableValue(property, value));
}
