// surflix-render with several -f, -p and -d: one picture drawn in the order given, each input in
// its own colours, in the ranges of the first; --sweep in every style; picks and failures.
#include "DifferingPixels.h"
#include "Presets.h"
#include "RenderRun.h"
#include "Surflix.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {
constexpr int width = 240, height = 170;
const QString size = QString("%1x%2").arg(width).arg(height);

class SeveralInputs : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The picture that the renderer writes for `arguments`, at the test's size.
    QImage Rendered(QStringList arguments, const QString& name = "out.png")
    {
        arguments << "--size" << size << "-o" << Path(name);
        const RenderResult r = Render(arguments);
        EXPECT_EQ(r.status, 0) << arguments.join(' ').toStdString() << '\n' << r.errors.toStdString();
        return QImage(Path(name)).convertToFormat(QImage::Format_RGB32);
    }

    // A grid of heights over [-3, 3] × [-3, 3], as rows of x, depth and height, one scan a depth.
    QString GridFile(const QString& name, const std::function<double(double, double)>& f, double from = -3,
                     double to = 3)
    {
        QByteArray text;
        constexpr int nodes = 13;
        for (int r = 0; r < nodes; ++r) {
            const double depth = std::lerp(from, to, double(r) / (nodes - 1));
            for (int c = 0; c < nodes; ++c) {
                const double x = std::lerp(from, to, double(c) / (nodes - 1));
                text += QByteArray::number(x, 'g', 9) + ' ' + QByteArray::number(depth, 'g', 9) + ' '
                        + QByteArray::number(f(x, depth), 'g', 9) + '\n';
            }
            text += '\n';
        }
        WriteFile(Path(name), text);
        return Path(name);
    }

    QTemporaryDir dir;
};

QImage ImageOf(TSurflix& surflix)
{
    return surflix.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32);
}

int CountOf(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

struct Style {
    const char* name;
    TSurfaceStyle style;
};
const Style styles[] = {{"ssWire", SurfaceStyles::ssWire}, {"ssFilled", SurfaceStyles::ssFilled},
                        {"ssFilledWire", SurfaceStyles::ssFilledWire}};

// Without axes and labels, which each plot draws again over the ones before it.
const QStringList bare = {"--set", "slx_drawaxises=false", "--set", "slx_drawnumbers=false"};

// The same inputs drawn through the control: cleared once, each input in its colours, the
// inputs after the first added to the picture in an overlay.
using Step = std::function<void(TSurflix&)>;
QImage ThroughTheControl(TSurfaceStyle style, float azimuth, const std::vector<Step>& inputs)
{
    TSurflix surflix;
    surflix.resize(width, height);
    ApplyDemonstrationValues(surflix);
    surflix.set_slx_drawaxises(false);
    surflix.set_slx_drawnumbers(false);
    surflix.set_slx_surfacestyle(style);
    surflix.set_slx_azimuth(azimuth);
    surflix.set_slx_tilt(25);
    surflix.slx_cleargraph();
    const TColor top = surflix.slx_cl_topcolor(), bottom = surflix.slx_cl_bottomcolor();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        surflix.set_slx_cl_topcolor(top);
        surflix.set_slx_cl_bottomcolor(bottom);
        if (i == 1)
            surflix.slx_beginoverlay();
        inputs[i](surflix);
    }
    surflix.slx_endoverlay();
    return ImageOf(surflix);
}

