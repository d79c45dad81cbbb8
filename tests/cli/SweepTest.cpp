// surflix-render --sweep: a sequence of pictures with one float property stepped, named by a
// frame number in the output pattern.
#include "FrameSweep.h"
#include "Presets.h"
#include "RenderRun.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

namespace {
class Sweep : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir dir;
};

QImage TurnedPlot(float azimuth)
{
    TSurflix surflix;
    surflix.resize(200, 150);
    ApplyDemonstrationValues(surflix);
    SurflixAccess(surflix).Fslx_azimuth = azimuth;
    surflix.slx_cleargraph();
    EXPECT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    return surflix.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32);
}

TEST_F(Sweep, WritesEachFrameWithItsValueUnderItsNumber)
{
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "200x150", "--sweep", "slx_azimuth=0:90",
                                   "--frames", "3", "-o", Path("turn-%03d.png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.toStdString();
    EXPECT_EQ(Files(), QStringList({"turn-000.png", "turn-001.png", "turn-002.png"}));
    const float azimuths[] = {0, 45, 90};
    for (int frame = 0; frame < 3; ++frame) {
        const QImage written(Path(QString("turn-%1.png").arg(frame, 3, 10, QChar('0'))));
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), TurnedPlot(azimuths[frame])) << frame;
    }
}

TEST_F(Sweep, OneFrameTakesTheFirstValue)
{
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "200x150", "--sweep", "slx_azimuth=45:90",
                                   "--frames", "1", "-o", Path("one-%d.png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_EQ(QImage(Path("one-0.png")).convertToFormat(QImage::Format_RGB32), TurnedPlot(45));
}

TEST_F(Sweep, AFailedFrameStopsTheSweepAndKeepsTheFramesBefore)
{
    // The tilt reaches past straight above at the third frame.
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "--size", "120x90", "--sweep", "slx_tilt=0:90", "--frames",
                                   "4", "-o", Path("tilt-%d.bmp")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errors.contains("frame 2 of 4")) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("tilt-2.bmp")) << "the failing frame's file: " << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains("tilt-0.bmp")) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("slx_tilt")) << r.errors.toStdString();
    EXPECT_EQ(Files(), QStringList({"tilt-0.bmp", "tilt-1.bmp"}));
}

struct BadSweep {
    QStringList arguments;
    const char* mentions;
};

void PrintTo(const BadSweep& value, std::ostream* out) { *out << value.arguments.join(' ').toStdString(); }

class BadSweeps : public Sweep, public ::testing::WithParamInterface<BadSweep> {};

TEST_P(BadSweeps, AreUsageErrorsThatWriteNothing)
{
    QStringList arguments = {"-f", "x"};
    arguments << GetParam().arguments;
    arguments.replaceInStrings("DIR/", dir.path() + '/');
    const RenderResult r = Render(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errors.contains(GetParam().mentions)) << r.errors.toStdString();
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
}

