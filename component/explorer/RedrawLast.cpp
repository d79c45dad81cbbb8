#include "RedrawLast.h"

#include "Surflix.h"

void RedrawOrForget(TSurflix& surflix)
{
    try {
        surflix.slx_redrawlast();
    } catch (...) {
        surflix.Flastdrawn = TSurflix::drawnNothing;
        throw;
    }
}