// Every kind of input in one picture, in several orders and every style, is what the control
// draws of the same inputs in that order.
TEST_F(SeveralInputs, DrawWhatTheControlDrawsOfTheSameInputsInOrder)
{
    const QString grid = GridFile("plane.dat", [](double x, double z) { return 0.4 * x - 0.3 * z; });
    WriteFile(Path("points.txt"), "1 2 0.5\n-1 -2 1\n2 -1 -0.5\n0 0 0\n");
    const QString points = Path("points.txt");
    struct Input {
        QStringList arguments;
        Step step;
    };
    const Input waves{{"-f", "sin(x)*sin(y)", "--top-color", "clLime", "--bottom-color", "#0000FF"},
                      [](TSurflix& s) {
                          s.set_slx_cl_topcolor(clLime);
                          s.set_slx_cl_bottomcolor(clBlue);
                          ASSERT_EQ(s.slx_drawfromfunction("sin(x)*sin(y)"), 0);
                      }};
    const Input plane{{"-d", grid, "--top-color", "clYellow"}, [&](TSurflix& s) {
                          s.set_slx_cl_topcolor(clYellow);
                          ASSERT_EQ(s.slx_drawfromdatafile(grid), 0);
                      }};
    const Input markers{{"-p", points}, [&](TSurflix& s) { ASSERT_EQ(s.slx_drawfrompoints(points), 0); }};
    const Input ridge{{"-f", "x*x/5-y", "--bottom-color", "clAqua"}, [](TSurflix& s) {
                          s.set_slx_cl_bottomcolor(clAqua);
                          ASSERT_EQ(s.slx_drawfromfunction("x*x/5-y"), 0);
                      }};
    const std::vector<std::vector<Input>> cases = {
        {waves, plane}, {plane, waves}, {waves, markers, ridge}, {plane, markers, waves, ridge}, {markers, plane}};
    for (const Style& style : styles)
        for (std::size_t c = 0; c < cases.size(); ++c) {
            SCOPED_TRACE(testing::Message() << style.name << ", case " << c);
            QStringList arguments = bare;
            arguments << "--set" << QString("slx_surfacestyle=") + style.name << "--set" << "slx_azimuth=35"
                      << "--set" << "slx_tilt=25";
            std::vector<Step> steps;
            for (const Input& input : cases[c]) {
                arguments << input.arguments;
                steps.push_back(input.step);
            }
            const QImage rendered = Rendered(arguments);
            EXPECT_EQ(rendered, ThroughTheControl(style.style, 35, steps));
            // Each input is in the picture: it is not what the first input alone draws.
            EXPECT_GT(DifferingPixels(rendered, ThroughTheControl(style.style, 35, {steps.front()})), 20);
        }
}

// A second input within the first one's extent is drawn in the first one's ranges and frame:
// the picture is that of one file that holds both.
TEST_F(SeveralInputs, LaterInputsAreDrawnInTheRangesOfTheFirst)
{
    const auto bowl = [](double x, double z) { return (x * x + z * z) / 4 - 2; };
    const auto cap = [](double x, double z) { return 1.5 - (x * x + z * z) / 3; };
    const QString wide = GridFile("wide.dat", bowl), narrow = GridFile("narrow.dat", cap, -1.5, 1.5);
    WriteFile(Path("both.dat"), ReadFile(wide) + "\n" + ReadFile(narrow));
    WriteFile(Path("wide.txt"), "-3 -2 -1\n3 2 1\n0 -1 0.5\n");
    WriteFile(Path("narrow.txt"), "1 1 0.2\n-1 0.5 -0.3\n");
    WriteFile(Path("both.txt"), ReadFile(Path("wide.txt")) + ReadFile(Path("narrow.txt")));
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        QStringList common = bare;
        common << "--set" << QString("slx_surfacestyle=") + style.name;
        // Turned, the blocks of one file hide each other's wire, while a wire plot hides no later
        // plot; at the fixed view neither hides.
        if (style.style != SurfaceStyles::ssWire)
            common << "--set" << "slx_azimuth=30";
        const QImage two = Rendered(common + QStringList{"-d", wide, "-d", narrow});
        EXPECT_EQ(two, Rendered(common + QStringList{"-d", Path("both.dat")}));
        // Fitted again to itself, the narrow cap would come out larger.
        EXPECT_GT(DifferingPixels(two, Rendered(common + QStringList{"-d", wide})), 100);
        // Points sized automatically, as the demonstration's values do.
        EXPECT_EQ(Rendered(common + QStringList{"-p", Path("wide.txt"), "-p", Path("narrow.txt")}),
                  Rendered(common + QStringList{"-p", Path("both.txt")}));
    }
}

