/*
 * Creates the registered controls for a form and decides which of their properties are saved, and
 * in which type. Loading looks the class name up in the palette, then finds the creating function
 * in a static table by meta-object. Saving tests a published property against its type's zero and
 * converts what remains for the form writer. Other widgets and properties take the base class's
 * way.
 */
#include "SurflixForms.h"

#include "Surflix.h"

#include <QMetaEnum>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

// Gives each control's constructor the same plain function signature, so that its address fits in
// the table below.
template <class Control>
QWidget* Create(QWidget* parent)
{
    return new Control(parent);
}

// A class registered in the palette also needs an entry here; without one, FactoryFor returns null
// and createWidget leaves the class to QFormBuilder.
constexpr std::pair<const QMetaObject*, WidgetFactory> factories[] = {
    {&TSurflix::staticMetaObject, &Create<TSurflix>},
};

// The value in a type that the form writer knows: floats as doubles (every float is one),
// named colours as enumerators (written by identifier), other colours as numbers.
QVariant WritableValue(const QMetaProperty& property, const QVariant& value)
{
    if (property.isEnumType()) {
        const int number = value.toInt();
        // Only a number that has an enumerator stays an int; the wider type below marks the rest
        // as plain numbers.
        if (property.enumerator().valueToKey(number))
            return number;
        return qlonglong(number);
    }
    if (value.metaType().id() == QMetaType::Float)
        return value.toDouble();
    return value;
}

} // namespace

const std::vector<RegisteredClass>& Palette()
{
    // The comma expression gives Register(), called for its effect, a value to initialise the
    // static with; the language runs that initialiser once.
    static const bool registered = (Register(), true);
    Q_UNUSED(registered);
    return RegisteredComponents();
}

WidgetFactory FactoryFor(const QMetaObject& meta)
{
    for (const auto& [registered, factory] : factories) {
        // Addresses are compared, so a class derived from a listed control gets null, not its
        // parent's factory.
        if (registered == &meta)
            return factory;
    }
    return nullptr;
}

QList<QMetaProperty> PublishedProperties(const QMetaObject& meta)
{
    QList<QMetaProperty> properties;
    for (int i = TAutoRedrawImage::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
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

QWidget* SurflixFormBuilder::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    for (const RegisteredClass& registered : Palette()) {
        if (className != QLatin1String(registered.meta->className()))
            continue;
        if (const WidgetFactory factory = FactoryFor(*registered.meta)) {
            QWidget* widget = factory(parent);
            // The factory receives only the parent, so the name is set afterwards.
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
    // An unknown name gives index -1 and leaves here, before the index is used to fetch the
    // property.
    if (!IsPublishedProperty(meta, latin.constData()))
        return QFormBuilder::createProperty(object, name, value);
    const QMetaProperty property = meta.property(meta.indexOfProperty(latin.constData()));
    return QFormBuilder::createProperty(object, name, WritableValue(property, value));
}
