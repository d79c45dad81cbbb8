// Plots from memory, grids of heights and clouds of points, with arbitrary shapes and numbers
// (NaN and infinite heights, the float's extremes) under arbitrary views, surface styles,
// colour maps, colour bars, ticks and titles of any characters. Every plot emits exactly one
// outcome signal: a grid of the wrong shape or points that are not finite are refused and leave
// the picture and the record of the last plot alone; a plot that ends in an error keeps the
// record; a completed one is drawn again by slx_redrawlast pixel for pixel from the control's own
// copy of the data. A grid of NaN heights alone draws what the smallest such grid draws: no
// surface at all. Points from memory draw what the same numbers draw from a point file.
#include "Exceptions.h"
#include "OffscreenApplication.h"
#include "PointReader.h"
#include "Presets.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QImage>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_memoryplot: %s\n", what);
        std::abort();
    }
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Mostly the values where arithmetic breaks, sometimes anything near the ranges.
float number(FuzzedDataProvider& data)
{
    static const float edges[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.14f, -3.14f, 4.0f, -4.0f, 1e30f, -1e30f,
                                  std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::denorm_min(), inf, -inf, nan};
    return data.ConsumeBool() ? data.PickValueInArray(edges) : data.ConsumeFloatingPointInRange(-8.0f, 8.0f);
}

float angle(FuzzedDataProvider& data)
{
    static const float edges[] = {0.0f, 15.0f, -15.0f, 45.0f, 89.99f, 90.0f, -90.0f, 150.0f, 180.0f, 360.0f, 1e30f, inf, nan};
    return data.ConsumeBool() ? data.PickValueInArray(edges) : data.ConsumeFloatingPointInRange(-720.0f, 720.0f);
}

// A title of any characters: bytes as Latin-1 or as UTF-8, or UTF-16 units, lone surrogates too.
QString title(FuzzedDataProvider& data)
{
    const std::string bytes = data.ConsumeRandomLengthString(24);
    switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    case 1:
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    default:
        return QString(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2));
    }
}

// The settings of one input, applied alike to every control it plots on.
struct Settings {
    int width = 1, height = 1, margin = 0;
    bool flags[10] = {};
    TColorMap map = ColorMaps::viridis;
    TColorBar bar = ColorMaps::cbBeside;
    TSurfaceStyle style = SurfaceStyles::ssWire;
    TLighting lighting = SurfaceStyles::lgLit;
    float azimuth = 0, tilt = 0, ymin = 0, ymax = 0;
    bool ranges = false;
    QString titles[3];

    explicit Settings(FuzzedDataProvider& data)
    {
        width = data.ConsumeIntegralInRange(1, 96);
        height = data.ConsumeIntegralInRange(1, 72);
        margin = data.ConsumeIntegralInRange(-40, 40);
        for (bool& flag : flags)
            flag = data.ConsumeBool();
        map = data.PickValueInArray({ColorMaps::viridis, ColorMaps::cividis, ColorMaps::coolwarm});
        bar = data.PickValueInArray({ColorMaps::cbBeside, ColorMaps::cbHidden});
        if (data.ConsumeBool()) {
            azimuth = angle(data);
            tilt = angle(data);
        }
        ranges = data.ConsumeBool();
        if (ranges) {
            ymin = number(data);
            ymax = number(data);
        }
        for (QString& t : titles)
            if (data.ConsumeBool())
                t = title(data);
        style = data.PickValueInArray({SurfaceStyles::ssWire, SurfaceStyles::ssFilled, SurfaceStyles::ssFilledWire});
        lighting = data.PickValueInArray({SurfaceStyles::lgLit, SurfaceStyles::lgNone});
    }

    void apply(TSurflix& s) const
    {
        s.resize(width, height);
        ApplyDemonstrationValues(s);
        SurflixAccess(s).Fslx_graphmargin = margin;
        SurflixAccess(s).Fslx_colorbyheight = flags[0];
        SurflixAccess(s).Fslx_ticks = flags[1];
        SurflixAccess(s).Fslx_drawaxises = flags[2];
        SurflixAccess(s).Fslx_drawnumbers = flags[3];
        SurflixAccess(s).Fslx_axisesoverdraw = flags[4];
        SurflixAccess(s).Fslx_fun_transparentgraph = flags[5];
        SurflixAccess(s).Fslx_fun_drawhorizlines = !flags[6];
        SurflixAccess(s).Fslx_fun_drawvertlines = !flags[7];
        SurflixAccess(s).Fslx_pointfun_autosize = flags[8];
        SurflixAccess(s).Fslx_fun_linedraw = flags[9];
        SurflixAccess(s).Fslx_colormap = map;
        SurflixAccess(s).Fslx_colorbar = bar;
        SurflixAccess(s).Fslx_surfacestyle = style;
        SurflixAccess(s).Fslx_lighting = lighting;
        SurflixAccess(s).Fslx_azimuth = azimuth;
        SurflixAccess(s).Fslx_tilt = tilt;
        if (ranges) {
            SurflixAccess(s).Fslx_drawymin = ymin;
            SurflixAccess(s).Fslx_drawymax = ymax;
        }
        SurflixAccess(s).Fslx_xtitle = titles[0];
        SurflixAccess(s).Fslx_ytitle = titles[1];
        SurflixAccess(s).Fslx_ztitle = titles[2];
        s.slx_cleargraph();
    }
};

QImage picture(TSurflix& s)
{
    return s.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32);
}

// A control with the settings, counting its outcome signals.
struct Plot {
    TSurflix control;
    int plotted = 0, failed = 0;

