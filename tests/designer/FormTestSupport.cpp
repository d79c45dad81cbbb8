/*
 * Gives the designer tests two views of a control: its live property values, read through the
 * meta-object, and the properties written in a form's XML. Forms are built as text by putting
 * property elements into a control and that control into a fixed outer form. StoredProperties()
 * parses such text, or text saved by a builder, and StoredPublishedNames() reduces the result to
 * names comparable with NonZeroPropertyNames().
 */
#include "FormTestSupport.h"

#include "Surflix.h"
#include "SurflixForms.h"

#include <QFileInfo>
#include <QXmlStreamReader>

QString PluginFile() { return QStringLiteral(SURFLIX_DESIGNER_PLUGIN); }

QString PluginDirectory() { return QFileInfo(PluginFile()).absolutePath(); }

// Uses the control's own meta-object and not that of TSurflix, so it also works on an object whose
// class was compiled into the plugin.
PropertyValues PublishedValues(const QObject& control)
{
    PropertyValues values;
    for (const QMetaProperty& property : PublishedProperties(*control.metaObject()))
        values.append({property.name(), property.read(&control)});
    return values;
}

QStringList NonZeroPropertyNames(const QObject& control)
{
    QStringList names;
    for (const QMetaProperty& property : PublishedProperties(*control.metaObject())) {
        if (IsStored(control, property))
            names.append(QString::fromLatin1(property.name()));
    }
    return names;
}

namespace {

QString FormOf(const QString& children)
{
    // Text inserted by arg() is not scanned again, so a %1 inside the children stays as it is. The
    // customwidgets entry declares TSurflix as an extension of QWidget.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form1</class>
 <widget class="QWidget" name="Form1">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>%1
 </widget>
 <customwidgets>
  <customwidget><class>TSurflix</class><extends>QWidget</extends><header>Surflix/Surflix.h</header></customwidget>
 </customwidgets>
</ui>
)")
        .arg(children);
}

} // namespace

QString EmptyForm() { return FormOf({}); }

QString FormWith(const QString& surflixProperties)
{
    return FormOf(QStringLiteral(R"(
  <widget class="TSurflix" name="Surflix1">
   <property name="geometry"><rect><x>0</x><y>0</y><width>105</width><height>105</height></rect></property>%1
  </widget>)")
                      .arg(surflixProperties));
}

// Only direct properties of the widget count: the widget element is depth 1 and its properties
// depth 2, so those of nested widgets or layouts are passed over. Malformed XML ends the loop
// early and yields what was read so far.
QList<StoredProperty> StoredProperties(const QString& form, const QString& widgetName)
{
    QList<StoredProperty> stored;
    QXmlStreamReader xml(form);
    int depthInWidget = 0; // 1 on the widget's own element
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depthInWidget > 0)
                ++depthInWidget;
            else if (xml.name() == u"widget" && xml.attributes().value(QLatin1String("name")) == widgetName)
                depthInWidget = 1;
            if (depthInWidget == 2 && xml.name() == u"property") {
                StoredProperty property{xml.attributes().value(QLatin1String("name")).toString(), {}, {}};
                // Steps into the value element, whose end readElementText() then consumes. Neither
                // tag touches the depth; the property's own end tag is left for the loop and takes
                // it from 2 back to 1. A geometry of 0, 0, 105, 105 without white space gives kind
                // "rect" and text "00105105".
                xml.readNextStartElement();
                property.kind = xml.name().toString();
                property.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                stored.append(property);
            }
        } else if (xml.isEndElement() && depthInWidget > 0) {
            --depthInWidget;
        }
    }
    return stored;
}

QStringList StoredPublishedNames(const QList<StoredProperty>& stored)
{
    QStringList names;
    for (const StoredProperty& property : stored) {
        // Drops what belongs to QWidget, such as geometry.
        if (IsPublishedProperty(TSurflix::staticMetaObject, property.name.toLatin1().constData()))
            names.append(property.name);
    }
    return names;
}
