// Repeating the last plot at the control's current size, on request or by itself.
#include "Surflix.h"

#include "Exceptions.h"
#include "PointReader.h"

#include <QFile>

#include <new>

namespace {
// A point redraw keeps the ranges of the first plot instead of sizing them again; the setting
// comes back also when the plot ends with an error.
struct SuspendAutosize {
    explicit SuspendAutosize(bool& setting) : setting(setting), saved(setting) { setting = false; }
    ~SuspendAutosize() { setting = saved; }
    bool& setting;
    bool saved;
};
} // namespace

void TSurflix::slx_redrawlast()
{
    Picture()->Clear();
    clearkeepingrecord();
    if (Flastdrawn == drawnFormula) {
        slx_drawfromfunction(Flastsource.c_str());
    } else if (Flastdrawn == drawnPointFile) {
        // A remembered file that has become a pipe or a device is redrawn as one that is gone:
        // the background only, the file still remembered. Reading it would wait for a writer.
        if (!IsRegularFile(Flastsource.c_str())) {
            reportfailure(QStringLiteral("The point file %1 cannot be opened").arg(QFile::decodeName(Flastsource.c_str())));
            return;
        }
        const SuspendAutosize suspend(Fslx_pointfun_autosize);
        slx_drawfrompoints(Flastsource.c_str());
    } else if (Flastdrawn == drawnGrid) {
        slx_drawfromgrid(lastheights_, lastcolumns_, lastrows_);
    } else if (Flastdrawn == drawnPoints) {
        const SuspendAutosize suspend(Fslx_pointfun_autosize);
        plotmemorypoints(lastpoints_);
    } else if (Flastdrawn == drawnDataFile) {
        // Drawn from what the file held when it was read, fitted again to the current view.
        const bool drawn = drawreportingfailure([&] {
            startplot();
            plotdata(*lastdata_);
        });
        if (drawn)
            reportplotted();
    }
}

void TSurflix::clearkeepingrecord()
{
    const TLastDrawn lastdrawn = Flastdrawn;
    slx_cleargraph();
    Flastdrawn = lastdrawn;
}

void TSurflix::startplot()
{
    if (!Fslx_autoredraw)
        return;
    const TBitmap* bitmap = Picture()->Bitmap();
    if (bitmap && (bitmap->Width() != Width() || bitmap->Height() != Height()))
        Picture()->Clear();
    clearkeepingrecord();
}

void TSurflix::RedrawAtDeviceResolution()
{
    // Without a last plot the picture cannot be drawn again; the control shows it scaled.
    if (Flastdrawn != drawnNothing)
        slx_redrawlast();
}

void TSurflix::RedrawByItself()
{
    if (Flastdrawn == drawnNothing)
        return;
    // No error may leave an event of the event loop.
    try {
        slx_redrawlast();
    } catch (const Exception&) {
        // plotFailed has reported it.
    } catch (const std::bad_alloc&) {
        reportfailure(QString::fromUtf8(EOutOfMemory().what()));
    } catch (const std::exception& error) {
        reportfailure(QString::fromUtf8(error.what()));
    }
}