    explicit Plot(const Settings& settings)
    {
        settings.apply(control);
        QObject::connect(&control, &TSurflix::plotted, [this] { ++plotted; });
        QObject::connect(&control, &TSurflix::plotFailed, [this] { ++failed; });
    }

    enum Outcome { drawn, refused, raised };

    // Runs a plot call (0 drawn, 1 refused) and checks its signals and the record it leaves.
    template <class Call>
    Outcome run(Call&& call, int kind)
    {
        const int lastdrawn = control.Flastdrawn;
        const int plottedBefore = plotted, failedBefore = failed;
        const QImage before = picture(control);
        Outcome outcome;
        try {
            const int result = call();
            require(result == 0 || result == 1, "a plot returns 0 or 1");
            outcome = result == 0 ? drawn : refused;
        } catch (const Exception&) {
            outcome = raised;
        }
        require(plotted - plottedBefore == (outcome == drawn ? 1 : 0) && failed - failedBefore == (outcome == drawn ? 0 : 1),
                "a plot emits exactly one outcome signal, the one of its outcome");
        require(control.Flastdrawn == (outcome == drawn ? kind : lastdrawn), "only a completed plot is recorded");
        if (outcome == refused)
            require(picture(control) == before, "a refused plot draws nothing");
        return outcome;
    }

    // slx_redrawlast draws the completed plot again, pixel for pixel.
    void redrawsTheSame()
    {
        const QImage first = picture(control);
        const int plottedBefore = plotted, failedBefore = failed;
        control.slx_redrawlast();
        require(plotted == plottedBefore + 1 && failed == failedBefore, "a redraw of a completed plot completes");
        require(picture(control) == first, "a redraw must draw the same picture");
    }
};

void fuzzGrid(FuzzedDataProvider& data, const Settings& settings)
{
    const int columns = data.ConsumeIntegralInRange(0, 9), rows = data.ConsumeIntegralInRange(0, 9);
    const int size = columns * rows + (data.ConsumeIntegralInRange(0, 7) == 0 ? data.ConsumeIntegralInRange(-1, 1) : 0);
    std::vector<float> heights(std::max(size, 0));
    const bool allNaN = data.ConsumeIntegralInRange(0, 7) == 0;
    for (float& h : heights)
        h = allNaN ? nan : number(data);
    const bool shaped = columns >= 2 && rows >= 2 && heights.size() == std::size_t(columns) * rows;

    Plot plot(settings);
    const Plot::Outcome outcome =
        plot.run([&] { return plot.control.slx_drawfromgrid(heights, columns, rows); }, TSurflix::drawnGrid);
    require((outcome == Plot::refused) == !shaped, "exactly a grid of the wrong shape is refused");
    if (outcome != Plot::drawn)
        return;
    if (allNaN) {
        const std::vector<float> smallest(4, nan);
        Plot reference(settings);
        require(reference.run([&] { return reference.control.slx_drawfromgrid(smallest, 2, 2); }, TSurflix::drawnGrid)
                        == Plot::drawn
                    && picture(reference.control) == picture(plot.control),
                "a grid of NaN heights alone must draw no surface");
    }
    std::fill(heights.begin(), heights.end(), 0.0f); // the control keeps a copy of its own
    plot.redrawsTheSame();
}

// The triples that a point file of the numbers, written to 9 digits, reads back as.
std::vector<float> readBack(const std::vector<float>& numbers, int fd)
{
    std::string text;
    char line[64];
    for (std::size_t i = 0; i + 2 < numbers.size(); i += 3) {
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", numbers[i], numbers[i + 1], numbers[i + 2]);
        text += line;
    }
    require(ftruncate(fd, 0) == 0 && pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
            "cannot fill the memory file");
    PointReader reader(("/proc/self/fd/" + std::to_string(fd)).c_str());
    std::vector<float> read;
    PointTriple t;
    while (reader.Next(t))
        read.insert(read.end(), {t.t1, t.t2, t.t3});
    return read;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); });
}

void fuzzPoints(FuzzedDataProvider& data, const Settings& settings)
{
    std::vector<float> numbers(data.ConsumeIntegralInRange(0, 30));
    for (float& n : numbers)
        n = number(data);
    const bool finite = std::all_of(numbers.begin(), numbers.end(), [](float n) { return std::isfinite(n); });

    Plot plot(settings);
    const Plot::Outcome outcome =
        plot.run([&] { return plot.control.slx_drawfrompoints(std::span<const float>(numbers)); }, TSurflix::drawnPoints);
    require((outcome == Plot::refused) == (numbers.size() % 3 != 0 || !finite),
            "exactly numbers that are not whole finite triples are refused");
    if (outcome == Plot::refused)
        return;

    static const int fd = memfd_create("points", 0);
    require(fd >= 0, "no memory file");
    if (sameBits(readBack(numbers, fd), numbers)) {
        Plot file(settings);
        const std::string name = "/proc/self/fd/" + std::to_string(fd);
        const Plot::Outcome fileOutcome =
            file.run([&] { return file.control.slx_drawfrompoints(name.c_str()); }, TSurflix::drawnPointFile);
        require(fileOutcome == outcome, "points from memory end as the same points from a file");
        require(picture(file.control) == picture(plot.control), "points from memory draw what a file of them draws");
    }
    if (outcome != Plot::drawn)
        return;
    std::fill(numbers.begin(), numbers.end(), 0.0f); // the control keeps a copy of its own
    plot.redrawsTheSame();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool grid = data.ConsumeBool();
    const Settings settings(data);
    if (grid)
        fuzzGrid(data, settings);
    else
        fuzzPoints(data, settings);
    return 0;
}
