// A formula plot whose samples worker threads evaluate ahead of the passes against the same plot
// evaluated by the passes themselves: the same pixels, the same state of the control afterwards,
// and the same floating-point error at the same sample.
#include "BandsAhead.h"
#include "CanvasRecord.h"
#include "EvaluationThreadingScope.h"
#include "PlotCase.h"
#include "Presets.h"
#include "Surflix.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cfenv>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Threading = EvaluationThreadingScope;

// Threads for every pass, however small.
constexpr int forcedWorkers = 3;
Threading threaded() { return Threading(forcedWorkers, 0); }
Threading singleThread() { return Threading(0, 0); }

// A mesh four times finer than the demonstration's: 252 lines of 504 samples a pass, several
// lines to a band and many bands to a pass.
void finer(TSurflix& s)
{
    SurflixAccess(s).Fslx_fun_xlinestep /= 4;
    SurflixAccess(s).Fslx_fun_zlinestep /= 4;
    SurflixAccess(s).Fslx_fun_step /= 4;
}

void turned(TSurflix& s)
{
    SurflixAccess(s).Fslx_azimuth = 150;
    SurflixAccess(s).Fslx_tilt = 15;
}

// A canvas that keeps a record, whose lines run where the samples really lie.
void recorded(TSurflix& s)
{
    s.Canvas()->StartRecording();
}

void prepare(TSurflix& s, const PlotCase& c)
{
    PrepareControl(s, 400, 300, [&](TSurflix& t) {
        finer(t);
        c.settings(t);
    });
    // The same start state, as the validation reads the variable values that a plot leaves.
    SurflixAccess(s).Fvarvalues[0] = 0.25;
    SurflixAccess(s).Fvarvalues[1] = -1.5;
    s.Ferrorpos = -7;
}

