// The command-line renderer, run in-process: statuses, messages and written pictures.
#include "Presets.h"
#include "CanvasRecord.h"
#include "FlatBlocks.h"
#include "FolderEntries.h"
#include "PdfContent.h"
#include "ChildCase.h"
#include "RenderRun.h"
#include "Surflix.h"
#include "MathErrors.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <set>

namespace {
// The same plot drawn by a control directly; `plot` draws on the cleared control.
QImage DirectPlot(QSize size, const std::function<int(TSurflix&)>& plot)
{
    // A fresh control for each call, so no property or pixel is carried over from an earlier plot.
    // It is sized first, given the demonstration values and cleared, and the plot then draws on
    // that.
    TSurflix surflix;
    surflix.resize(size);
    ApplyDemonstrationValues(surflix);
    surflix.slx_cleargraph();
    // A non-zero return fails the calling test here, so a plot that went wrong cannot quietly
    // serve as the expected picture.
    EXPECT_EQ(plot(surflix), 0);
    // QImage's comparison tells apart pictures of different formats, so both sides of a comparison
    // are brought to RGB32; callers convert the decoded file in the same way.
    return surflix.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32);
}

QImage DirectPlot(const char* formula, QSize size)
{
    // Wraps the formula as a plot for the overload above, so formula and point plots share one
    // setup.
    return DirectPlot(size, [&](TSurflix& surflix) { return surflix.slx_drawfromfunction(formula); });
}

// Every entry in the directory, hidden ones too, with its content.
QMap<QString, QByteArray> DirectoryContents(const QTemporaryDir& dir)
{
    // A map sorted by name, so two snapshots compare equal just when the names and the contents
    // agree, whatever order the directory lists them in.
    QMap<QString, QByteArray> contents;
    for (const QString& name : FolderEntries(dir.path()))
        contents.insert(name, ReadFile(dir.filePath(name)));
    return contents;
}

} // namespace

// GoogleTest builds a new fixture for each test and each parameter, so every run starts with an
// empty directory of its own, which QTemporaryDir removes when the fixture is destroyed.
class Renderer : public ::testing::Test {
protected:
    // Joins the name to the directory's path without creating or checking anything, so it serves
    // for files that must not exist as well.
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The name's ending chooses the format, in any case, and any other name a BMP; --format
// chooses whatever the name. Rasters hold the control's own pixels.
struct FormatCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    QStringList arguments; // up to the output option, which the file's path follows
    // Relative to the fixture's directory; the test turns it into a full path.
    const char* file;
    // The format expected, in capitals: it is passed to PictureSize and compared as written to
    // choose the further checks. SVG and PDF cases check the size alone.
    const char* format;
    // Repeats the formula in the arguments, because the expected raster is drawn from it. The two
    // must be changed together.
    const char* formula;
    // The picture's size in pixels. A case without --size expects 559 by 340, the size the
    // renderer starts from.
    QSize size;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of a dump of the struct's bytes.
void PrintTo(const FormatCase& value, std::ostream* out) { *out << value.name; }

// Joins the temporary directory to the parameter, so that GetParam and Path are both at hand in
// the test body.
class PictureFormats : public Renderer, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PictureFormats, FollowTheNameOrTheFormatOption)
{
    const FormatCase& c = GetParam();
    // The arguments stop at -o or --output, so the path appended here becomes that option's value.
    const RenderResult r = Render(c.arguments + QStringList{Path(c.file)});
    // Stops the test here, as the checks below would read a file that was not written.
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QByteArray bytes = ReadFile(Path(c.file));
    EXPECT_EQ(PictureSize(bytes, c.format), QSizeF(c.size));
    // A QByteArray rather than the bare pointer, so that == below compares the text and not two
    // addresses.
    const QByteArray format = c.format;
    if (format == "BMP") {
        // A BMP's file header of 14 bytes and info header of 40 come before the pixels. The check
        // also keeps the read at offset 28 inside the data.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), "BM");
        // Offset 28 holds the bits per pixel, stored little-endian whatever the host's byte order.
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
        // Adding 3 and clearing the two low bits rounds a row up to a multiple of 4. For 121
        // columns, 363 bytes become 364, and seven rows make a file of 54 + 2548 = 2602 bytes; 120
        // columns need 360 and no padding.
        EXPECT_EQ(bytes.size(), 54 + c.size.height() * ((c.size.width() * 3 + 3) & ~3)) << "rows 4-aligned";
    }
    if (format == "PNG") {
        // The first byte of a PNG signature is not a letter, so the text starts at index 1.
        EXPECT_EQ(bytes.mid(1, 3), "PNG");
    }
    if (format == "BMP" || format == "PNG") {
        // Both formats are lossless, so the decoded file must equal the direct plot pixel for
        // pixel, with no tolerance.
        EXPECT_EQ(QImage::fromData(bytes, c.format).convertToFormat(QImage::Format_RGB32), DirectPlot(c.formula, c.size));
    }
}