// Filled, whichever of two intersecting surfaces is nearer shows, in either order: only ties
// along the line where they cross may differ. Each is seen.
TEST_F(SeveralInputs, IntersectingFilledSurfacesComeOutAlikeInEitherOrder)
{
    QStringList common = bare;
    common << "--set" << "slx_surfacestyle=ssFilled" << "--set" << "slx_azimuth=250" << "--set" << "slx_tilt=30";
    const QStringList waves = {"-f", "sin(x)*sin(y)", "--top-color", "clLime"};
    const QStringList plane = {"-f", "0.3*x-0.2*y", "--top-color", "clBlue", "--bottom-color", "clYellow"};
    const QImage wavesFirst = Rendered(common + waves + plane);
    const QImage planeFirst = Rendered(common + plane + waves);
    EXPECT_LT(DifferingPixels(wavesFirst, planeFirst), 40);
    EXPECT_GT(DifferingPixels(wavesFirst, Rendered(common + waves)), 1000);
    EXPECT_GT(DifferingPixels(wavesFirst, Rendered(common + plane)), 1000);
}

// Unlit, every pixel of a fill is exactly its side's colour: each input shows in its own, and an
// input without colour options takes the picture's.
TEST_F(SeveralInputs, EachInputTakesTheColoursAfterIt)
{
    QStringList common = bare;
    common << "--set" << "slx_surfacestyle=ssFilled" << "--set" << "slx_lighting=lgNone" << "--set"
           << "slx_cl_topcolor=clFuchsia";
    // Two flat surfaces side by side in depth do not hide each other much, seen from above.
    const QImage picture = Rendered(common + QStringList{"-f", "2+0*x", "--top-color", "clLime", "-f", "-2+0*x"});
    EXPECT_GT(CountOf(picture, qRgb(0, 255, 0)), 1000) << "the first input in its own colour";
    EXPECT_GT(CountOf(picture, qRgb(255, 0, 255)), 1000) << "the second in the picture's";
    // The colour goes with the input before it, not the one after.
    const QImage moved = Rendered(common + QStringList{"-f", "2+0*x", "-f", "-2+0*x", "--top-color", "clLime"});
    EXPECT_NE(moved, picture);
    EXPECT_GT(CountOf(moved, qRgb(0, 255, 0)), 1000);
    EXPECT_GT(CountOf(moved, qRgb(255, 0, 255)), 1000);
    // Markers take the top colour of their input.
    WriteFile(Path("p.txt"), "0 0 0\n1 1 1\n-1 2 -1\n");
    const QImage markers = Rendered(QStringList{"-f", "x", "-p", Path("p.txt"), "--top-color", "clYellow"} + bare);
    EXPECT_EQ(CountOf(Rendered(QStringList{"-f", "x"} + bare), qRgb(255, 255, 0)), 0);
    EXPECT_GT(CountOf(markers, qRgb(255, 255, 0)), 0);
}

// Each frame of a sweep of several inputs is the picture that a run without --sweep makes at
// the frame's value, in every style.
TEST_F(SeveralInputs, SweepsInEveryStyleGiveWhatSingleRunsGive)
{
    const QString grid = GridFile("plane.dat", [](double x, double z) { return 0.4 * x - 0.3 * z; });
    const QStringList inputs = {"-f", "sin(x)*sin(y)", "--top-color", "clLime", "-d", grid};
    const double azimuths[] = {0, 60, 120};
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        const QStringList common = inputs + QStringList{"--set", QString("slx_surfacestyle=") + style.name, "--size", size};
        const RenderResult r = Render(common + QStringList{"--sweep", "slx_azimuth=0:120", "--frames", "3", "-o",
                                                           Path(QString(style.name) + "-%d.png")});
        ASSERT_EQ(r.status, 0) << r.errors.toStdString();
        QImage previous;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            const QImage swept =
                QImage(Path(QString("%1-%2.png").arg(style.name).arg(frame))).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(swept.isNull());
            const RenderResult single = Render(common + QStringList{"--set", "slx_azimuth=" + QString::number(azimuths[frame]),
                                                                    "-o", Path("single.png")});
            ASSERT_EQ(single.status, 0) << single.errors.toStdString();
            EXPECT_EQ(swept, QImage(Path("single.png")).convertToFormat(QImage::Format_RGB32));
            EXPECT_NE(swept, previous) << "the frames turn";
            previous = swept;
        }
    }
}

