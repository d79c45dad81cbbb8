// The query that reads back the record of what the plots drew where.
#include "Surflix.h"

std::optional<TPick> TSurflix::slx_pick(int X, int Y)
{
    return Fpicks.Nearest(X, Y);
}

void TSurflix::slx_keeppicks(bool keeping)
{
    Fpicks.SetKeeping(keeping);
}