// The function at the end names each instance, as in
// Cases/PictureFormats.FollowTheNameOrTheFormatOption/BmpName, so a single case can be picked with
// a test filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFormats,
    ::testing::Values(
        FormatCase{"BmpName", {"-f", "sin(x)*sin(y)", "--size", "120x90", "-o"}, "plot.bmp", "BMP", "sin(x)*sin(y)", {120, 90}},
        FormatCase{"TxtName", {"-f", "sin(x)*sin(y)", "--size", "120x90", "-o"}, "plot.txt", "BMP", "sin(x)*sin(y)", {120, 90}},
        FormatCase{"NoEnding", {"-f", "sin(x)*sin(y)", "--size", "120x90", "-o"}, "plot", "BMP", "sin(x)*sin(y)", {120, 90}},
        // Rows of 121 * 3 bytes, padded by one.
        FormatCase{"BmpOfAnOddWidth", {"-f", "x", "--size", "121x7", "-o"}, "odd.bmp", "BMP", "x", {121, 7}},
        FormatCase{"PngNameInCapitals", {"--formula", "x*y", "--output"}, "plot.PNG", "PNG", "x*y", {559, 340}},
        FormatCase{"PngOptionOverABmpName", {"-f", "x", "--size", "20x10", "--format", "png", "-o"}, "a.bmp", "PNG", "x", {20, 10}},
        FormatCase{"BmpOptionOverAPngName", {"-f", "x", "--size", "20x10", "--format", "bmp", "-o"}, "b.png", "BMP", "x", {20, 10}},
        FormatCase{"SvgOptionOverAPngName", {"-f", "x", "--size", "120x90", "--format", "svg", "-o"}, "c.png", "SVG", "x", {120, 90}},
        FormatCase{"PdfOptionOverABmpName", {"-f", "x", "--size", "120x90", "--format", "pdf", "-o"}, "d.bmp", "PDF", "x", {120, 90}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectedFormula {
    // UTF-8 text, as the cases hold Polish letters; the test converts it explicitly.
    const char* formula;
    const char* message;
    int code;
    // Counted in bytes of the UTF-8 formula. In "ą+x+" the fault is at the end, position 5, since
    // ą takes two bytes.
    int position;
    // Counted in characters of the line as shown, so it can differ from the position either way.
    // "ą+x+" has position 5 but column 4, while "sin(\x7f" has position 5 but column 8, as its
    // last byte is shown as four characters.
    int caretColumn;
    // The formula as the diagnostic shows it: control characters escaped, so that they
    // cannot rewrite the terminal's title or line; nullptr when shown as given.
    const char* shown = nullptr;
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
    // The diagnostic is laid out by line: the message, the formula, then the caret. The size is
    // asserted before the indexing below.
    const QStringList lines = r.errors.split('\n');
    ASSERT_GE(lines.size(), 3);
    // The formula and the caret share an indent of two spaces, which is what puts the caret at
    // column n under the formula's character n.
    EXPECT_EQ(lines[1], "  " + QString::fromUtf8(c.shown ? c.shown : c.formula));
    EXPECT_EQ(lines[2], "  " + QString(c.caretColumn, ' ') + "^");
    // Looks at the whole diagnostic and lets newlines through as the sole control character below
    // 0x20. DEL and 0x85 lie above that bound, so for them it is the exact match of the formula
    // line that counts.
    for (const QChar ch : r.errors)
        EXPECT_TRUE(ch == '\n' || ch.unicode() >= 0x20) << "control character " << int(ch.unicode());
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

// The empty formula still gets its two lines: the formula line is just the indent, and the caret
// stands at column 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedFormulas,
    ::testing::Values(RejectedFormula{"sin(x", "Brak zamknięcia nawiasu", 1, 5, 5},
                      RejectedFormula{"x*-y", "Brak wyrażenia po prawej stronie operatora", 9, 2, 2},
                      RejectedFormula{"", "Wyrażenie puste", 10, 0, 0},
                      RejectedFormula{"ą+x+", "Brak wyrażenia po prawej stronie operatora", 9, 5, 4},
                      RejectedFormula{"żółw(x)", "Funkcja nie istnieje", 6, 0, 0},
                      RejectedFormula{"x+\x1b]0;title\a\x1b[2K\rOK", "Błąd w składni wyrażenia", 3, 2, 2,
                                      "x+\\x1B]0;title\\x07\\x1B[2K\\x0DOK"},
                      // The fault at the end, byte 3.
                      RejectedFormula{"\a\a+", "Brak wyrażenia po prawej stronie operatora", 9, 3, 9, "\\x07\\x07+"},
                      RejectedFormula{"sin(\x7f", "Brak zamknięcia nawiasu", 1, 5, 8, "sin(\\x7F"},
                      RejectedFormula{"ą\u0085x", "Błąd w składni wyrażenia", 3, 0, 0, "ą\\x85x"}));

struct UsageCase {
    // OUT stands for the output path, which is known only once the fixture has its directory.
    QStringList arguments;
    // A piece of the message that points to the faulty option, property or value, so the rest of
    // the wording can change freely.
    const char* mentions;
};

void PrintTo(const UsageCase& value, std::ostream* out) { *out << value.arguments.join(' ').toStdString(); }

// Instantiated twice, here with the general cases and further down with those for --pick; the
// prefixes Cases and Picks keep the two sets apart.
class UsageErrors : public Renderer, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitWithStatusTwoAndSayWhy)
{
    QStringList arguments = GetParam().arguments;
    // Replaces the text inside longer arguments too: OUT.svg becomes a path ending in out.bmp.svg,
    // so the name still chooses SVG. The match is case-sensitive, so lower-case text in an option
    // is left alone.
    arguments.replaceInStrings("OUT", Path("out.bmp"));
    const RenderResult r = Render(arguments);
    // Status 2 is for a wrong command line, as against 1 for a formula that does not parse.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errors.contains(GetParam().mentions)) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

// Besides malformed values, these hold well-formed ones that are out of place: objectName, which
// QObject itself declares, is no more settable than an invented name, and --scale is refused for a
// vector picture whether the name or --format chose it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(UsageCase{{}, "at least one of"}, UsageCase{{"-o", "OUT", "--top-color", "clRed"}, "before any input"},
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
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_fun_step=0"}, "slx_fun_step"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--scale", "0"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--scale", "9"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--scale", "x"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--scale", "2.5"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT.svg", "--scale", "2"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT.pdf", "--scale", "2"}, "--scale"},
                      UsageCase{{"-f", "x", "-o", "OUT.png", "--format", "pdf", "--scale", "2"}, "--scale"},
                      // Margins whose plot area wraps around the int range.
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_graphmargin=2147483647"}, "slx_graphmargin"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--set", "slx_graphmargin=-2147483647"}, "slx_graphmargin"},
                      UsageCase{{"-f", "x", "-o", "OUT", "--format", "gif"}, "--format"}));

