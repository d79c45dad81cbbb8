// Palette registration for form-designer hosts.
#include "Registry.h"
#include "Surflix.h"

void Surflix::Register()
{
    RegisterComponents("Samples", {&TSurflix::staticMetaObject});
}
