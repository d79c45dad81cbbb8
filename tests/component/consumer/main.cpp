// Uses the control in code as a program of its own would, and checks what it sees: a grid of
// a formula drawn like the formula, points from memory drawn like the same points from a file,
// a refused formula and an overflow heard by connected slots, and a redraw after a resize
// alone, the picture taken as an image and saved as PNG and SVG, and an explorer attached in
// one line zooming at the wheel. Exits 0 when all hold;
// prints the share of the grid's pixels that match the formula's.
#include <Surflix/Exceptions.h>
#include <Surflix/Presets.h>
#include <Surflix/SurfaceExplorer.h>
#include <Surflix/Surflix.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

namespace {
int failures = 0;

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "surflix_consumer: %s\n", what);
        ++failures;
    }
}

QImage PictureOf(TSurflix& plot) { return plot.Picture()->Bitmap()->Image(); }

void Prepare(TSurflix& plot)
{
    plot.resize(400, 300);
    Surflix::ApplyDemonstrationValues(plot);
    plot.slx_cleargraph();
}

// Where the formula plot samples a range: from the top down by the step while above the bottom
// (at least twice), by float subtraction. Returned from the low end up, as grid nodes run.
std::vector<float> SamplePositions(float top, float bottom, float step)
{
    std::vector<float> positions{top};
    for (float p = top - step; positions.size() < 2 || p > bottom; p -= step)
        positions.push_back(p);
    return {positions.rbegin(), positions.rend()};
}

// The formula "sin(x)*2+cos(y/2)-x*y/5" computed by the program: "x" is the depth, "y" the x.
float Height(float z, float x)
{
    const long double fx = z, fy = x;
    return static_cast<float>(std::sin(fx) * 2 + std::cos(fy / 2) - fx * fy / 5);
}

void GridOfAFormula()
{
    const float step = 0.1f;
    const std::vector<float> positions = SamplePositions(3.14f, -3.14f, step);
    const int n = static_cast<int>(positions.size());
    std::vector<float> heights;
    for (float z : positions)
        for (float x : positions)
            heights.push_back(Height(z, x));

    TSurflix formula, grid;
    for (TSurflix* plot : {&formula, &grid}) {
        Prepare(*plot);
        plot->set_slx_fun_xlinestep(step);
        plot->set_slx_fun_zlinestep(step);
        plot->set_slx_fun_step(step);
    }
    // The formula plot's lowest samples are the grid's first nodes: its ranges end just below.
    const float below = std::nextafter(positions.front(), -std::numeric_limits<float>::infinity());
    formula.set_slx_drawxmin(below);
    formula.set_slx_drawzmin(below);
    grid.set_slx_drawxmin(positions.front());
    grid.set_slx_drawzmin(positions.front());
    Check(formula.slx_drawfromfunction(QStringLiteral("sin(x)*2+cos(y/2)-x*y/5")) == 0, "the formula was refused");
    Check(grid.slx_drawfromgrid(heights, n, n) == 0, "the grid was refused");

    const QImage a = PictureOf(formula), b = PictureOf(grid);
    const QRgb background = a.pixel(0, 0);
    int drawn = 0, matching = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != background || b.pixel(x, y) != background) {
                ++drawn;
                matching += a.pixel(x, y) == b.pixel(x, y);
            }
    const double share = drawn ? double(matching) / drawn : 0;
    std::printf("surflix_consumer: %d x %d grid, %d of %d drawn pixels (%.4f) match the formula plot\n", n, n, matching,
                drawn, share);
    Check(drawn > 1000 && share >= 0.99, "the grid's picture does not match the formula's");
}

void PointsFromMemoryAndFromAFile()
{
    const std::vector<float> numbers = {0, 0, 0, 4, 1, 2, -1.5f, 2.25f, 0.5f, 2, -3, 1, 3.5f, 3, -2};
    QTemporaryDir dir;
    const QString name = dir.filePath("points.txt");
    {
        std::ofstream file(name.toStdString());
        for (std::size_t i = 0; i < numbers.size(); i += 3)
            file << numbers[i] << ' ' << numbers[i + 1] << ' ' << numbers[i + 2] << '\n';
    }
    TSurflix memory, file;
    Prepare(memory);
    Prepare(file);
    Check(memory.slx_drawfrompoints(numbers) == 0, "the points from memory were refused");
    Check(file.slx_drawfrompoints(name) == 0, "the point file was refused");
    Check(PictureOf(memory) == PictureOf(file), "points from memory and from a file draw different pictures");
}