TEST_F(Renderer, SetsPropertiesByNameFromTheStartingValues)
{
    // Renders x at 60 by 40 with the extra options and reads one pixel back. Each call replaces
    // p.png, so a result must be used before the next call, as it is below. The mask drops the
    // alpha byte, which pixel() sets to 0xFF.
    const auto pixel = [&](QStringList extra, int x, int y) {
        extra << "-f" << "x" << "--size" << "60x40" << "-o" << Path("p.png");
        const RenderResult r = Render(extra);
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return QImage(Path("p.png")).pixel(x, y) & 0xFFFFFF;
    };
    // Without --set the corner shows the demonstration canvas colour, black; the next lines change
    // that one property from there.
    EXPECT_EQ(pixel({}, 0, 0), 0x000000u);
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=clWhite"}, 0, 0), 0xFFFFFFu);
    // The # form is read as red, green, blue, so it comes back in the same order, unlike the
    // decimal form on the next line.
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=#123456"}, 0, 0), 0x123456u);
    EXPECT_EQ(pixel({"--set", "slx_cl_canvascolor=255"}, 0, 0), 0xFF0000u); // decimal TColor 0x0000FF is red
    // With no margin the plot area reaches the picture's edge, and the last pixel, (59, 39) of 60
    // by 40, still holds the canvas colour.
    EXPECT_EQ(pixel({"--set", "slx_graphmargin=0", "--set", "slx_cl_canvascolor=clBlue"}, 59, 39), 0x0000FFu);
}

TEST_F(Renderer, DesignDefaultsChangeTheStartingColors)
{
    // Gathers the distinct colours of the picture. PNG keeps them exactly, so a colour can be
    // looked up by its value without tolerance.
    const auto colors = [&](QStringList extra) {
        extra << "-f" << "sin(x)*sin(y)" << "--size" << "200x150" << "-o" << Path("c.png");
        EXPECT_EQ(Render(extra).status, 0);
        const QImage image(Path("c.png"));
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y) & 0xFFFFFF);
        return seen;
    };
    EXPECT_TRUE(colors({}).count(0xFF0000));                      // demonstration: clRed top
    const auto design = colors({"--design-defaults"});
    EXPECT_TRUE(design.count(0x800080));                            // design default: clPurple top
    EXPECT_TRUE(design.count(0x008000));                            // design default: clGreen under side
}

