#pragma once
// The published properties of a control and the rule by which a form stores them: every
// one by name, with the stored default zero, so a form holds exactly the non-zero ones.

#include <QList>
#include <QMetaProperty>

class QObject;

// Properties that the control's own classes declare (below QWidget), in declaration order.
QList<QMetaProperty> PublishedProperties(const QMetaObject& meta);

bool IsPublishedProperty(const QMetaObject& meta, const char* name);

// Zero, false, black (colour 0) and 0.0 are never stored.
bool IsStored(const QObject& object, const QMetaProperty& property);
