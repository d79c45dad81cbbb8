#include "Registry.h"

namespace {

std::vector<RegisteredClass>& Palette()
{
    static std::vector<RegisteredClass> classes;
    return classes;
}

} // namespace

void RegisterComponents(const char* page, std::initializer_list<const QMetaObject*> classes)
{
    const QString pageName = QString::fromUtf8(page);
    for (const QMetaObject* meta : classes)
        Palette().push_back({pageName, meta});
}

const std::vector<RegisteredClass>& RegisteredComponents() { return Palette(); }