TEST_F(Renderer, PointFiles)
{
    WriteFile(Path("pts.txt"), "0 0 0\n1 1 1\n2 -1 3\n");
    const RenderResult r = Render({"-p", Path("pts.txt"), "-o", Path("pts.png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    // Kept in a variable because the lambda below passes a pointer into its bytes, which must stay
    // valid while the plot reads the file name.
    const QByteArray pointFile = Path("pts.txt").toLocal8Bit();
    // Neither side sets anything beyond the demonstration values, so the file must match the
    // direct plot at the default size exactly.
    EXPECT_EQ(QImage(Path("pts.png")).convertToFormat(QImage::Format_RGB32),
              DirectPlot({559, 340}, [&](TSurflix& surflix) { return surflix.slx_drawfrompoints(pointFile.constData()); }));

    // An input file that cannot be read has a status of its own, 3, and the message names the
    // file.
    const RenderResult missing = Render({"-p", Path("missing.txt"), "-o", Path("m.png")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(missing.errors.contains("missing.txt"));
    EXPECT_FALSE(QFile::exists(Path("m.png")));
}

// Values that the control cannot plot: refused before the plot (status 2), or ending it with a
// floating-point error (status 4). Either way nothing is written.
struct FailedPlot {
    // The end of the test's name, under the same limits as in FormatCase.
    const char* name;
    const char* formula;
    const char* assignment; // for --set, or nullptr
    // 2 when the value is refused before plotting, 4 when the plot itself fails; both are expected
    // unchanged with slx_nothrow set.
    int status;
    const char* mentions;
};

void PrintTo(const FailedPlot& value, std::ostream* out) { *out << value.name; }

class FailedPlots : public Renderer, public ::testing::WithParamInterface<FailedPlot> {};

// A plot that would report its faults without throwing them (slx_nothrow) ends the render as
// one that throws them does.
TEST_P(FailedPlots, ExitWithTheirStatusAndWriteNothing)
{
    const FailedPlot& c = GetParam();
    // Each case runs twice in the same directory. The output must be absent after both runs, so a
    // file left by the first would fail the second as well.
    for (const bool nothrow : {false, true}) {
        SCOPED_TRACE(nothrow ? "slx_nothrow set" : "slx_nothrow not set");
        QStringList arguments{"-f", c.formula, "-o", Path("out.bmp")};
        if (nothrow)
            arguments << "--set" << "slx_nothrow=true";
        // The formula alone causes the fault when there is no assignment.
        if (c.assignment)
            arguments << "--set" << c.assignment;
        const RenderResult r = Render(arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.errors.contains(c.mentions)) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Path("out.bmp")));
    }
}

// In numbers: 1e39 is beyond the largest float, about 3.4e38. The margin case gives 559 + 16776657
// = 16777216 columns, where Qt's widest widget has 16777215. exp passes the float range once its
// argument exceeds about 88.7, so x beyond 0.89 is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedPlots,
    ::testing::Values(
        FailedPlot{"FloatBeyondTheFloatRange", "x", "slx_fun_step=1e39", 2, "bad value '1e39' for slx_fun_step"},
        FailedPlot{"IntBeyondTheIntRange", "x", "slx_graphmargin=99999999999", 2,
                   "bad value '99999999999' for slx_graphmargin"},
        // 559 columns plus the margin's: one beyond the widest widget.
        FailedPlot{"MarginFarBelowZero", "x", "slx_graphmargin=-16776657", 2,
                   "slx_graphmargin must not widen the plot area"},
        FailedPlot{"InfiniteRangeEnd", "x", "slx_drawxmax=inf", 2, "slx_drawxmax must be a finite number"},
        FailedPlot{"ValueBeyondTheFloatRange", "exp(x*100)", nullptr, 4, "Floating point overflow"},
        FailedPlot{"RangeEndThatIsNoNumber", "x", "slx_drawymin=nan", 4, "Invalid floating point operation"},
        FailedPlot{"EmptyVerticalRange", "x", "slx_drawymax=-4", 4, "Floating point division by zero"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedOutput {
    const char* name;
    // A plain function pointer, so the lambdas given below must capture nothing; the directory
    // reaches them as the argument.
    QString (*target)(const QTemporaryDir& dir); // prepares the directory, gives the -o name
};

void PrintTo(const FailedOutput& value, std::ostream* out) { *out << value.name; }

class FailedOutputs : public Renderer, public ::testing::WithParamInterface<FailedOutput> {};

TEST_P(FailedOutputs, ExitWithStatusFiveAndLeaveTheDirectoryAsItWas)
{
    // Gives the directory something to lose: an empty one could show stray files but not damage to
    // an existing one.
    WriteFile(Path("keep.bmp"), "old content");
    // Runs before the snapshot, so anything the function prepares counts as part of the
    // directory's earlier state.
    const QString output = GetParam().target(dir);
    const auto before = DirectoryContents(dir);
    const RenderResult r = Render({"-f", "x", "-o", output});
    EXPECT_EQ(r.status, 5);
    // In the Directory case this is the last part of the temporary directory's own path, so the
    // check still has a name to look for.
    EXPECT_TRUE(r.errors.contains(QFileInfo(output).fileName())) << r.errors.toStdString();
    // The old files keep their content and no temporary file is left behind.
    EXPECT_EQ(DirectoryContents(dir), before);
}

// The missing directory is tried with a vector and a raster ending. The Directory case names an
// existing directory as the output.
INSTANTIATE_TEST_SUITE_P(
    Targets, FailedOutputs,
    ::testing::Values(
        FailedOutput{"MissingDirectorySvg", [](const QTemporaryDir& dir) { return dir.filePath("no/such/dir/x.svg"); }},
        FailedOutput{"MissingDirectory", [](const QTemporaryDir& dir) { return dir.filePath("no/such/dir/x.bmp"); }},
        FailedOutput{"Directory", [](const QTemporaryDir& dir) { return dir.path(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest name a directory takes is replaced like any other, in every format: the
// temporary file the new picture is written to first has a short name of its own.
class LongestName : public Renderer, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongestName, ReplacesTheOldFileAndLeavesNothingElse)
{
    // Pads the ending to 255 characters, the usual limit for a file name: 251 times k and then
    // ".bmp". A temporary name made by lengthening this one would be too long to create.
    const QString name = QString(255 - qstrlen(GetParam()), 'k') + GetParam();
    WriteFile(Path(name), "old picture");
    const RenderResult r = Render({"-f", "x", "--size", "60x40", "-o", Path(name)});
    EXPECT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_NE(ReadFile(Path(name)), "old picture");
    // The keys are the names found in the directory, so a leftover temporary file would show up as
    // a second one.
    EXPECT_EQ(DirectoryContents(dir).keys(), QStringList{name});
}

// Skips the dot, which a test name may not contain: ".PDF" gives the name PDF.
INSTANTIATE_TEST_SUITE_P(Formats, LongestName, ::testing::Values(".bmp", ".png", ".svg", ".PDF"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Permissions do not bind root: as root the case runs as nobody.
TEST_F(Renderer, ReadOnlyDirectoryKeepsTheOldFile)
{
    // Returns why the case could not run, or an empty string when it did. The folder to work in is
    // the one handed to the function.
    const std::string skipped = RunWithoutRoot(dir.path(), [](const QString& folder) {
        // One output that exists already and one that does not, as replacing and creating could
        // fail in different ways.
        const QString keep = folder + "/keep.bmp", fresh = folder + "/keep.png";
        WriteFile(keep, "old content");
        // Without write permission no entry can be added, renamed or removed, yet keep.bmp itself
        // stays writable. Writing over it in place would succeed, so the status 5 expected below
        // shows that the old file is replaced through a new entry.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const RenderResult bmp = Render({"-f", "x", "-o", keep});
        const RenderResult png = Render({"-f", "x", "-o", fresh});
        // Restored before the checks, so that the folder can be emptied again even when they fail.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(bmp.status, 5) << bmp.errors.toStdString();
        EXPECT_EQ(png.status, 5) << png.errors.toStdString();
        EXPECT_EQ(ReadFile(keep), "old content");
        EXPECT_EQ(FolderEntries(folder), QStringList{"keep.bmp"});
    });
    // Skipped here rather than inside the function, because GTEST_SKIP returns only from the
    // function it stands in.
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

TEST_F(Renderer, HelpAndVersion)
{
    const RenderResult help = Render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains("--formula"));
    EXPECT_TRUE(help.output.contains("--set"));
    // Listed by --help, so it answers too.
    EXPECT_TRUE(help.output.contains("--help-all"));
    const RenderResult helpAll = Render({"--help-all"});
    EXPECT_EQ(helpAll.status, 0) << helpAll.errors.toStdString();
    // Both options print the same text, so there is no longer list that --help leaves out.
    EXPECT_EQ(helpAll.output, help.output);
    const RenderResult version = Render({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.contains("1.0.0.19")) << version.output.toStdString();
}

// Raster pictures at N times the size, drawn at that resolution.
TEST_F(Renderer, ScaledPicturesAreDrawnAtTheirResolution)
{
    const QImage logical = DirectPlot("sin(x)*sin(y)", {200, 150});
    // The corner lies in the margin and so holds the canvas colour, which FlatBlockShare is given
    // as the background.
    const QRgb background = logical.pixel(0, 0);
    // A blow-up of the pixels is all flat 2x2 blocks. At 8 times, the strokes are 8 pixels
    // wide and mostly flat blocks themselves.
    const struct {
        const char* name;
        int scale;
        // The share of flat blocks must stay below this. It is higher at 8 times, where even a
        // properly drawn stroke covers many flat blocks.
        double mostFlat;
    } cases[] = {{"plot.png", 2, 0.5}, {"plot.bmp", 3, 0.5}, {"plot@8x.png", 8, 0.9}};
    for (const auto& [name, scale, mostFlat] : cases) {
        const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "200x150", "--scale", QString::number(scale), "-o", Path(name)});
        ASSERT_EQ(r.status, 0) << r.errors.toStdString();
        // The renderer notes on the error stream when it falls back to enlarged pixels, so an
        // empty stream shows that the shapes were drawn anew.
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.toStdString();
        const QImage scaled(Path(name));
        // Checked before the blocks are measured: at scale 3, 200 by 150 must give 600 by 450.
        ASSERT_EQ(scaled.size(), QSize(200, 150) * scale) << name;
        EXPECT_LT(FlatBlockShare(scaled, background), mostFlat) << name;
    }
    // A scale of 1 must change nothing, so this picture is compared exactly rather than by its
    // share of flat blocks.
    const RenderResult one = Render({"-f", "sin(x)*sin(y)", "--size", "200x150", "--scale", "1", "-o", Path("one.png")});
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(QImage(Path("one.png")).convertToFormat(QImage::Format_RGB32), logical);
}

namespace {
// The control's label texts for a plot, as its canvas records them; `plot` draws on the
// cleared control.
QStringList LabelTexts(QSize size, const std::function<int(TSurflix&)>& plot)
{
    TSurflix surflix;
    surflix.resize(size);
    ApplyDemonstrationValues(surflix);
    // Switched on before the clear and the plot, so that the record covers the labels they draw.
    surflix.Canvas()->StartRecording();
    surflix.slx_cleargraph();
    EXPECT_EQ(plot(surflix), 0);
    // A reference into the control's record, which ends with the control; the texts are therefore
    // copied into the returned list.
    const std::vector<QString>& texts = surflix.Canvas()->Record()->Texts();
    return QStringList(texts.begin(), texts.end());
}

// The SVG drawn on white at `size`; a white picture when it is no SVG.
QImage Rasterised(const QByteArray& svg, QSize size)
{
    QImage drawn(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before painting; what the SVG leaves
    // unpainted stays white.
    drawn.fill(Qt::white);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QPainter painter(&drawn);
    // Stretches the whole SVG to the picture's rectangle, so pixels correspond to the raster's
    // whatever units the SVG uses.
    renderer.render(&painter, QRectF(QPointF(), QSizeF(size)));
    return drawn;
}

// Each pixel as the plot colour nearest to it, so that smoothed edges count as the line.
QImage NearestPlotColors(const QImage& image, const std::vector<QRgb>& palette)
{
    QImage nearest = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < nearest.height(); ++y) {
        for (int x = 0; x < nearest.width(); ++x) {
            const QRgb pixel = nearest.pixel(x, y);
            // The sum of the differences in red, green and blue. With black and pure red in the
            // palette, an edge pixel of (128, 0, 0) is 128 from black and 127 from red, so it
            // counts as red.
            const auto distance = [pixel](QRgb c) {
                return std::abs(qRed(c) - qRed(pixel)) + std::abs(qGreen(c) - qGreen(pixel)) + std::abs(qBlue(c) - qBlue(pixel));
            };
            // The palette must not be empty, as the result of the search is dereferenced. Of two
            // colours equally near, the one listed first wins.
            nearest.setPixel(x, y, *std::min_element(palette.begin(), palette.end(), [&](QRgb a, QRgb b) { return distance(a) < distance(b); }));
        }
    }
    return nearest;
}

// The share of `reference`'s pixels of `colour` that have a pixel of that colour in
// `candidate` within one pixel.
double ShareMatchedNearby(const QImage& reference, const QImage& candidate, QRgb color)
{
    int total = 0, matched = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            if (reference.pixel(x, y) != color)
                continue;
            ++total;
            bool found = false;
            // Searches the pixel itself and its eight neighbours, ending at the first match.
            // valid() comes first in the test because a neighbour of an edge pixel may lie outside
            // the picture.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = candidate.valid(x + dx, y + dy) && candidate.pixel(x + dx, y + dy) == color;
            matched += found;
        }
    }
    // A colour missing from the reference gives 0 rather than a division by zero, so the callers'
    // lower bounds fail instead of passing on nothing. The measure goes one way, which is why
    // callers take it in both directions.
    return total == 0 ? 0.0 : double(matched) / total;
}
} // namespace

// The SVG holds the labels as text and shows the upper side where the raster does.
TEST_F(Renderer, SvgIsLinesAndTextsMatchingTheRaster)
{
    // Must equal the renderer's default, as the command below gives no --size.
    const QSize size(559, 340);
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "-o", Path("plot.SVG")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QByteArray svg = ReadFile(Path("plot.SVG"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_FALSE(svg.contains("<image")) << "no embedded raster";
    const QStringList labels = LabelTexts(size, [](TSurflix& surflix) { return surflix.slx_drawfromfunction("sin(x)*sin(y)"); });
    // Asserted so that the loop below cannot pass for lack of labels to look for.
    ASSERT_EQ(labels.size(), 7);
    for (const QString& label : labels)
        EXPECT_TRUE(svg.contains(">" + label.toUtf8() + "</text>")) << label.toStdString();

    EXPECT_EQ(PictureSize(svg, "SVG"), QSizeF(size));
    const QImage drawn = Rasterised(svg, size);

    // Never drawn on; it only supplies the demonstration colours, so the test repeats no colour
    // values.
    TSurflix colors;
    ApplyDemonstrationValues(colors);
    // Canvas, upper side, under side, axes and label text. A colour left out would have its pixels
    // counted as the nearest one remaining, which could spoil the shares below.
    const std::vector<QRgb> palette{ToRgb(SurflixAccess(colors).Fslx_cl_canvascolor), ToRgb(SurflixAccess(colors).Fslx_cl_topcolor),
                                    ToRgb(SurflixAccess(colors).Fslx_cl_bottomcolor), ToRgb(SurflixAccess(colors).Fslx_cl_axisescolor),
                                    ToRgb(SurflixAccess(colors).Fslx_cl_grtextcolor)};
    const QImage raster = DirectPlot("sin(x)*sin(y)", size);
    const QImage nearest = NearestPlotColors(drawn, palette);
    for (const TColor color : {SurflixAccess(colors).Fslx_cl_topcolor, SurflixAccess(colors).Fslx_cl_bottomcolor}) {
        // The first direction finds lines that the SVG lacks, the second lines that it adds. A
        // tenth may differ, since the SVG's edges are smoothed and the raster is drawn by other
        // means.
        EXPECT_GE(ShareMatchedNearby(raster, nearest, ToRgb(color)), 0.9) << color;
        EXPECT_GE(ShareMatchedNearby(nearest, raster, ToRgb(color)), 0.9) << color << ": nothing the raster lacks";
    }
}

// Markers are small shapes and labels are text, in SVG and in PDF alike: each shows the
// markers where the raster has them.
TEST_F(Renderer, VectorFormatsHoldMarkersAsShapesAndLabelsAsText)
{
    WriteFile(Path("p.txt"), "0 0 0\n1 2 3\n-1 -2 -3\n2 -1 1\n-2.5 1.5 -0.5\n");
    const QSize size(300, 200);
    // Held for the whole test, because the plot lambda passes a pointer into it each time it is
    // called.
    const QByteArray points = QFile::encodeName(Path("p.txt"));
    const auto plot = [&](TSurflix& surflix) { return surflix.slx_drawfrompoints(points.constData()); };
    const QStringList labels = LabelTexts(size, plot);
    ASSERT_GE(labels.size(), 3);
    const QImage raster = DirectPlot(size, plot);
    TSurflix colors;
    ApplyDemonstrationValues(colors);
    // The markers are looked for in the upper side's colour, which the point plot draws them in.
    const QRgb marker = ToRgb(SurflixAccess(colors).Fslx_cl_topcolor);
    // Every raster pixel in the marker colour, kept as the places where the PDF's strokes may end.
    std::vector<QPoint> markerPixels;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if ((raster.pixel(x, y) & 0xFFFFFF) == (marker & 0xFFFFFF))
                markerPixels.emplace_back(x, y);
    ASSERT_FALSE(markerPixels.empty());

    const RenderResult svgRun = Render({"-p", Path("p.txt"), "--size", "300x200", "-o", Path("p.svg")});
    ASSERT_EQ(svgRun.status, 0) << svgRun.errors.toStdString();
    const QByteArray svg = ReadFile(Path("p.svg"));
    EXPECT_FALSE(svg.contains("<image")) << "no embedded raster";
    for (const QString& label : labels)
        EXPECT_TRUE(svg.contains(">" + label.toUtf8() + "</text>")) << label.toStdString();
    // The palette leaves out the under side's colour, as the test looks for the markers alone.
    const QImage nearest = NearestPlotColors(Rasterised(svg, size), {ToRgb(SurflixAccess(colors).Fslx_cl_canvascolor), marker,
                                                      ToRgb(SurflixAccess(colors).Fslx_cl_axisescolor), ToRgb(SurflixAccess(colors).Fslx_cl_grtextcolor)});
    EXPECT_GE(ShareMatchedNearby(raster, nearest, marker), 0.9);
    EXPECT_GE(ShareMatchedNearby(nearest, raster, marker), 0.9) << "no marker the raster lacks";

    const RenderResult pdfRun = Render({"-p", Path("p.txt"), "--size", "300x200", "-o", Path("p.pdf")});
    ASSERT_EQ(pdfRun.status, 0) << pdfRun.errors.toStdString();
    const QByteArray pdf = ReadFile(Path("p.pdf"));
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "no embedded raster";
    // Stricter than for the SVG: the same texts, in the same order, and no others.
    EXPECT_EQ(PdfTexts(pdf), labels);
    const std::vector<QLineF> strokes = PdfLinesIn(pdf, marker);
    EXPECT_GE(strokes.size(), std::size_t(5)) << "a stroke at least for each point";
    // A stroke's ends lie on the raster's marker pixels, whose centres are half a pixel in.
    const auto nearAMarkerPixel = [&](QPointF end) {
        // Pixel (10, 20) has its centre at (10.5, 20.5). An end at (11.5, 20.5) is 1 away and
        // accepted; one at (12.5, 20.5) is 2 away and needs another marker pixel nearer to it.
        return std::any_of(markerPixels.begin(), markerPixels.end(), [&](QPoint pixel) {
            return QLineF(end, QPointF(pixel) + QPointF(0.5, 0.5)).length() <= 1.5;
        });
    };
    for (const QLineF& stroke : strokes) {
        // Rules out long lines in the marker colour, which could otherwise pass by having both
        // ends on markers.
        EXPECT_LE(stroke.length(), 10) << "a marker is a small shape";
        EXPECT_TRUE(nearAMarkerPixel(stroke.p1()) && nearAMarkerPixel(stroke.p2()))
            << stroke.x1() << "," << stroke.y1() << " to " << stroke.x2() << "," << stroke.y2();
    }
}

TEST_F(Renderer, PdfIsOnePageOfThePlotsSize)
{
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "300x200", "-o", Path("plot.pdf")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QByteArray pdf = ReadFile(Path("plot.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Trimmed because a line break may follow the end marker.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The line break is part of the search so that "/Type /Pages", the page tree's entry, is not
    // counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 1) << "one page";
    EXPECT_EQ(PictureSize(pdf, "PDF"), QSizeF(300, 200)) << "one point a pixel";
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "no embedded raster";
}

// A plot of more shapes than the record keeps is made from its pixels, and says so.
TEST_F(Renderer, TooManyShapesToRecordFallBackToThePixels)
{
    // Two strokes a plus marker: half as many again as the record keeps.
    const int points = int(CanvasRecord::Capacity * 3 / 4);
    QByteArray content;
    content.reserve(points * 16);
    // Spreads the points without randomness: x runs from -2.4 to 2.4, y from -2.4 to about 2.49
    // and z from 0 to about 2.73. The divisors 97, 89 and 83 are primes, so a triple comes back
    // only after 716539 points.
    for (int i = 0; i < points; ++i)
        content += QByteArray::number(i % 97 / 20.0 - 2.4) + ' ' + QByteArray::number(i % 89 / 18.0 - 2.4) + ' '
            + QByteArray::number(i % 83 / 30.0) + '\n';
    WriteFile(Path("many.txt"), content);
    const QSize size(160, 120);
    const QImage logical = DirectPlot(size, [&](TSurflix& surflix) {
        return surflix.slx_drawfrompoints(Path("many.txt").toLocal8Bit().constData());
    });

    const RenderResult png = Render({"-p", Path("many.txt"), "--size", "160x120", "--scale", "2", "-o", Path("many.png")});
    ASSERT_EQ(png.status, 0) << png.errors.toStdString();
    // The fallback is not a failure: the status stays 0 and a note goes to the error stream.
    EXPECT_TRUE(png.errors.contains("note")) << png.errors.toStdString();
    // QImage::scaled repeats pixels unless smoothing is asked for, so 160 by 120 becomes 320 by
    // 240 in plain 2x2 blocks, and the file must match exactly.
    EXPECT_EQ(QImage(Path("many.png")).convertToFormat(QImage::Format_RGB32), logical.scaled(size * 2))
        << "the pixels, each blown up to a 2x2 block";

    const RenderResult svg = Render({"-p", Path("many.txt"), "--size", "160x120", "-o", Path("many.svg")});
    ASSERT_EQ(svg.status, 0) << svg.errors.toStdString();
    EXPECT_TRUE(svg.errors.contains("note")) << svg.errors.toStdString();
    // The reverse of the other SVG tests: here the picture is expected to be embedded.
    EXPECT_TRUE(ReadFile(Path("many.svg")).contains("<image"));
}

// --pick: the values drawn nearest to a pixel, printed after the plot.
TEST_F(Renderer, PicksPrintThePointsOfAFileAtTheirPixels)
{
    WriteFile(Path("p.txt"), "0 0 0\n3.14 -1.7 0.3\n-3.14 -3.14 0\n");
    // Automatic sizing is off so that the ranges are not fitted to the file; the pixels given to
    // --pick depend on that. (52, 52) is the middle of 105 by 105, where the origin falls.
    const RenderResult r = Render({"-p", Path("p.txt"), "--size", "105x105", "--set", "slx_pointfun_autosize=false",
                                   "--set", "slx_pointtype=0", "--pick", "52,52", "--pick", "26,65", "--pick",
                                   "39,36", "--pick", "90,10", "-o", Path("p.bmp")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    // One line for each --pick in the order given, with none for a pixel that has no point nearby,
    // so lines can be matched to requests by their number.
    EXPECT_EQ(r.output, "0 0 0\n3.14 -1.7 0.3\n-3.14 -3.14 0\nnone\n");
}

// Every sample found carries numbers that read back as the floats the plot used: the
// formula's x and y, the value evaluate gives for them, and a pixel within the radius.
TEST_F(Renderer, FormulaPicksAgreeWithEvaluate)
{
    const char* formula = "sin(x)*sin(y)";
    QStringList arguments{"-f", formula, "-o", Path("s.bmp")};
    std::vector<QPoint> pixels;
    // Rows 0 to 323 and columns 0 to 546, that is 20 times 43 or 860 picks, spread over the plot
    // and its margins.
    for (int row = 0; row < 340; row += 17)
        for (int column = 0; column < 559; column += 13) {
            pixels.emplace_back(column, row);
            arguments << "--pick" << QString("%1,%2").arg(column).arg(row);
        }
    const RenderResult r = Render(arguments);
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QStringList lines = r.output.split('\n', Qt::SkipEmptyParts);
    // Needed before the loop below, which takes lines[i] as the answer for pixels[i].
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(pixels.size()));

    TSurflix projection; // the same ranges and plot area, to place the samples
    projection.resize(559, 340);
    ApplyDemonstrationValues(projection);
    projection.slx_cleargraph();
    float viewtan, viewangle, slant;
    // Computes the view values that slx_convertcoordinateto2D takes below; they stay the same for
    // all samples.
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
        // Widening a float to double is exact, so evaluate receives the very numbers printed.
        // Their order must match that of the names.
        const double variables[] = {x, y};
        int code = 0, position = 0;
        const long double value = evaluate(formula, code, position, 2, variables, names, 0);
        EXPECT_EQ(code, 0);
        // Compared exactly after rounding to float, so it holds only if the printed digits are
        // enough to restore the plotted value.
        EXPECT_EQ(ToSingle(value), f) << lines[i].toStdString();
        float planex, planey;
        // The arguments go in as y, value, x, not in the order in which they are printed.
        projection.slx_convertcoordinateto2D(y, f, x, viewtan, slant, planex, planey);
        const QPoint sample(projection.slx_convertxvaluetoscreen(planex), projection.slx_convertyvaluetoscreen(planey));
        const QPoint offset = sample - pixels[i];
        // The square of a radius of 5 pixels: an offset of (3, 4) gives 25 and passes, (4, 4)
        // gives 32 and fails.
        EXPECT_LE(QPoint::dotProduct(offset, offset), 25) << lines[i].toStdString() << " for " << pixels[i].x() << ","
                                                          << pixels[i].y();
    }
    // Lines saying none are skipped above, so without a lower bound the test would pass with
    // nothing found.
    EXPECT_GT(found, 50u);
    EXPECT_LT(found, pixels.size()) << "the margins hold nothing";
}

// Runs the test body of UsageErrors on further cases. Pixels count from 0, so 559,0 is one column
// past the default picture and 0,40 one row past 60 by 40. The message then states the picture's
// size, and with several picks it names the faulty one.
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
                      UsageCase{{"-f", "x", "-o", "OUT", "--pick"}, "pick"},
                      // The picked values and the picture would share standard output.
                      UsageCase{{"-f", "x", "-o", "-", "--pick", "1,1"}, "--pick"}));

// Point plots refuse the margins that formula plots refuse, as usage errors that write nothing,
// with the colour bar, ticks and titles on around them.
TEST_F(Renderer, PointPlotsRefuseMarginsAsFormulaPlotsDo)
{
    WriteFile(Path("p.txt"), "1 2 3\n4 5 6\n-1 0 2\n");
    // Minus 2 to the power of 30, then both ends of the int range. The lowest int has no positive
    // counterpart, so even negating it would overflow.
    for (const char* margin : {"-1073741824", "-2147483648", "2147483647"}) {
        SCOPED_TRACE(margin);
        // The annotations need room around the plot, so their layout works with the margin too; it
        // must still be refused with them on.
        const QStringList annotated = {"--set", QString("slx_graphmargin=") + margin, "--set", "slx_colorbyheight=true",
                                       "--set", "slx_ticks=true", "--set", "slx_xtitle=x"};
        const RenderResult points = Render(QStringList{"-p", Path("p.txt"), "-o", Path("p.png")} + annotated);
        EXPECT_EQ(points.status, 2) << points.errors.toStdString();
        EXPECT_TRUE(points.errors.contains("slx_graphmargin")) << points.errors.toStdString();
        // The same options with a formula, so that the two kinds of plot are held to one rule.
        const RenderResult formula = Render(QStringList{"-f", "x", "-o", Path("f.png")} + annotated);
        EXPECT_EQ(formula.status, 2) << formula.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Path("p.png")));
    }
}