// --pick reads the whole picture: a marker of the second input, and the first input's surface
// away from it, as each alone gives them.
TEST_F(SeveralInputs, PicksFindWhatEveryInputDrew)
{
    WriteFile(Path("p.txt"), "0.5 1 0.25\n");
    const QStringList fixed = {"--set", "slx_pointfun_autosize=false", "--size", size, "-o", Path("o.png")};
    const auto picks = [&](const QStringList& inputs, const QStringList& pixels) {
        QStringList arguments = inputs + fixed;
        for (const QString& pixel : pixels)
            arguments << "--pick" << pixel;
        const RenderResult r = Render(arguments);
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return r.output.split('\n', Qt::SkipEmptyParts);
    };
    // The marker's pixel: the middle of its marker, alone in a picture of its own colour.
    const QImage alone =
        Rendered(QStringList{"-p", Path("p.txt"), "--top-color", "clLime", "--set", "slx_pointfun_autosize=false"} + bare);
    QPoint sum;
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((alone.pixel(x, y) & 0xFFFFFF) == 0x00FF00) {
                sum += QPoint(x, y);
                ++count;
            }
    ASSERT_GT(count, 0);
    const QString markerPixel = QString("%1,%2").arg(sum.x() / count).arg(sum.y() / count);
    ASSERT_NE(picks({"-p", Path("p.txt")}, {markerPixel}).value(0), "none");
    const QString away = "20,150";
    const QStringList both = picks({"-f", "x*y/4", "-p", Path("p.txt")}, {markerPixel, away});
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0], picks({"-p", Path("p.txt")}, {markerPixel}).value(0));
    EXPECT_EQ(both[1], picks({"-f", "x*y/4"}, {away}).value(0));
    EXPECT_NE(both[1], "none");
}

// A second input that fails ends the render as it would alone, with the same status and
// message, told which input it is; no picture is written.
TEST_F(SeveralInputs, AFailingLaterInputReportsAsItWouldAlone)
{
    WriteFile(Path("binary.dat"), QByteArray("1 2 3\n\0\n", 8));
    const struct {
        QStringList input;
        const char* option;
    } cases[] = {
        {{"-f", "x+"}, "--formula"},
        {{"-f", "exp(1000*x)"}, "--formula"},
        {{"-p", Path("absent.txt")}, "--points"},
        {{"-d", Path("absent.dat")}, "--data"},
        {{"-d", Path("binary.dat")}, "--data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.join(' ').toStdString());
        const RenderResult alone = Render(c.input + QStringList{"-o", Path("alone.png")});
        ASSERT_NE(alone.status, 0);
        ASSERT_TRUE(alone.errors.startsWith("surflix-render: "));
        const RenderResult second = Render(QStringList{"-f", "x*y"} + c.input + QStringList{"-o", Path("second.png")});
        EXPECT_EQ(second.status, alone.status);
        EXPECT_EQ(second.errors, QString("surflix-render: input 2 of 2 (%1): ").arg(c.option) + alone.errors.mid(16));
        EXPECT_FALSE(QFile::exists(Path("second.png")));
    }
}

struct Usage {
    QStringList arguments;
    const char* says;
};

// What the several inputs still refuse, as usage errors that write nothing.
TEST_F(SeveralInputs, RefuseColoursWithoutTheirInput)
{
    const Usage cases[] = {
        {{"--top-color", "clRed", "-f", "x"}, "--top-color 'clRed' comes before any input"},
        {{"-f", "x", "--bottom-color", "clRed", "--bottom-color", "clBlue"},
         "--bottom-color is given twice after one --formula"},
        {{"-f", "x", "-f", "y", "--top-color", "clFoo"},
         "the colour of input 2 (--formula): bad value 'clFoo' for slx_cl_topcolor: expected a colour"},
        {{"-f", "x", "-p", Path("p.txt"), "--columns", "1:2:3"}, "--columns and --matrix go with --data"},
        {{"--set", "slx_azimuth=10"}, "give at least one of --formula, --points and --data"},
    };
    for (const Usage& c : cases) {
        const RenderResult r = Render(c.arguments + QStringList{"-o", Path("o.png")});
        EXPECT_EQ(r.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.errors.startsWith(QString("surflix-render: ") + c.says)) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Path("o.png")));
    }
}
} // namespace
