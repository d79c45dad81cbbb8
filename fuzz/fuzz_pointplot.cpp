// Arbitrary bytes as a point data file, plotted into a small control without and with
// automatic sizing. Only the documented floating-point errors may end a plot, and they must
// leave the record of the last plot and the cursor as documented. Without sizing, dots and no
// axes, the plot must mark exactly the triples that formatted extraction reads, up to the
// first one whose mapping fails; with sizing, the ranges must be those of the data.
#include "Cursor.h"
#include "MathErrors.h"
#include "OffscreenApplication.h"
#include "PixelSet.h"
#include "Presets.h"
#include "StreamPointReader.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_pointplot: %s\n", what);
        std::abort();
    }
}

// The input lives in a memory file that the control opens by name.
class MemoryFile {
public:
    MemoryFile()
        : fd_(memfd_create("points", 0))
        , path_("/proc/self/fd/" + std::to_string(fd_))
    {
        require(fd_ >= 0, "no memory file");
    }

    const char* Hold(const std::uint8_t* data, std::size_t size)
    {
        require(ftruncate(fd_, 0) == 0 && pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size),
                "cannot fill the memory file");
        return path_.c_str();
    }

private:
    int fd_;
    std::string path_;
};

std::vector<PointTriple> readReference(const char* path)
{
    StreamPointReader reader(path);
    std::vector<PointTriple> triples;
    PointTriple t;
    while (reader.Next(t))
        triples.push_back(t);
    return triples;
}

PixelSet drawnPixels(TSurflix& surflix)
{
    return PixelsNotOf(*surflix.Picture()->Bitmap(), SurflixAccess(surflix).Fslx_cl_canvascolor);
}

// A small control with the demonstration's values that has drawn something before.
void prepare(TSurflix& surflix)
{
    surflix.resize(64, 48);
    ApplyDemonstrationValues(surflix);
    surflix.slx_cleargraph();
    surflix.Flastdrawn = TSurflix::drawnFormula;
    SurflixAccess(surflix).Flastsource = "sin(x)*sin(y)";
}

// Plots; true when a floating-point error ended the plot, which must then leave the record
// of the last plot as it was and the default cursor.
bool plotRaises(TSurflix& surflix, const char* path)
{
    try {
        require(surflix.slx_drawfrompoints(path) == 0, "an open file must be plotted");
    } catch (const EMathError&) {
        require(surflix.Flastdrawn == TSurflix::drawnFormula && SurflixAccess(surflix).Flastsource == "sin(x)*sin(y)",
                "a failed plot must keep the record of the last plot");
        require(Screen->Cursor() == crDefault, "a failed plot must put the default cursor back");
        return true;
    }
    require(surflix.Flastdrawn == TSurflix::drawnPointFile && SurflixAccess(surflix).Flastsource == path, "a plot must record its file");
    require(Screen->Cursor() == crDefault, "a plot must put the default cursor back");
    return false;
}

void plotWithoutSizing(const char* path, const std::vector<PointTriple>& triples)
{
    TSurflix surflix;
    prepare(surflix);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    const bool raised = plotRaises(surflix, path);

    // Where each triple's dot lands, up to the first one that cannot be mapped.
    PixelSet expected;
    bool mappingFails = false;
    float viewtan, viewangle, slant;
    surflix.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    for (const PointTriple& t : triples) {
        float planex, planey;
        try {
            surflix.slx_convertcoordinateto2D(t.t2, t.t3, t.t1, viewtan, slant, planex, planey);
            const int x = surflix.slx_convertxvaluetoscreen(planex);
            const int y = surflix.slx_convertyvaluetoscreen(planey);
            if (x >= 0 && x < surflix.Width() && y >= 0 && y < surflix.Height())
                expected.insert({x, y});
        } catch (const EMathError&) {
            mappingFails = true;
            break;
        }
    }
    require(raised == mappingFails, "the plot must fail exactly at a point that cannot be mapped");
    require(drawnPixels(surflix) == expected, "the plot must mark exactly the triples read");
}

void plotWithSizing(const char* path, const std::vector<PointTriple>& triples)
{
    TSurflix surflix;
    prepare(surflix);
    SurflixAccess fields(surflix);
    const float xmin = fields.Fslx_drawxmin, ymax = fields.Fslx_drawymax, zmin = fields.Fslx_drawzmin;
    if (plotRaises(surflix, path))
        return;
    if (triples.empty()) {
        require(fields.Fslx_drawxmin == xmin && fields.Fslx_drawymax == ymax && fields.Fslx_drawzmin == zmin,
                "a file without a complete triple must leave the ranges");
        return;
    }
    const auto by = [](float PointTriple::*member) {
        return [member](const PointTriple& a, const PointTriple& b) { return a.*member < b.*member; };
    };
    const auto [xlow, xhigh] = std::minmax_element(triples.begin(), triples.end(), by(&PointTriple::t2));
    const auto [zlow, zhigh] = std::minmax_element(triples.begin(), triples.end(), by(&PointTriple::t1));
    const auto yhigh = std::max_element(triples.begin(), triples.end(), by(&PointTriple::t3));
    require(SurflixAccess(surflix).Fslx_drawxmin == xlow->t2 && SurflixAccess(surflix).Fslx_drawxmax == xhigh->t2, "x range is not the data's");
    require(SurflixAccess(surflix).Fslx_drawzmin == zlow->t1 && SurflixAccess(surflix).Fslx_drawzmax == zhigh->t1, "depth range is not the data's");
    require(SurflixAccess(surflix).Fslx_drawymax == yhigh->t3, "top of the vertical range is not the data's");
    require(SurflixAccess(surflix).Fslx_realxmax == SurflixAccess(surflix).Fslx_drawxmax, "horizontal screen range must end at the largest x");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    const char* path = file.Hold(data, size);
    const std::vector<PointTriple> triples = readReference(path);
    plotWithoutSizing(path, triples);
    plotWithSizing(path, triples);
    return 0;
}
