// The command-line renderer, run in-process: statuses, messages and written pictures.
#include "Presets.h"
#include "RenderCommand.h"
#include "Surflix.h"
#include "MathErrors.h"
#include "evaluate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <functional>
#include <set>
#include <unistd.h>

namespace {
struct RenderResult {
    int status;
    QString output;
    QString errors;
};

RenderResult Render(QStringList arguments)
{
    arguments.prepend("surflix-render");
    RenderResult result;
    QTextStream output(&result.output), errors(&result.errors);
    result.status = RunRender(arguments, output, errors);
    output.flush();
    errors.flush();
    return result;
}

// The same plot drawn by a control directly; `plot` draws on the cleared control.
QImage DirectPlot(QSize size, const std::function<int(TSurflix&)>& plot)
{
    TSurflix surflix;
    surflix.resize(size);
    ApplyDemonstrationValues(surflix);
    surflix.slx_cleargraph();
    EXPECT_EQ(plot(surflix), 0);
    return surflix.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32);
}

QImage DirectPlot(const char* formula, QSize size)
{
    return DirectPlot(size, [&](TSurflix& surflix) { return surflix.slx_drawfromfunction(formula); });
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file in the directory with its content.
QMap<QString, QByteArray> DirectoryContents(const QTemporaryDir& dir)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        contents.insert(name, ReadFile(dir.filePath(name)));
    return contents;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

class Renderer : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Renderer, WritesA24BitBmpWhateverTheExtension)
{
    for (const QString name : {"plot.bmp", "plot.txt", "plot"}) {
        const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "120x90", "-o", Path(name)});
        ASSERT_EQ(r.status, 0) << r.errors.toStdString();
        const QByteArray bmp = ReadFile(Path(name));
        ASSERT_GE(bmp.size(), 54);
        EXPECT_EQ(bmp.left(2), "BM");
        EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 120);
        EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 90);
        EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
        EXPECT_EQ(bmp.size(), 54 + 90 * 360); // rows of 120 * 3 bytes, already 4-aligned
        const QImage image = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image, DirectPlot("sin(x)*sin(y)", {120, 90})) << name.toStdString();
    }
}

TEST_F(Renderer, WritesPngForAPngName)
{
    const RenderResult r = Render({"--formula", "x*y", "--output", Path("plot.PNG")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QByteArray png = ReadFile(Path("plot.PNG"));
    EXPECT_EQ(png.mid(1, 3), "PNG");
    EXPECT_EQ(QImage::fromData(png).convertToFormat(QImage::Format_RGB32), DirectPlot("x*y", {559, 340}));
}

struct RejectedFormula {
    const char* formula;
    const char* message;
    int code;
    int position;
    int caretColumn;
};

class RejectedFormulas : public Renderer, public ::testing::WithParamInterface<RejectedFormula> {};

TEST_P(RejectedFormulas, ShowTheMessageCodeAndACaret)
{
    const RejectedFormula& c = GetParam();
    const RenderResult r = Render({"-f", QString::fromUtf8(c.formula), "-o", Path("out.bmp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.message))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QString("code %1, position %2").arg(c.code).arg(c.position)))
        << r.errors.toStdString();
    const QStringList lines = r.errors.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], "  " + QString::fromUtf8(c.formula));
    EXPECT_EQ(lines[2], "  " + QString(c.caretColumn, ' ') + "^");
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedFormulas,
    ::testing::Values(RejectedFormula{"sin(x", "Brak zamknięcia nawiasu", 1, 5, 5},
                      RejectedFormula{"x*-y", "Brak wyrażenia po prawej stronie operatora", 9, 2, 2},
                      RejectedFormula{"", "Wyrażenie puste", 10, 0, 0},
                      RejectedFormula{"ą+x+", "Brak wyrażenia po prawej stronie operatora", 9, 5, 4},
                      RejectedFormula{"żółw(x)", "Funkcja nie istnieje", 6, 0, 0}));

struct UsageCase {
    QStringList arguments;
    const char* mentions;
};

void PrintTo(const UsageCase& value, std::ostream* out) { *out << value.arguments.join(' ').toStdString(); }

class UsageErrors : public Renderer, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitWithStatusTwoAndSayWhy)
{
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("OUT", Path("out.bmp"));
    const RenderResult r = Render(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errors.contains(GetParam().mentions)) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(UsageCase{{}, "exactly one of"}, UsageCase{{"-f", "x", "-p", "a.txt", "-o", "OUT"}, "exactly one of"},
                      UsageCase{{"-f", "x"}, "--output"}, UsageCase{{"-f", "x", "-o", "OUT", "--bogus"}, "bogus"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--size", "12y4"}, "--size"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--size", "0x40"}, "--size"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--size", "16385x10"}, "--size"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_nothing=1"}, "unknown property"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "objectName=a"}, "unknown property"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_fun_step=0,1"}, "full stop"},
                      // A comma is never a group separator: these would otherwise read as 100, 1500, 1000.
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_fun_step=0,100"}, "full stop"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_drawxmax=1,500"}, "full stop"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_graphmargin=1,000"}, "whole number"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_drawaxises=yes"}, "true or false"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_cl_topcolor=clFoo"}, "colour"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_graphmargin"}, "name=value"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_fun_step=0"}, "slx_fun_step"}));

