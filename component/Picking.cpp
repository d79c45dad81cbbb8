// The record of what the plots drew where, and the query that reads it back.
#include "Surflix.h"

void TSurflix::recordpick(TPickKind kind, float planex, float planey, float first, float second, float third)
{
    Fpicks.Add({kind, slx_convertxvaluetoscreen(planex), slx_convertyvaluetoscreen(planey), {first, second, third}});
}

std::optional<TPick> TSurflix::slx_pick(int X, int Y) const
{
    return Fpicks.Nearest(X, Y);
}
