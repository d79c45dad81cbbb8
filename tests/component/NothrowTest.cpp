// A plot's faults for a program that hears of them by result and signal only (slx_nothrow on):
// the same report, the same picture and the same remembered plot as when they are thrown.
#include "SurflixFixture.h"

#include "PropertyRefused.h"
#include "SurflixAccess.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {
const float infinity = std::numeric_limits<float>::infinity();

struct FaultCase {
    const char* name;
    std::function<void(TSurflix&)> settings;
    std::function<int(TSurflix&)> plot;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A 3 × 3 grid with one height beyond the float range.
const std::vector<float> infiniteHeight{0, 1, 0, 1, infinity, 1, 0, 1, 0};
const std::vector<float> flatGrid(9, 0.5f);

std::string PointFile()
{
    static QTemporaryDir dir;
    const std::string name = dir.filePath("points.txt").toStdString();
    std::ofstream(name) << "0 0 0\n1 1 1\n-1 2 -1\n";
    return name;
}

const FaultCase faultCases[] = {
    {"FormulaBeyondTheFloatRange", [](TSurflix&) {},
     [](TSurflix& s) { return s.slx_drawfromfunction("exp(100)^2"); }},
    {"FormulaWithARefusedStep", [](TSurflix& s) { s.set_slx_fun_step(0); },
     [](TSurflix& s) { return s.slx_drawfromfunction("x*y"); }},
    {"FormulaOverAnEmptyVerticalRange", [](TSurflix& s) { s.set_slx_drawymax(SurflixAccess(s).Fslx_drawymin); },
     [](TSurflix& s) { return s.slx_drawfromfunction("x"); }},
    {"GridWithAnInfiniteHeight", [](TSurflix&) {},
     [](TSurflix& s) { return s.slx_drawfromgrid(infiniteHeight, 3, 3); }},
    {"GridWithAnInfiniteRangeEnd", [](TSurflix& s) { s.set_slx_drawzmin(-infinity); },
     [](TSurflix& s) { return s.slx_drawfromgrid(flatGrid, 3, 3); }},
    {"PointsOverAnEmptyVerticalRange",
     [](TSurflix& s) {
         s.set_slx_pointfun_autosize(false);
         s.set_slx_drawymax(SurflixAccess(s).Fslx_drawymin);
     },
     [](TSurflix& s) { return s.slx_drawfrompoints(std::vector<float>{0, 0, 0, 1, 1, 1}); }},
    {"PointFileOverAnEmptyVerticalRange",
     [](TSurflix& s) {
         s.set_slx_pointfun_autosize(false);
         s.set_slx_drawymax(SurflixAccess(s).Fslx_drawymin);
     },
     [](TSurflix& s) { return s.slx_drawfrompoints(PointFile().c_str()); }},
};

// What a plot left: its result (or the error that ended it), its signals and the control's state.
struct Outcome {
    int result = 0;
    std::string thrown;        // the error's message; empty when nothing was thrown
    QList<QString> failures;   // plotFailed's messages
    int plotted = 0, rejected = 0;
    QImage picture;
    int lastdrawn = 0;
    std::string lastsource;
    QString errortext;
};

Outcome PlotOnce(bool nothrow, const FaultCase& c)
{
    TSurflix s;
    s.resize(200, 150);
    ApplyDemonstrationValues(s);
    s.set_slx_nothrow(nothrow);
    s.slx_cleargraph();
    EXPECT_EQ(s.slx_drawfromfunction("x+y"), 0);
    c.settings(s);
    QSignalSpy failed(&s, &TSurflix::plotFailed), plotted(&s, &TSurflix::plotted), rejected(&s, &TSurflix::formulaRejected);
    Outcome outcome;
    try {
        outcome.result = c.plot(s);
    } catch (const Exception& error) {
        outcome.thrown = error.what();
    }
    for (const QList<QVariant>& arguments : failed)
        outcome.failures << arguments.at(0).toString();
    outcome.plotted = int(plotted.count());
    outcome.rejected = int(rejected.count());
    outcome.picture = s.slx_image();
    outcome.lastdrawn = s.Flastdrawn;
    outcome.lastsource = SurflixAccess(s).Flastsource;
    outcome.errortext = s.slx_errortext();
    return outcome;
}
} // namespace

class PlotFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PlotFaults, AreThrownAfterPlotFailedByDefault)
{
    const Outcome off = PlotOnce(false, GetParam());
    ASSERT_FALSE(off.thrown.empty()) << "the plot ended without an error";
    ASSERT_EQ(off.failures.size(), 1);
    EXPECT_EQ(off.failures[0].toStdString(), off.thrown);
    EXPECT_EQ(off.plotted + off.rejected, 0);
}

TEST_P(PlotFaults, WithNothrowAreReportedByResultAndSignalAlone)
{
    const Outcome off = PlotOnce(false, GetParam());
    const Outcome on = PlotOnce(true, GetParam());
    EXPECT_TRUE(on.thrown.empty()) << on.thrown;
    EXPECT_EQ(on.result, TSurflix::plotFaulted);
    ASSERT_EQ(on.failures.size(), 1);
    EXPECT_EQ(on.failures, off.failures);
    EXPECT_EQ(on.errortext, off.errortext);
    EXPECT_EQ(on.plotted + on.rejected, 0);
    // What was drawn until the fault stays, and the plot before it stays remembered.
    EXPECT_EQ(on.picture, off.picture);
    EXPECT_EQ(on.lastdrawn, off.lastdrawn);
    EXPECT_EQ(on.lastsource, off.lastsource);
    EXPECT_EQ(on.lastdrawn, TSurflix::drawnFormula);
    EXPECT_EQ(on.lastsource, "x+y");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotFaults, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The setting changes only how faults reach the program: plots that succeed or are refused give
// what they give without it.
TEST(Nothrow, LeavesPlotsWithoutFaultsAsTheyAre)
{
    const struct {
        const char* name;
        std::function<int(TSurflix&)> plot;
    } cases[] = {
        {"formula", [](TSurflix& s) { return s.slx_drawfromfunction("sin(x)*y"); }},
        {"refused formula", [](TSurflix& s) { return s.slx_drawfromfunction("sin(x"); }},
        {"grid", [](TSurflix& s) { return s.slx_drawfromgrid(flatGrid, 3, 3); }},
        {"refused grid", [](TSurflix& s) { return s.slx_drawfromgrid(flatGrid, 9, 1); }},
        {"missing point file", [](TSurflix& s) { return s.slx_drawfrompoints("/nonexistent/points.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSurflix off, on;
        for (TSurflix* s : {&off, &on}) {
            s->resize(160, 120);
            ApplyDemonstrationValues(*s);
            s->slx_cleargraph();
        }
        on.set_slx_nothrow(true);
        EXPECT_EQ(c.plot(on), c.plot(off));
        EXPECT_EQ(on.slx_image(), off.slx_image());
        EXPECT_EQ(on.slx_errortext(), off.slx_errortext());
    }
}

// A redraw has no result: with the setting on, plotFailed alone tells of its fault.
TEST(Nothrow, RedrawReportsItsFaultBySignal)
{
    TSurflix s;
    s.resize(160, 120);
    ApplyDemonstrationValues(s);
    s.set_slx_nothrow(true);
    s.slx_cleargraph();
    ASSERT_EQ(s.slx_drawfromfunction("x*y"), 0);
    s.set_slx_fun_step(0);
    QSignalSpy failed(&s, &TSurflix::plotFailed), plotted(&s, &TSurflix::plotted);
    EXPECT_NO_THROW(s.slx_redrawlast());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("The step property slx_fun_step"));
    EXPECT_EQ(plotted.count(), 0);
    s.set_slx_nothrow(false);
    EXPECT_THROW(s.slx_redrawlast(), EPropertyRefused);
    EXPECT_EQ(failed.count(), 2);
}

TEST(Nothrow, IsStoredByNameAndOffByDefault)
{
    TSurflix s;
    EXPECT_FALSE(s.slx_nothrow());
    QSignalSpy changes(&s, &TSurflix::settingsChanged);
    ASSERT_TRUE(s.setProperty("slx_nothrow", true));
    EXPECT_TRUE(s.slx_nothrow());
    EXPECT_EQ(changes.count(), 1);
    s.set_slx_nothrow(false);
    EXPECT_FALSE(s.property("slx_nothrow").toBool());
    EXPECT_EQ(changes.count(), 2);
}
