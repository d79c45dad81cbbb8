/*
 * Fills the registry through a function-local static, then returns its list.
 */
#include "Palette.h"

#include "Surflix.h"

const std::vector<RegisteredClass>& Palette()
{
    static const bool registered = (Register(), true);
    Q_UNUSED(registered);
    return RegisteredComponents();
}