// The samples that the plots' pick records find near every fifth pixel of each fifth row.
::testing::AssertionResult picksAgree(TSurflix& a, TSurflix& b)
{
    for (int y = 0; y < a.height(); y += 5)
        for (int x = 0; x < a.width(); x += 5) {
            const std::optional<TPick> pa = SurflixAccess(a).Fpicks.Nearest(x, y), pb = SurflixAccess(b).Fpicks.Nearest(x, y);
            if (pa.has_value() != pb.has_value()
                || (pa && (pa->X != pb->X || pa->Y != pb->Y || pa->Values[0] != pb->Values[0]
                           || pa->Values[1] != pb->Values[1] || pa->Values[2] != pb->Values[2])))
                return ::testing::AssertionFailure() << "near (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// The two canvases' records, where they keep one, shape by shape.
::testing::AssertionResult recordsAgree(TSurflix& a, TSurflix& b)
{
    const CanvasRecord *ra = a.Canvas()->Record(), *rb = b.Canvas()->Record();
    if (!ra || !rb)
        return ra == rb ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "one record";
    if (ra->Shapes().size() != rb->Shapes().size())
        return ::testing::AssertionFailure() << ra->Shapes().size() << " shapes against " << rb->Shapes().size();
    for (std::size_t i = 0; i < ra->Shapes().size(); ++i) {
        const CanvasRecord::Shape &p = ra->Shapes()[i], &q = rb->Shapes()[i];
        const auto fields = [](const CanvasRecord::Shape& r) {
            return std::tuple(r.kind, r.color, r.x1, r.y1, r.x2, r.y2, r.text, r.rx1, r.ry1, r.rx2, r.ry2);
        };
        if (fields(p) != fields(q))
            return ::testing::AssertionFailure() << "shape " << i;
    }
    return ::testing::AssertionSuccess();
}

// Prepares and draws `plot` again, up to a bound, until a worker has filled a band of it: a
// worker may not get a core at once on a busy machine, and the pass fills every band that no
// worker has begun. Whether one has.
bool plotUntilAWorkerFills(const std::function<void()>& plot)
{
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const long long before = surflix::BandsAhead::filledByWorkers();
        plot();
        if (surflix::BandsAhead::filledByWorkers() > before)
            return true;
    }
    return false;
}

class ThreadedEvaluation : public ::testing::TestWithParam<PlotCase> {
protected:
    TSurflix threadedPlot;
    TSurflix ownPlot;
};

TEST_P(ThreadedEvaluation, DrawsWhatThePassEvaluatingItsOwnSamplesDraws)
{
    const char* formula = GetParam().formula.c_str();
    prepare(threadedPlot, GetParam());
    prepare(ownPlot, GetParam());
    std::string threadedError, ownError;
    {
        const Threading threading = singleThread();
        ownError = ErrorOf([&] { ownPlot.slx_drawfromfunction(formula); });
    }
    bool workerFilled;
    {
        const Threading threading = threaded();
        workerFilled = plotUntilAWorkerFills([&] {
            prepare(threadedPlot, GetParam());
            threadedError = ErrorOf([&] { threadedPlot.slx_drawfromfunction(formula); });
        });
    }
    // A plot that an error ends at its first sample may stop before any worker has begun.
    if (ownError.empty()) {
        EXPECT_TRUE(workerFilled) << "no worker filled a band: the comparison saw only the pass";
    }

    EXPECT_EQ(threadedError, ownError);
    EXPECT_TRUE(threadedPlot.Picture()->Bitmap()->Image() == ownPlot.Picture()->Bitmap()->Image());
    EXPECT_EQ(threadedPlot.Ferrorcode, ownPlot.Ferrorcode);
    EXPECT_EQ(threadedPlot.Ferrorpos, ownPlot.Ferrorpos);
    EXPECT_EQ(SurflixAccess(threadedPlot).Fvarvalues[0], SurflixAccess(ownPlot).Fvarvalues[0]);
    EXPECT_EQ(SurflixAccess(threadedPlot).Fvarvalues[1], SurflixAccess(ownPlot).Fvarvalues[1]);
    EXPECT_EQ(SurflixAccess(threadedPlot).Fpicks.Size(), SurflixAccess(ownPlot).Fpicks.Size());
    EXPECT_TRUE(picksAgree(threadedPlot, ownPlot));
    EXPECT_TRUE(recordsAgree(threadedPlot, ownPlot));
}

// Plain formulas; value faults at some samples; floating-point errors that end the plot at its
// first sample (exp(x*50)) and halfway through the first pass (exp(-x*50)), while the workers
// are ahead.
INSTANTIATE_TEST_SUITE_P(Formulas, ThreadedEvaluation,
                         ::testing::Values(PlotCase{"sin(x)*sin(y)"}, PlotCase{"1/x"}, PlotCase{"ln(x*y)"},
                                           PlotCase{"sqrt(x)"}, PlotCase{"1/(x-y)+ln(x*y)"},
                                           PlotCase{"ln(y)+sin(x)y"}, PlotCase{"exp(x*50)"},
                                           PlotCase{"exp(-x*50)"}, PlotCase{"tg(x*5)*ctg(y)/10"}));

// The same in a turned view, whose passes walk from the other ends; with lines longer than
// a band; on a canvas that keeps a record, which takes the samples' real positions from the
// workers; and with an empty height range, whose mapping fails at the first sample.
INSTANTIATE_TEST_SUITE_P(
    Views, ThreadedEvaluation,
    ::testing::Values(PlotCase{"sin(x)*sin(y)", turned}, PlotCase{"1/x", turned}, PlotCase{"ln(x*y)", turned},
                      PlotCase{"sqrt(x)", turned}, PlotCase{"exp(x*50)", turned}, PlotCase{"exp(-x*50)", turned},
                      PlotCase{"1/(x+y)",
                               [](TSurflix& s) {
                                   SurflixAccess(s).Fslx_fun_xlinestep = 0.0007f;
                                   SurflixAccess(s).Fslx_fun_zlinestep = 0.0011f;
                                   SurflixAccess(s).Fslx_fun_step = 0.5f;
                               }},
                      PlotCase{"ln(x)*y",
                               [](TSurflix& s) {
                                   SurflixAccess(s).Fslx_fun_xlinestep = 0.0005f;
                                   SurflixAccess(s).Fslx_fun_step = 1.5f;
                                   SurflixAccess(s).Fslx_fun_drawvertlines = false;
                               }},
                      PlotCase{"sin(x)*sin(y)", recorded}, PlotCase{"ln(x*y)",
                                                                    [](TSurflix& s) {
                                                                        recorded(s);
                                                                        turned(s);
                                                                    }},
                      PlotCase{"exp(-x*50)", recorded},
                      PlotCase{"sin(x)", [](TSurflix& s) { SurflixAccess(s).Fslx_drawymax = SurflixAccess(s).Fslx_drawymin; }}));

// By default a pass of 65,536 samples or more has a worker a core beside its own thread; a
// smaller one has none.
TEST(ThreadedEvaluationWorkers, TheDefaultUsesWorkersForLargePassesOnly)
{
    if (surflix::usableCores() < 2)
        GTEST_SKIP() << "one core";
    TSurflix s;
    // 252 lines of 504 samples a pass.
    EXPECT_TRUE(plotUntilAWorkerFills([&] {
        prepare(s, PlotCase{"sin(x)*sin(y)"});
        s.slx_drawfromfunction("sin(x)*sin(y)");
    }));
    // Half as fine again: 126 lines of 252 samples.
    const long long before = surflix::BandsAhead::filledByWorkers();
    prepare(s, PlotCase{"sin(x)*sin(y)", [](TSurflix& t) {
                            SurflixAccess(t).Fslx_fun_xlinestep *= 2;
                            SurflixAccess(t).Fslx_fun_zlinestep *= 2;
                            SurflixAccess(t).Fslx_fun_step *= 2;
                        }});
    s.slx_drawfromfunction("sin(x)*sin(y)");
    EXPECT_EQ(surflix::BandsAhead::filledByWorkers(), before);
}

// The workers evaluate in the rounding mode of the thread that plots, as the pass would.
TEST(ThreadedEvaluationWorkers, RoundAsThePass)
{
    for (const int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // Exact in single precision where rounding to nearest, just above or below elsewhere.
        const PlotCase c{"x*3/3-y/7*7"};
        TSurflix threadedPlot, ownPlot;
        prepare(threadedPlot, c);
        prepare(ownPlot, c);
        ASSERT_EQ(std::fesetround(rounding), 0);
        bool workerFilled;
        {
            const Threading threading = threaded();
            workerFilled = plotUntilAWorkerFills([&] {
                prepare(threadedPlot, c);
                threadedPlot.slx_drawfromfunction(c.formula.c_str());
            });
        }
        {
            const Threading threading = singleThread();
            ownPlot.slx_drawfromfunction(c.formula.c_str());
        }
        std::fesetround(FE_TONEAREST);
        EXPECT_TRUE(workerFilled) << rounding;
        EXPECT_TRUE(threadedPlot.Picture()->Bitmap()->Image() == ownPlot.Picture()->Bitmap()->Image()) << rounding;
        EXPECT_EQ(SurflixAccess(threadedPlot).Fvarvalues[0], SurflixAccess(ownPlot).Fvarvalues[0]) << rounding;
        EXPECT_EQ(SurflixAccess(threadedPlot).Fvarvalues[1], SurflixAccess(ownPlot).Fvarvalues[1]) << rounding;
        EXPECT_TRUE(picksAgree(threadedPlot, ownPlot)) << rounding;
    }
}

// A pass takes one worker for each core beyond its own that the plotting thread may run on
// (taskset narrows them), as the cores are counted here one by one.
TEST(ThreadedEvaluationWorkers, OneACoreBesideThePass)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &all))
            cores.push_back(core);
    ASSERT_FALSE(cores.empty());
    const surflix::EvaluationThreading byDefault;
    EXPECT_EQ(byDefault.passWorkers(), static_cast<int>(cores.size()) - 1);
    for (const std::size_t allowed : {1u, 2u, 3u}) {
        if (allowed >= cores.size())
            break;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < allowed; ++i)
            CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        const int workers = byDefault.passWorkers();
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(workers, static_cast<int>(allowed) - 1) << allowed << " cores";
    }
    // A count set outright holds whatever the cores.
    EXPECT_EQ((surflix::EvaluationThreading{forcedWorkers, 0}.passWorkers()), forcedWorkers);
    EXPECT_EQ((surflix::EvaluationThreading{0, 0}.passWorkers()), 0);
}

// On one core the plots start no workers of their own accord: the pass does what they would.
// The affinity is the calling thread's, which is the one that plots.
TEST(ThreadedEvaluationWorkers, StayAwayOnASingleCore)
{
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int cores = surflix::usableCores();
    const Threading threading(surflix::EvaluationThreading::perCore, 0);
    TSurflix s;
    prepare(s, PlotCase{"sin(x)*sin(y)"});
    const long long before = surflix::BandsAhead::filledByWorkers();
    s.slx_drawfromfunction("sin(x)*sin(y)");
    const long long after = surflix::BandsAhead::filledByWorkers();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(cores, 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(surflix::usableCores(), CPU_COUNT(&all));
}

} // namespace