TEST_F(Renderer, SetsPropertiesByNameFromTheStartingValues)
{
    const auto pixel = [&](QStringList extra, int x, int y) {
        extra << "-f" << "x" << "--size" << "60x40" << "-o" << Path("p.png");
        const RenderResult r = Render(extra);
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return QImage(Path("p.png")).pixel(x, y) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel({}, 0, 0), 0x000000u);
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=clWhite"}, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=#123456"}, 0, 0), 0x123456u);
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=255"}, 0, 0), 0xFF0000u); // decimal TColor 0x0000FF is red
    EXPECT_EQ(pixel({"--set", "slx_graphmargin=0", "--set", "slx_cl_canvascolor=clBlue"}, 59, 39), 0x0000FFu);
}

TEST_F(Renderer, DesignDefaultsChangeTheStartingColours)
{
    const auto colours = [&](QStringList extra) {
        extra << "-f" << "sin(x)*sin(y)" << "--size" << "200x150" << "-o" << Path("c.png");
        EXPECT_EQ(Render(extra).status, 0);
        const QImage image(Path("c.png"));
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y) & 0xFFFFFF);
        return seen;
    };
    EXPECT_TRUE(colours({}).count(0xFF0000));                      // demonstration: clRed top
    const auto design = colours({"--design-defaults"});
    EXPECT_TRUE(design.count(0x800080));                            // design default: clPurple top
    EXPECT_TRUE(design.count(0x008000));                            // design default: clGreen under side
}

