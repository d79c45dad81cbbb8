// A plot through the compiled formula against the same plot drawn with the reference loop of the
// passes, which calls oblicz (and so evaluate) at every sample: the same pixels, the same state of
// the control afterwards, and the same floating-point error at the same sample.
#include "DemonstrationFormulas.h"
#include "MathErrors.h"
#include "PlotCase.h"
#include "Presets.h"
#include "Surflix.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The difference is taken in long double and brought back through ToSingle at every step. Callers
// feed the result into the next call, so rounding accumulates along a line; computing top - n *
// step instead could give other coordinates and so other pixels.
float stepDown(float coordinate, float step)
{
    return ToSingle(static_cast<long double>(coordinate) - step);
}

// One pass as the passes were written before the formula was compiled: oblicz at each sample.
void referencePass(TSurflix& s, bool horizontal)
{
    if (!(horizontal ? SurflixAccess(s).Fslx_fun_drawhorizlines : SurflixAccess(s).Fslx_fun_drawvertlines))
        return;
    // A horizontal pass holds z on each line and samples along x; a vertical pass swaps the two.
    // Both run from the maximum down to the minimum.
    const float lineTop = horizontal ? SurflixAccess(s).Fslx_drawzmax : SurflixAccess(s).Fslx_drawxmax;
    const float lineBottom = horizontal ? SurflixAccess(s).Fslx_drawzmin : SurflixAccess(s).Fslx_drawxmin;
    const float sampleTop = horizontal ? SurflixAccess(s).Fslx_drawxmax : SurflixAccess(s).Fslx_drawzmax;
    const float sampleBottom = horizontal ? SurflixAccess(s).Fslx_drawxmin : SurflixAccess(s).Fslx_drawzmin;
    const float sampleStep = horizontal ? SurflixAccess(s).Fslx_fun_xlinestep : SurflixAccess(s).Fslx_fun_zlinestep;

    // One entry for each column from 0 to Fright: 399 gives 400 entries. The max keeps a negative
    // Fright from wrapping to a huge size; -5 gives 1.
    const std::size_t columns = static_cast<std::size_t>(std::max(s.Fright, 0)) + 1;
    std::vector<int> lower(columns), upper(columns);
    float viewtan, viewangle, slant;
    // The arrays are local to the call, so the second pass starts with new ones, not with what the
    // first left in them.
    s.slx_angleofview(viewtan, viewangle, slant, lower.data(), upper.data());
    TColor color = SurflixAccess(s).Fslx_cl_topcolor;
    struct Sample {
        float planex, planey;
        int visible;
    };
    float line = lineTop;
    // Takes one sample: value, projection, then visibility. Every call hands test the same two
    // arrays and color, so samples must be taken once each and in drawing order. Note that oblicz
    // takes z before x.
    const auto sampleAt = [&](float along) {
        const float x = horizontal ? along : line;
        const float z = horizontal ? line : along;
        const float value = ToSingle(s.oblicz(z, x));
        Sample sample;
        s.slx_convertcoordinateto2D(x, value, z, viewtan, slant, sample.planex, sample.planey);
        sample.visible = s.test(sample.planex, sample.planey, color, lower.data(), upper.data());
        return sample;
    };
    // Both loops check after the step, so a line or sample that lands exactly on the minimum is
    // left out: from 1 to 0 by 0.5, lines stand at 1 and 0.5. Each line still takes at least two
    // samples, even if the first step already passes the minimum.
    do {
        float along = sampleTop;
        Sample previous = sampleAt(along);
        along = stepDown(along, sampleStep);
        do {
            const Sample current = sampleAt(along);
            // A segment needs both its ends visible and no error code after the current sample. In
            // point mode the same condition draws the previous sample, so drawing lags one sample
            // behind.
            if (s.Ferrorcode == 0 && previous.visible == 1 && current.visible == 1) {
                if (SurflixAccess(s).Fslx_fun_linedraw)
                    s.slx_line(previous.planex, previous.planey, current.planex, current.planey, color);
                else
                    s.slx_putpixel(previous.planex, previous.planey, color);
            }
            previous = current;
            along = stepDown(along, sampleStep);
        } while (along > sampleBottom);
        // The loop above draws only the earlier sample of each pair, so the last one on the line
        // gets its point here.
        if (!SurflixAccess(s).Fslx_fun_linedraw)
            s.slx_putpixel(previous.planex, previous.planey, color);
        // Lines are spaced by Fslx_fun_step in both passes, while the spacing of samples along a
        // line differs by axis.
        line = stepDown(line, SurflixAccess(s).Fslx_fun_step);
    } while (line > lineBottom);
}

// The formula plot with the reference passes, for formulas that the validation accepts.
void referencePlot(TSurflix& s, const char* formula)
{
    s.Ferrorcode = 0;
    const std::size_t length = std::strlen(formula);
    // The copy takes length + 1 characters, and make_unique zeroes the array, so the text ends in
    // two zero characters.
    SurflixAccess(s).Fexpr = std::make_unique<char[]>(length + 2);
    std::memcpy(SurflixAccess(s).Fexpr.get(), formula, length + 1);
    SurflixAccess fields(s);
    evaluate(fields.Fexpr.get(), s.Ferrorcode, s.Ferrorpos, fields.Fvarcount, fields.Fvarvalues, fields.Fvarnames, 0);
    // Codes 1 to 11 fail the test and return before anything is drawn; 0 and codes from 12 up go
    // on to the passes.
    ASSERT_FALSE(s.Ferrorcode > 0 && s.Ferrorcode < 12) << "rejected: " << formula;
    // Exactly one of the two axises calls runs: before the passes, so that the surface is drawn
    // over the axes, or after them.
    if (!SurflixAccess(s).Fslx_axisesoverdraw)
        s.axises();
    referencePass(s, true);
    referencePass(s, false);
    if (SurflixAccess(s).Fslx_axisesoverdraw)
        s.axises();
    if (SurflixAccess(s).Fslx_drawnumbers)
        s.numbers();
    // Set last, so an error that ends the plot at a sample leaves both fields as they were.
    s.Flastdrawn = TSurflix::drawnFormula;
    SurflixAccess(s).Flastsource = formula;
}

