/*
 * Screens out arguments whose cast to int would be undefined before factorial sees them.
 */
#include "FormulaOperations.h"

namespace surflix::evaluation {

long double truncatedFactorial(long double argument)
{
    if (std::isnan(argument))
        return std::numeric_limits<long double>::quiet_NaN();
    if (argument >= 2147483648.0L)
        return std::numeric_limits<long double>::infinity();
    // -2147483648.5 still passes, since it truncates to INT_MIN.
    if (argument <= -2147483649.0L)
        return 1; // truncates below INT_MIN; every n <= 0 gives 1
    return factorial(static_cast<int>(argument));
}

} // namespace surflix::evaluation
