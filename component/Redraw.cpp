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

// Each kind of record drawn again as its own plot call draws it.
struct TSurflix::Repeat {
    TSurflix& surflix;

    void operator()(std::monostate) const {}
    void operator()(const KeptFormula&) const { surflix.slx_drawfromfunction(surflix.Flastsource.c_str()); }
    void operator()(const KeptPointFile&) const
    {
        const std::string& name = surflix.Flastsource;
        // A remembered file that has become a pipe or a device is redrawn as one that is gone:
        // the background only, the file still remembered. Reading it would wait for a writer.
        if (!IsRegularFile(name.c_str())) {
            surflix.reportfailure(QStringLiteral("The point file %1 cannot be opened").arg(QFile::decodeName(name.c_str())));
            return;
        }
        const SuspendAutosize suspend(surflix.Fslx_pointfun_autosize);
        surflix.slx_drawfrompoints(name.c_str());
    }
    void operator()(const KeptGrid& grid) const { surflix.slx_drawfromgrid(grid.heights, grid.columns, grid.rows); }
    void operator()(KeptPoints& points) const
    {
        const SuspendAutosize suspend(surflix.Fslx_pointfun_autosize);
        surflix.plotmemorypoints(points.points);
    }
    void operator()(const KeptDataFile& file) const
    {
        // Drawn from what the file held when it was read, fitted again to the current view.
        const std::shared_ptr<const DataFile> data = file.data;
        const bool drawn = surflix.drawreportingfailure([&] {
            surflix.startplot();
            surflix.plotdata(*data);
        });
        if (drawn) {
            surflix.keepasearlier();
            surflix.reportplotted();
        }
    }
};

void TSurflix::redrawrecorded()
{
    std::visit(Repeat{*this}, keptlast());
}

namespace {
// A record of the kind with the given index, empty.
template <typename Variant, std::size_t... kinds>
Variant emptyof(std::size_t kind, std::index_sequence<kinds...>)
{
    Variant empty;
    ((kind == kinds ? void(empty.template emplace<kinds>()) : void()), ...);
    return empty;
}
} // namespace

TSurflix::KeptPlot& TSurflix::keptlast()
{
    if (drawnkind(lastplot_) != Flastdrawn)
        lastplot_ = emptyof<KeptPlot>(Flastdrawn, std::make_index_sequence<std::variant_size_v<KeptPlot>>());
    return lastplot_;
}

void TSurflix::keeplast(KeptPlot kept)
{
    lastplot_ = std::move(kept);
    Flastdrawn = drawnkind(lastplot_);
}

bool TSurflix::drawsfromlast(std::span<const float> heights) const
{
    const KeptGrid* grid = std::get_if<KeptGrid>(&lastplot_);
    return grid && heights.data() == grid->heights.data();
}

bool TSurflix::drawsfromlast(const std::vector<PointTriple>& points) const
{
    const KeptPoints* kept = std::get_if<KeptPoints>(&lastplot_);
    return kept && &points == &kept->points;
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
    std::swap(keptlast(), record.kept);
    Flastdrawn = drawnkind(lastplot_);
    std::swap(Flastsource, record.source);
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