void SignalsReachConnectedSlots()
{
    TSurflix plot;
    Prepare(plot);
    int code = 0, position = -1;
    QString message, failure;
    QObject::connect(&plot, &TSurflix::formulaRejected, [&](int c, int p, const QString& m) {
        code = c;
        position = p;
        message = m;
    });
    QObject::connect(&plot, &TSurflix::plotFailed, [&](const QString& m) { failure = m; });
    plot.slx_drawfromfunction(QStringLiteral("sin(x"));
    Check(code == 1 && position == plot.Ferrorpos && message == plot.slx_errortext() && !message.isEmpty(),
          "the refused formula did not reach the slot with its code, position and message");
    try {
        plot.slx_drawfromfunction(QStringLiteral("exp(100)^2"));
    } catch (const Vcl::Exception&) {
    }
    Check(failure == "Floating point overflow", "the overflow did not reach plotFailed");
    failure.clear();
    plot.set_slx_nothrow(true);
    Check(plot.slx_drawfromfunction(QStringLiteral("exp(100)^2")) == TSurflix::plotFaulted,
          "with slx_nothrow the overflow did not give plotFaulted");
    Check(failure == "Floating point overflow", "with slx_nothrow the overflow did not reach plotFailed");
}

void AutoRedrawFollowsAResize()
{
    TSurflix plot;
    Surflix::ApplyDemonstrationValues(plot);
    plot.resize(300, 200);
    plot.set_slx_autoredraw(true);
    plot.show();
    Check(plot.slx_drawfromfunction("x*y") == 0, "the first plot without clearing was refused");
    QEventLoop loop;
    QObject::connect(&plot, &TSurflix::plotted, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    plot.resize(420, 260);
    loop.exec();
    Check(PictureOf(plot).size() == QSize(420, 260), "the resize alone did not redraw the picture at the new size");
}
void PictureSavedAndTaken()
{
    TSurflix plot;
    Check(plot.slx_image().isNull(), "the picture is not null before a plot");
    Prepare(plot);
    Check(plot.slx_drawfromfunction(QStringLiteral("sin(x)*cos(y)")) == 0, "the formula was refused");
    const QImage image = plot.slx_image();
    Check(image.size() == QSize(400, 300) && image == PictureOf(plot), "slx_image is not the picture");
    QTemporaryDir dir;
    const QString png = dir.filePath("plot.png"), svg = dir.filePath("plot.svg");
    Check(plot.slx_savetofile(png), "the PNG was not saved");
    Check(QImage(png).convertToFormat(QImage::Format_RGB32) == image.convertToFormat(QImage::Format_RGB32),
          "the PNG does not hold the picture");
    Check(plot.slx_savetofile(svg), "the SVG was not saved");
    QFile file(svg);
    Check(file.open(QIODevice::ReadOnly) && file.readAll().contains("<svg"), "the SVG is no SVG");
    Check(QDir(dir.path()).mkdir("folder.png"), "the folder was not made");
    Check(!plot.slx_savetofile(dir.filePath("folder.png")) && !plot.slx_errortext().isEmpty(),
          "a folder was not refused with a message");
}
void ExplorerZoomsAtTheWheel()
{
    TSurflix plot;
    Prepare(plot);
    Check(plot.slx_drawfromfunction(QStringLiteral("sin(x)*cos(y)")) == 0, "the formula was refused");
    new SurfaceExplorer(&plot);
    const auto width = [&plot] { return plot.property("slx_drawxmax").toDouble() - plot.property("slx_drawxmin").toDouble(); };
    const double widthBefore = width();
    const QImage before = plot.slx_image();
    int changes = 0;
    QObject::connect(&plot, &TSurflix::settingsChanged, [&] { ++changes; });
    QEventLoop loop;
    QObject::connect(&plot, &TSurflix::plotted, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const QPointF at(200, 150);
    QWheelEvent wheel(at, plot.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &wheel);
    loop.exec();
    Check(changes > 0 && width() < widthBefore, "the wheel did not zoom through the setters");
    Check(plot.slx_image() != before, "the zoomed view was not drawn");
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    GridOfAFormula();
    PointsFromMemoryAndFromAFile();
    SignalsReachConnectedSlots();
    AutoRedrawFollowsAResize();
    PictureSavedAndTaken();
    ExplorerZoomsAtTheWheel();
    if (failures == 0)
        std::puts("surflix_consumer: plotted in code");
    return failures == 0 ? 0 : 1;
}
