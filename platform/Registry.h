#pragma once
// Component palette registration, read later by a form-designer host.

#include <QMetaObject>
#include <QString>

#include <initializer_list>
#include <vector>

struct RegisteredClass {
    QString page;
    const QMetaObject* meta;
};

void RegisterComponents(const char* page, std::initializer_list<const QMetaObject*> classes);
const std::vector<RegisteredClass>& RegisteredComponents();