QStringList sweeping(const char* output, const char* sweep = "slx_azimuth=0:90", const char* frames = "3")
{
    return {"--sweep", sweep, "--frames", frames, "-o", QString("DIR/") + output};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSweeps,
    ::testing::Values(BadSweep{sweeping("turn.png"), "frame number"}, BadSweep{sweeping("t-%d-%d.png"), "frame number"},
                      BadSweep{sweeping("t-%s.png"), "frame number"}, BadSweep{sweeping("t-%d%n.png"), "frame number"},
                      BadSweep{sweeping("t-%s%d.png"), "frame number"}, BadSweep{sweeping("t-%100d.png"), "frame number"},
                      BadSweep{sweeping("t-%.3d.png"), "frame number"}, BadSweep{sweeping("t-%ld.png"), "frame number"},
                      BadSweep{sweeping("t-%%d.png"), "frame number"}, BadSweep{sweeping("t-%d%.png"), "frame number"},
                      BadSweep{sweeping("t-%*d.png"), "frame number"}, BadSweep{sweeping("t-%x.png"), "frame number"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0"), "--sweep"},
                      BadSweep{sweeping("t-%d.png", "slx_nothing=0:1"), "not a float property"},
                      BadSweep{sweeping("t-%d.png", "slx_drawaxises=0:1"), "not a float property"},
                      BadSweep{sweeping("t-%d.png", "slx_graphmargin=0:10"), "not a float property"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:inf"), "--sweep"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=nan:1"), "--sweep"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0,5:1"), "--sweep"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:90", "0"), "--frames"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:90", "-1"), "--frames"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:90", "x"), "--frames"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:90", "100001"), "--frames"},
                      BadSweep{{"--sweep", "slx_azimuth=0:1", "-o", "DIR/t-%d.png"}, "go together"},
                      BadSweep{{"--frames", "3", "-o", "DIR/t-%d.png"}, "go together"},
                      BadSweep{{"--sweep", "slx_azimuth=0:1", "--frames", "2", "-o", "-"}, "frame number"},
                      BadSweep{{"--sweep", "slx_azimuth=0:1", "--frames", "2", "--pick", "1,1", "-o", "DIR/t-%d.png"},
                               "--pick"},
                      // An end that a float cannot hold, at either end: refused before frame 0.
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=1e39:1"), "beyond the float range"},
                      BadSweep{sweeping("t-%d.png", "slx_azimuth=0:1e39"), "beyond the float range"},
                      BadSweep{sweeping("t-%d.png", "slx_drawxmin=-3.5e38:0"), "beyond the float range"},
                      // An option that names one thing, given twice.
                      BadSweep{{"--sweep", "slx_azimuth=0:1", "--sweep", "slx_tilt=0:1", "--frames", "2", "-o",
                                "DIR/t-%d.png"},
                               "--sweep is given 2 times"},
                      BadSweep{{"--sweep", "slx_azimuth=0:1", "--frames", "2", "--frames", "3", "-o", "DIR/t-%d.png"},
                               "--frames is given 2 times"},
                      // A colour given twice for the one input.
                      BadSweep{{"--top-color", "clRed", "--top-color", "clBlue", "--sweep", "slx_azimuth=0:1", "--frames",
                                "2", "-o", "DIR/t-%d.png"},
                               "--top-color is given twice"}));

// Both ends at the largest float: every frame, the last included, is a float the control takes.
TEST_F(Sweep, EndsAtTheLargestFloatWriteEveryFrame)
{
    const QString largest = QString::number(std::numeric_limits<float>::max(), 'g', 17);
    const RenderResult r = Render({"-f", "x", "--size", "60x40", "--sweep", "slx_azimuth=-" + largest + ':' + largest,
                                   "--frames", "3", "-o", Path("far-%d.bmp")});
    EXPECT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_EQ(Files(), QStringList({"far-0.bmp", "far-1.bmp", "far-2.bmp"}));
}

TEST(SweepValues, StayBetweenTheEndsAndEndAtTheLast)
{
    const double largest = std::numeric_limits<float>::max();
    for (const FrameSweep& sweep : {FrameSweep{"p", -largest, largest, 7}, FrameSweep{"p", largest, 0.1, 3},
                                   FrameSweep{"p", 0.1, 0.3, 3}, FrameSweep{"p", 1, 1e-30, 100000}}) {
        const double low = std::min(sweep.from, sweep.to), high = std::max(sweep.from, sweep.to);
        for (int frame = 0; frame < sweep.frames; frame += std::max(1, sweep.frames / 97)) {
            EXPECT_GE(sweep.ValueAt(frame), low) << frame;
            EXPECT_LE(sweep.ValueAt(frame), high) << frame;
        }
        EXPECT_EQ(sweep.ValueAt(0), sweep.from);
        EXPECT_EQ(sweep.ValueAt(sweep.frames - 1), sweep.to);
    }
}

struct NameCase {
    const char* pattern;
    int frame;
    const char* name;
};

class FrameNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FrameNames, PutTheNumberWhereTheConversionStands)
{
    QString error;
    const std::optional<FrameNamePattern> pattern = FrameNamePattern::Parse(GetParam().pattern, error);
    ASSERT_TRUE(pattern) << error.toStdString();
    EXPECT_EQ(pattern->NameOf(GetParam().frame), QByteArray(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameNames,
                         ::testing::Values(NameCase{"turn-%03d.png", 7, "turn-007.png"},
                                           NameCase{"turn-%03d.png", 1234, "turn-1234.png"},
                                           NameCase{"%d", 0, "0"}, NameCase{"a%i", 12, "a12"},
                                           NameCase{"[%-4d]", 5, "[5   ]"}, NameCase{"[%4d]", 5, "[   5]"},
                                           NameCase{"[%+d]", 5, "[+5]"}, NameCase{"[% 3d]", 5, "[  5]"},
                                           NameCase{"[%+05d]", 5, "[+0005]"}, NameCase{"[%-05d]", 5, "[5    ]"},
                                           NameCase{"100%%-%d.png", 3, "100%-3.png"}));
} // namespace
