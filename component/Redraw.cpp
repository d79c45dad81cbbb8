// Repeating the last plot at the control's current size, on request or by itself.
#include "Surflix.h"

#include "Exceptions.h"
#include "PointReader.h"

#include <QFile>

#include <new>
#include <utility>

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
    std::vector<PlotRecord> earlier = std::move(earlierplots_);
    clearkeepingrecord();
    // The records come back as they were, also when a plot ends with an error.
    struct Replay {
        TSurflix& surflix;
        std::vector<PlotRecord>& earlier;
        bool overlay, lastjoined;
        ~Replay()
        {
            surflix.overlay_ = overlay;
            surflix.lastjoined_ = lastjoined;
            surflix.replaying_ = false;
            surflix.addingplot_ = false;
            surflix.earlierplots_ = std::move(earlier);
        }
    } replay{*this, earlier, overlay_, lastjoined_};
    replaying_ = true;
    for (PlotRecord& plot : earlier) {
        // An earlier plot is drawn from the last plot's record, in its own colours; plotted
        // comes once, after the last plot.
        struct Swapped {
            TSurflix& surflix;
            PlotRecord& plot;
            Swapped(TSurflix& surflix, PlotRecord& plot) : surflix(surflix), plot(plot) { swap(); }
            ~Swapped() { swap(); }
            void swap()
            {
                surflix.drawingearlier_ = !surflix.drawingearlier_;
                surflix.swaplast(plot);
                std::swap(surflix.Fslx_cl_topcolor, plot.topcolor);
                std::swap(surflix.Fslx_cl_bottomcolor, plot.bottomcolor);
                std::swap(surflix.overlay_, plot.joined);
            }
        };
        const Swapped swapped(*this, plot);
        redrawrecorded();
        addingplot_ = true;
    }
    overlay_ = replay.lastjoined;
    redrawrecorded();
}

void TSurflix::redrawrecorded()
{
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
        if (drawn) {
            keepasearlier();
            reportplotted();
        }
    }
}

void TSurflix::keepasearlier()
{
    if (lastinpicture_ && !replaying_ && Flastdrawn != drawnNothing) {
        PlotRecord earlier;
        earlier.source = Flastsource;
        swaplast(earlier);
        // The last record keeps its own text: the new plot may be drawing from it.
        std::swap(Flastsource, earlier.source);
        earlier.topcolor = lasttopcolor_;
        earlier.bottomcolor = lastbottomcolor_;
        earlier.joined = lastjoined_;
        earlierplots_.push_back(std::move(earlier));
    }
    lastinpicture_ = true;
    lasttopcolor_ = Fslx_cl_topcolor;
    lastbottomcolor_ = Fslx_cl_bottomcolor;
    lastjoined_ = overlay_;
}

void TSurflix::swaplast(PlotRecord& record)
{
    std::swap(Flastdrawn, record.drawn);
    std::swap(Flastsource, record.source);
    std::swap(lastheights_, record.heights);
    std::swap(lastcolumns_, record.columns);
    std::swap(lastrows_, record.rows);
    std::swap(lastpoints_, record.points);
    std::swap(lastdata_, record.data);
}

void TSurflix::clearkeepingrecord()
{
    const TLastDrawn lastdrawn = Flastdrawn;
    slx_cleargraph();
    Flastdrawn = lastdrawn;
}

void TSurflix::startplot()
{
    if (slx_autoredraw() && !overlay_ && !addingplot_) {
        const TBitmap* bitmap = Picture()->Bitmap();
        if (bitmap && (bitmap->Width() != Width() || bitmap->Height() != Height()))
            Picture()->Clear();
        clearkeepingrecord();
    }
    if (!fitstodata())
        dataframe_ = pictureframe_;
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
