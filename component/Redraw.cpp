// Repeating the last plot at the control's current size.
#include "Surflix.h"

#include "PointReader.h"

void TSurflix::slx_redrawlast()
{
    Picture()->Clear();
    const int lastdrawn = Flastdrawn;
    slx_cleargraph();
    Flastdrawn = lastdrawn;
    if (Flastdrawn == drawnFormula) {
        slx_drawfromfunction(Flastsource.c_str());
    } else if (Flastdrawn == drawnPointFile) {
        // A remembered file that has become a pipe or a device is redrawn as one that is gone:
        // the background only, the file still remembered. Reading it would wait for a writer.
        if (!IsRegularFile(Flastsource.c_str()))
            return;
        // The redraw keeps the ranges of the first plot instead of sizing them again;
        // the setting comes back also when the plot ends with an error.
        struct RestoreAutosize {
            bool& setting;
            bool saved;
            ~RestoreAutosize() { setting = saved; }
        } restore{Fslx_pointfun_autosize, Fslx_pointfun_autosize};
        Fslx_pointfun_autosize = false;
        slx_drawfrompoints(Flastsource.c_str());
    }
}

void TSurflix::RedrawAtDeviceResolution()
{
    // Without a last plot the picture cannot be drawn again; the control shows it scaled.
    if (Flastdrawn != drawnNothing)
        slx_redrawlast();
}
