#pragma once
// Reading controls and forms back in the designer tests. Controls that the plugin creates
// carry the plugin's own copy of the class, so everything here goes by property name.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QObject;

// The built plugin, in <build>/plugins/designer.
QString PluginFile();
QString PluginDirectory();

// The published properties of a control with their values, in declaration order.
using PropertyValues = QList<std::pair<QByteArray, QVariant>>;
PropertyValues PublishedValues(const QObject& control);

// Published properties whose value is not zero, in declaration order.
QStringList NonZeroPropertyNames(const QObject& control);

// A form Form1 holding one control Surflix1 with the given <property> elements.
QString FormWith(const QString& surflixProperties);
// The form Form1 without controls.
QString EmptyForm();

// The <property> elements of the widget of that name in a form, in form order.
struct StoredProperty {
    QString name;
    QString kind; // the value's element: enum, number, double, bool, ...
    QString text;
};
QList<StoredProperty> StoredProperties(const QString& form, const QString& widgetName);

// The stored names that are published properties of TSurflix.
QStringList StoredPublishedNames(const QList<StoredProperty>& stored);
