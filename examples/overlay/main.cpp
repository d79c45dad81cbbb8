// Two surfaces that cut through each other in one filled picture: a formula and a grid of
// heights computed here. The control redraws by itself, so each plot would start a fresh
// picture; between slx_beginoverlay and slx_endoverlay the grid joins the formula's picture,
// and later redraws repeat both.
//
//   surflix-overlay-example picture.png
#include <Surflix/Presets.h>
#include <Surflix/Surflix.h>

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {
constexpr int columns = 40, rows = 40;

// A tilted plane over the control's ground ranges: rows along the depth z, columns along x.
std::vector<float> Plane(const TSurflix& plot)
{
    std::vector<float> heights(columns * rows);
    for (int row = 0; row < rows; ++row) {
        const double z = plot.slx_drawzmin() + (plot.slx_drawzmax() - plot.slx_drawzmin()) * row / (rows - 1);
        for (int column = 0; column < columns; ++column) {
            const double x = plot.slx_drawxmin() + (plot.slx_drawxmax() - plot.slx_drawxmin()) * column / (columns - 1);
            heights[row * columns + column] = static_cast<float>(0.3 * x - 0.2 * z);
        }
    }
    return heights;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: surflix-overlay-example picture.png\n");
        return 2;
    }
    TSurflix plot;
    plot.resize(640, 480);
    Surflix::ApplyDemonstrationValues(plot);
    plot.set_slx_surfacestyle(SurfaceStyles::ssFilled);
    plot.set_slx_azimuth(250);
    plot.set_slx_tilt(30);
    plot.set_slx_autoredraw(true);

    plot.set_slx_cl_topcolor(Vcl::clRed);
    plot.set_slx_cl_bottomcolor(Vcl::clPurple);
    if (plot.slx_drawfromfunction("sin(x)*sin(y)") != 0)
        return 1;
    plot.slx_beginoverlay();
    plot.set_slx_cl_topcolor(Vcl::clBlue);
    plot.set_slx_cl_bottomcolor(Vcl::clTeal);
    const int drawn = plot.slx_drawfromgrid(Plane(plot), columns, rows);
    plot.slx_endoverlay();
    if (drawn != 0)
        return 1;
    if (!plot.slx_savetofile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(plot.slx_errortext()));
        return 1;
    }
    return 0;
}