TEST_F(Renderer, PointFiles)
{
    WriteFile(Path("pts.txt"), "0 0 0\n1 1 1\n2 -1 3\n");
    const RenderResult r = Render({"-p", Path("pts.txt"), "-o", Path("pts.png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QByteArray pointFile = Path("pts.txt").toLocal8Bit();
    EXPECT_EQ(QImage(Path("pts.png")).convertToFormat(QImage::Format_RGB32),
              DirectPlot({559, 340}, [&](TSurflix& surflix) { return surflix.slx_drawfrompoints(pointFile.constData()); }));

    const RenderResult missing = Render({"-p", Path("missing.txt"), "-o", Path("m.png")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(missing.errors.contains("missing.txt"));
    EXPECT_FALSE(QFile::exists(Path("m.png")));
}

TEST_F(Renderer, FloatingPointErrorEndsThePlotWithStatusFour)
{
    const RenderResult r = Render({"-f", "exp(x*100)", "-o", Path("e.bmp")});
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(r.errors.contains("Floating point overflow")) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("e.bmp")));
}

struct FailedOutput {
    const char* name;
    QString (*target)(const QTemporaryDir& dir); // prepares the directory, gives the -o name
};

void PrintTo(const FailedOutput& value, std::ostream* out) { *out << value.name; }

class FailedOutputs : public Renderer, public ::testing::WithParamInterface<FailedOutput> {};

TEST_P(FailedOutputs, ExitWithStatusFiveAndLeaveTheDirectoryAsItWas)
{
    WriteFile(Path("keep.bmp"), "old content");
    const QString output = GetParam().target(dir);
    const auto before = DirectoryContents(dir);
    const RenderResult r = Render({"-f", "x", "-o", output});
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.errors.contains(QFileInfo(output).fileName())) << r.errors.toStdString();
    // The old files keep their content and no temporary file is left behind.
    EXPECT_EQ(DirectoryContents(dir), before);
}

namespace {
// The longest name a directory takes: there is no room for the name of the temporary
// file that the new picture is written to first. Unlike permissions, this binds root too.
QString ExistingFileWithTheLongestName(const QTemporaryDir& dir, const char* extension)
{
    const QString path = dir.filePath(QString(255 - qstrlen(extension), 'k') + extension);
    WriteFile(path, "old picture");
    return path;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedOutputs,
    ::testing::Values(
        FailedOutput{"LongBmpName", [](const QTemporaryDir& dir) { return ExistingFileWithTheLongestName(dir, ".bmp"); }},
        FailedOutput{"LongPngName", [](const QTemporaryDir& dir) { return ExistingFileWithTheLongestName(dir, ".png"); }},
        FailedOutput{"MissingDirectory", [](const QTemporaryDir& dir) { return dir.filePath("no/such/dir/x.bmp"); }},
        FailedOutput{"Directory", [](const QTemporaryDir& dir) { return dir.path(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Renderer, ReadOnlyDirectoryKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    WriteFile(Path("keep.bmp"), "old content");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const RenderResult bmp = Render({"-f", "x", "-o", Path("keep.bmp")});
    const RenderResult png = Render({"-f", "x", "-o", Path("keep.png")});
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(bmp.status, 5);
    EXPECT_EQ(png.status, 5);
    EXPECT_EQ(ReadFile(Path("keep.bmp")), "old content");
    EXPECT_FALSE(QFile::exists(Path("keep.png")));
}

TEST_F(Renderer, HelpAndVersion)
{
    const RenderResult help = Render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains("--formula"));
    EXPECT_TRUE(help.output.contains("--set"));
    const RenderResult version = Render({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.contains("1.0.0.19")) << version.output.toStdString();
}

// --pick: the values drawn nearest to a pixel, printed after the plot.
TEST_F(Renderer, PicksPrintThePointsOfAFileAtTheirPixels)
{
    WriteFile(Path("p.txt"), "0 0 0\n3.14 3.14 0\n-3.14 -3.14 0\n");
    const RenderResult r = Render({"-p", Path("p.txt"), "--size", "105x105", "--set", "slx_pointfun_autosize=false",
                                   "--set", "slx_pointtype=0", "--pick", "52,52", "--pick", "65,68", "--pick",
                                   "39,36", "--pick", "90,10", "-o", Path("p.bmp")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_EQ(r.output, "0 0 0\n3.14 3.14 0\n-3.14 -3.14 0\nnone\n");
}

// Every sample found carries numbers that read back as the floats the plot used: the
// formula's x and y, the value evaluate gives for them, and a pixel within the radius.
TEST_F(Renderer, FormulaPicksAgreeWithEvaluate)
{
    const char* formula = "sin(x)*sin(y)";
    QStringList arguments{"-f", formula, "-o", Path("s.bmp")};
    std::vector<QPoint> pixels;
    for (int row = 0; row < 340; row += 17)
        for (int column = 0; column < 559; column += 13) {
            pixels.emplace_back(column, row);
            arguments << "--pick" << QString("%1,%2").arg(column).arg(row);
        }
    const RenderResult r = Render(arguments);
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QStringList lines = r.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(pixels.size()));

    TSurflix projection; // the same ranges and plot area, to place the samples
    projection.resize(559, 340);
    ApplyDemonstrationValues(projection);
    projection.slx_cleargraph();
    float viewtan, viewangle, slant;
    projection.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const char* const names[] = {"x", "y"};
    std::size_t found = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (lines[i] == "none")
            continue;
        ++found;
        const QStringList numbers = lines[i].split(' ');
        ASSERT_EQ(numbers.size(), 3) << lines[i].toStdString();
        float x, y, f;
        bool read[3];
        x = numbers[0].toFloat(&read[0]);
        y = numbers[1].toFloat(&read[1]);
        f = numbers[2].toFloat(&read[2]);
        ASSERT_TRUE(read[0] && read[1] && read[2]) << lines[i].toStdString();
        const double variables[] = {x, y};
        int code = 0, position = 0;
        const long double value = evaluate(formula, code, position, 2, variables, names, 0);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ToSingle(value), f) << lines[i].toStdString();
        float planex, planey;
        projection.slx_convertcoordinateto2D(y, f, x, viewtan, slant, planex, planey);
        const QPoint sample(projection.slx_convertxvaluetoscreen(planex), projection.slx_convertyvaluetoscreen(planey));
        const QPoint offset = sample - pixels[i];
        EXPECT_LE(QPoint::dotProduct(offset, offset), 25) << lines[i].toStdString() << " for " << pixels[i].x() << ","
                                                          << pixels[i].y();
    }
    EXPECT_GT(found, 50u);
    EXPECT_LT(found, pixels.size()) << "the margins hold nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Picks, UsageErrors,
    ::testing::Values(UsageCase{{"-f", "x", "-o", "OUT", "--pick", "52"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "52,"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", ",52"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "a,b"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "1,2,3"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "-1,5"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "1.5,2"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", " 1,2"}, "--pick"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "559,0"}, "559x340"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--size", "60x40", "--pick", "0,40"}, "60x40"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick", "1,1", "--pick", "99999999,1"}, "99999999"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick"}, "pick"}));