// Holds two separate controls, given the same settings for each case, so that one plot's state
// cannot reach the other.
class CompiledSurface : public ::testing::TestWithParam<PlotCase> {
protected:
    void prepare(TSurflix& s)
    {
        s.resize(400, 300);
        ApplyDemonstrationValues(s);
        // The case's settings come after the demonstration values so that they override them, and
        // before the graph is cleared.
        GetParam().settings(s);
        s.slx_cleargraph();
    }

    TSurflix compiled;
    TSurflix reference;
};

TEST_P(CompiledSurface, DrawsWhatEvaluateAtEverySampleDraws)
{
    const char* formula = GetParam().formula.c_str();
    // The same start state, as the validation reads the variable values that a plot leaves.
    for (TSurflix* s : {&compiled, &reference}) {
        prepare(*s);
        SurflixAccess(*s).Fvarvalues[0] = 0.25;
        SurflixAccess(*s).Fvarvalues[1] = -1.5;
        // A start value that shows through if a plot never writes the position; both controls must
        // then still hold it.
        s->Ferrorpos = -7;
    }
    const std::string compiledError = ErrorOf([&] { compiled.slx_drawfromfunction(formula); });
    const std::string referenceError = ErrorOf([&] { referencePlot(reference, formula); });

    EXPECT_EQ(compiledError, referenceError);
    // Compared after an error too, so a plot that stops early must have drawn the same pixels up
    // to that sample.
    EXPECT_TRUE(compiled.Picture()->Bitmap()->Image() == reference.Picture()->Bitmap()->Image());
    EXPECT_EQ(compiled.Ferrorcode, reference.Ferrorcode);
    EXPECT_EQ(compiled.Ferrorpos, reference.Ferrorpos);
    EXPECT_EQ(SurflixAccess(compiled).Fvarvalues[0], SurflixAccess(reference).Fvarvalues[0]);
    EXPECT_EQ(SurflixAccess(compiled).Fvarvalues[1], SurflixAccess(reference).Fvarvalues[1]);
    // A plot ended by an error does not reach the lines that record it as drawn, so these hold
    // only for a completed one.
    if (compiledError.empty()) {
        EXPECT_EQ(compiled.Flastdrawn, 1);
        EXPECT_EQ(SurflixAccess(compiled).Flastsource, formula);
    }
}

std::vector<PlotCase> demonstrationCases()
{
    std::vector<PlotCase> cases;
    for (const char* formula : demonstrationFormulas)
        cases.push_back({formula});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DemonstrationFormulas, CompiledSurface, ::testing::ValuesIn(demonstrationCases()));

// Formulas with value faults at some samples, a syntax fault that only some samples reach, and
// floating-point errors that end the plot at a sample.
INSTANTIATE_TEST_SUITE_P(OddFormulas, CompiledSurface,
                         ::testing::Values(PlotCase{"1/x"}, PlotCase{"1/(x-y)+ln(x*y)"}, PlotCase{"sqrt(x)-sqrt(0-y)"},
                                           PlotCase{"tg(x*5)*ctg(y)/10"}, PlotCase{"!(abs(x*3))/100"},
                                           PlotCase{"x^y"}, PlotCase{"0/x"},
                                           PlotCase{"ln(y)+sin(x)y"}, PlotCase{"exp(x*100)"},
                                           PlotCase{"ln(0)*0+x"}, PlotCase{"10^(800-800*y)"},
                                           PlotCase{"7"}));

// The same formulas in the other drawing modes, and with lines longer than a batch of samples.
INSTANTIATE_TEST_SUITE_P(
    Modes, CompiledSurface,
    ::testing::Values(PlotCase{"1/x+sin(y)", [](TSurflix& s) { SurflixAccess(s).Fslx_fun_linedraw = false; }},
                      PlotCase{"ln(x)*y", [](TSurflix& s) { SurflixAccess(s).Fslx_fun_transparentgraph = true; }},
                      PlotCase{"sin(x)*sin(y)", [](TSurflix& s) { SurflixAccess(s).Fslx_axisesoverdraw = true; }},
                      PlotCase{"1/(x+y)",
                               [](TSurflix& s) {
                                   // About 143 samples for each unit of x and 91 for each unit of
                                   // z make the lines long; the line step of 0.5 keeps their
                                   // number down.
                                   SurflixAccess(s).Fslx_fun_xlinestep = 0.007f;
                                   SurflixAccess(s).Fslx_fun_zlinestep = 0.011f;
                                   SurflixAccess(s).Fslx_fun_step = 0.5f;
                               }},
                      PlotCase{"sqrt(y)-x", [](TSurflix& s) {
                                   // Only the minima are raised, which shortens the lines of both
                                   // passes and leaves few samples on each.
                                   SurflixAccess(s).Fslx_drawxmin = 2.9f;
                                   SurflixAccess(s).Fslx_drawzmin = 3.0f;
                               }}));

} // namespace
