// The compiled form against evaluate on the documented cases, the demonstration's formulas over
// the whole default mesh, the order of faults, the depth guard and the separators.
#include "CompiledComparison.h"
#include "DemonstrationFormulas.h"
#include "EvaluatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace surflix::evaluation;

// Values at which the arithmetic is special: zeros, multiples of π/2, values that overflow,
// underflow or are not numbers (a signaling NaN becomes quiet when it is read), and the
// edge-case values x = 1, y = 2.
std::vector<double> specialValues()
{
    std::vector<double> values = {0, -0.0, 1, -1, 2, 0.5, -2.5, 3.9, 170.5, 710, 1755, 1e20, 1e-300,
                                  4.9e-324, 1e308, -1e308, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::signaling_NaN()};
    for (int k = -4; k <= 4; ++k)
        values.push_back(k * (std::numbers::pi / 2));
    return values;
}

std::vector<Sample> specialSamples()
{
    std::vector<Sample> samples;
    for (double x : specialValues())
        for (double y : specialValues())
            samples.push_back({x, y});
    return samples;
}

// Every sample that the two passes evaluate with the demonstration's values: lines 0.1 apart,
// samples 0.05 apart, both over -3.14 .. 3.14, stepped down in single precision.
std::vector<float> passCoordinates(float top, float bottom, float step)
{
    std::vector<float> coordinates{top};
    float c = top;
    do {
        c = static_cast<float>(static_cast<long double>(c) - step);
        coordinates.push_back(c);
    } while (static_cast<float>(static_cast<long double>(c) - step) > bottom);
    return coordinates;
}

std::vector<Sample> defaultMesh()
{
    const std::vector<float> lines = passCoordinates(3.14f, -3.14f, 0.1f);
    const std::vector<float> samples = passCoordinates(3.14f, -3.14f, 0.05f);
    std::vector<Sample> mesh;
    for (float line : lines) {
        for (float along : samples) {
            mesh.push_back({line, along}); // horizontal pass: "x" is the line's depth
            mesh.push_back({along, line}); // vertical pass: "y" is the line's position
        }
    }
    return mesh;
}

class CompiledForm : public ::testing::Test {
    SeparatorScope dot_{'.', '.'};
};

TEST_F(CompiledForm, DemonstrationFormulasOverTheWholeDefaultMesh)
{
    const std::vector<Sample> mesh = defaultMesh();
    for (const char* formula : demonstrationFormulas)
        EXPECT_TRUE(sameAsEvaluate(formula, mesh));
}

TEST_F(CompiledForm, DocumentedCasesAtSpecialValues)
{
    const char* const formulas[] = {
        // Empty texts, lone separators, parentheses.
        "", "()", "sin()", "x+()", ".", "(.)", "(x", "sin(x", "1/0+(x", "x)", ")(", "sin(x))",
        "sin(x)y", "(x)(y)", "2(x)", ".5(x)", "((((", "1/0+x)+(",
        // Names, missing operands, signs.
        "foo(x)", "x(2)", "pi(2)", "sinh(x)", "SIN(x)", "sin (x)", "x+foo(y)", "*x", "/x", "^x", "*",
        "^x*2", "x+*y", "x+", "-", "(x)+", "x*-y", "2^-1", "x--y", "x-+2", "x++2", "--x", "x+-2",
        "-x^2", "-2^2", "(-x)", "x-(-y)", "+x", "-2*3", "10-4-3", "10-4+3", "2/4/8", "6/3*2", "2^3^2",
        "1+2*3", "3*1/9",
        // Numbers.
        "2..5", "1..x", "2x", "2e3", "5!", "z", "Pi", "sin x", "x + y", "2 + 3", ".5", "5.", "007",
        // Value faults, functions and constants.
        "1/0", "x/(y-2)", "0/0", "0^0", "0^2", "x-0^0", "ln(-1)", "sqrt(-1)", "log10(-1)", "!(-1)",
        "!(5)", "!(3.9)", "!(0.5)", "ctg(0)", "tg(0)", "tg(pi/2)", "pi", "e", "exp(1)", "h", "k", "R",
        "1/0+ln(-1)", "foo(1/0)", "1/0+", "sin(1/0)x", "2(1/0)", "ln(-1)/0", "ctg(x-1)",
        // Every function and operator on the variables, where the values decide the faults.
        "sin(x)", "cos(y)", "abs(x)", "exp(x)", "ln(x)", "log10(y)", "!(x)", "tg(x)", "ctg(y)",
        "sqrt(x)", "x/y", "y/x", "x^y", "x^2", "y^2", "(x-y)^2", "2^x", "x^0", "0^x", "x^(y-y)",
        "x*y-y*x", "((0-ln(0))+ln(0))", "x/((0-ln(0))+ln(0))", "!(x)*!(y)", "exp(x)*exp(y)",
        "x^2^2", "x^2.0", "x^2.0000000000000000000001", "x^(1+1)", "(x+0)^2", "2^2", "1^x", "x^1",
        "1^x^1", "sin(x)^1", "x", "-x",
    };
    const std::vector<Sample> samples = specialSamples();
    for (const char* formula : formulas)
        EXPECT_TRUE(sameAsEvaluate(formula, samples));
}

struct OrderCase {
    const char* formula;
    Sample sample;
    int code;
    int pos;
};

// A value fault met before a syntax fault wins; a syntax fault behind a value fault is met only
// where the value fault does not occur.
TEST_F(CompiledForm, FaultsSurfaceInEvaluationOrder)
{
    const std::vector<OrderCase> cases = {
        {"1/x+sin(x)y", {0, 0}, 12, 2},  {"1/x+sin(x)y", {1, 0}, 11, 10},
        {"ln(x)+2(y)", {-1, 0}, 14, 3},  {"ln(x)+2(y)", {1, 0}, 4, 7},
        {"x/y+foo(1)", {0, 0}, 13, 1},   {"x/y+foo(1)", {1, 0}, 12, 2},
        {"x/y+foo(1)", {1, 1}, 6, 4},    {"sqrt(x)*(y+)", {-1, 0}, 14, 5},
        {"sqrt(x)*(y+)", {4, 0}, 9, 11}, {"foo(1/x)", {0, 0}, 12, 6},
        {"foo(1/x)", {1, 0}, 6, 0},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " at x = " + std::to_string(c.sample[0]));
        EXPECT_TRUE(sameAsEvaluate(c.formula, {c.sample}));
        const Evaluation reference = evaluateXY(c.formula, c.sample[0], c.sample[1]);
        EXPECT_EQ(reference.code, c.code);
        EXPECT_EQ(reference.pos, c.pos);
    }
    // Mixed in one batch, each sample keeps its own first fault.
    EXPECT_TRUE(sameAsEvaluate("1/x+ln(y)+foo(2)", {{0, -1}, {1, -1}, {1, 1}, {0, 1}, {1, 0}}));
}

TEST_F(CompiledForm, RunsOfAnyLengthMatchSampleBySample)
{
    // Several batches, and a last batch that is not full.
    std::vector<Sample> samples;
    for (int i = 0; i < 3 * batchSize + 7; ++i)
        samples.push_back({(i % 17) - 8.0, (i % 5) - 2.0});
    EXPECT_TRUE(sameAsEvaluate("x/y+ln(x)*y^2", samples));
    EXPECT_TRUE(sameAsEvaluate("x", samples));
    EXPECT_TRUE(sameAsEvaluate("sin(x)y", samples));
    EXPECT_TRUE(sameAsEvaluate("x", {}));
}

// A library call whose argument has the bits of the previous call's takes that call's value
// again: a first argument of +0 (the bits of untouched memory), a zero of the other sign, NaNs
// of either sign and arguments that come back after others must each still get their own value.
TEST_F(CompiledForm, LibraryCallsTakeAValueAgainOnlyForTheSameArgumentBits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Sample> samples;
    for (double x : {0.0, 0.0, -0.0, -0.0, 0.0, nan, -nan, -nan, 1.0, 1.0, 2.0, 1.0, 0.0})
        samples.push_back({x, 3 - x});
    for (const char* formula : {"cos(x)", "sin(x)", "exp(x)", "ln(x)", "log10(x)", "cos(x)*exp(y)+sin(x)"})
        EXPECT_TRUE(sameAsEvaluate(formula, samples)) << formula;
}

TEST_F(CompiledForm, RefusesExactlyWhereTheDepthGuardRefuses)
{
    const std::vector<Sample> samples = {{1, 2}, {0, 0}};
    for (int depth : {maxCallDepth - 1, maxCallDepth, 2 * maxCallDepth}) {
        SCOPED_TRACE(depth);
        EXPECT_TRUE(sameAsEvaluate(repeated("(", depth) + "x" + repeated(")", depth), samples));
        EXPECT_TRUE(sameAsEvaluate(repeated("sin(", depth) + "y" + repeated(")", depth), samples));
        EXPECT_TRUE(sameAsEvaluate("x" + repeated("+x", depth), samples));
        EXPECT_TRUE(sameAsEvaluate("x" + repeated("*x", depth), samples));
        EXPECT_TRUE(sameAsEvaluate("1/x+" + repeated("-(", depth) + "y" + repeated(")", depth), samples));
        EXPECT_TRUE(sameAsEvaluate(repeated("sin(x)+(", depth) + "y" + repeated(")", depth), samples));
    }
}

// Extended values held while further operands are computed: more than the eight x87 registers
// hold, and across calls of the math library, which keep none of them.
TEST_F(CompiledForm, KeepsEveryPendingOperand)
{
    const std::vector<Sample> samples = {{1, 2}, {0, 0}, {-0.5, 3}, {2, -1}};
    const auto nested = [](int depth, const std::vector<std::string>& lefts, const std::string& operators,
                           const std::string& innermost) {
        std::string formula = innermost;
        for (int level = 0; level < depth; ++level)
            formula = lefts[level % lefts.size()] + operators[level % operators.size()] + "(" + formula + ")";
        return formula;
    };
    for (int depth : {1, 5, 6, 7, 8, 9, 16}) {
        for (const std::string& formula :
             {nested(depth, {"(x+1)", "(y-x)/3", "x*0.1", "ln(x)", "sqrt(y)*x", "(x-y)^2", "!(y)+x"}, "+-*/^", "sin(x*y)"),
              nested(depth, {"(x+1)", "(y-x)", "(x*0.1)", "(y/7)"}, "+-*/", "x/y")}) {
            SCOPED_TRACE(formula);
            EXPECT_TRUE(sameAsEvaluate(formula, samples));
        }
    }
}

// "^2" is computed as a product where that is what pow returns: at the bases where it is not,
// at the ends of the range of the shortcut, and with extended values pending meanwhile.
TEST_F(CompiledForm, SquaresAreThePowersOfTheLibrary)
{
    std::vector<Sample> samples;
    for (double base : {-0x1.f1ae83d2d7289p+2, -0x1.82fa28786dfa2p+2, 0x1.3129480adb192p+3, 0x1.3948c67405d92p+2,
                        0x1.e031c73b38fap+0, 0x1p-500, 0x1.0000000000001p-500, 0x1.fffffffffffffp-501, 0x1p500,
                        0x1.fffffffffffffp499, 0.0, -0.0, 1e-320, 1e300, 3.0})
        samples.push_back({base, 0.5});
    for (const char* formula : {"x^2", "(x+y)*(y-x^2)", "y/(x+y)-(x*y)^2*(y-x)"})
        EXPECT_TRUE(sameAsEvaluate(formula, samples));
}

// A text with a call of the math library that comes again is computed once; its second use must
// still fault and refuse exactly as evaluate does.
TEST_F(CompiledForm, RepeatedTextsMatchEvaluate)
{
    const std::vector<Sample> samples = {{1, 2}, {0, 0}, {-0.5, 3}, {2, -1}, {-1, -1}, {0.5, 0}};
    const char* const formulas[] = {
        "sin(x)+sin(x)", "(x/y)+(x/y)", "ln(x)*ln(x)", "(exp(x)+y)^2-(exp(x)+y)^2",
        "(sin(x)*y+1)+ln(sin(x)*y+1)", "(sin(x)*y+1)*abs(sin(x)*y+1)", "(x-sin(y))/((x-sin(y))+sqrt(x-sin(y)))",
        "(x^y+1)^2/(x^y+1)^y", "y^(sin(x)*y+1)+!(sin(x)*y+1)", "tg(cos(x)*y)*ctg(cos(x)*y)-(cos(x)*y)",
        "(x-sin(y))/(x-sin(y))", "1/x+sin(x)y+1/x", "(y+x)*sin(y+x)+(y+x)",
        "-cos(2-(sin(y*pi)-cos(x*pi)))+sin(sin(y*pi)-cos(x*pi))", "cos(sqrt((y+x)*(y+x)))",
    };
    for (const char* formula : formulas)
        EXPECT_TRUE(sameAsEvaluate(formula, samples));

    // The second use nests deeper: there the depth guard refuses the text that passed before.
    const std::string text = repeated("(", 600) + "sin(x*y)" + repeated(")", 600);
    const std::string deeper = text + "+" + repeated("(", 450) + text + repeated(")", 450);
    EXPECT_EQ(evaluateXY(deeper.c_str()).code, depthExceeded);
    EXPECT_TRUE(sameAsEvaluate(deeper, samples));
    // A text that encloses a reused one is itself reused deeper: its height must count the
    // reused text's, or the guard lets it through where evaluate refuses it.
    const std::string enclosing = "sin(y+" + text + ")";
    const std::string enclosingDeeper = text + "+" + enclosing + "+" + repeated("(", 450) + enclosing + repeated(")", 450);
    EXPECT_EQ(evaluateXY(enclosingDeeper.c_str()).code, depthExceeded);
    EXPECT_TRUE(sameAsEvaluate(enclosingDeeper, samples));
}

TEST(CompiledFormSeparator, CommaAndAChangedLocaleSeparator)
{
    const std::vector<Sample> samples = {{1, 2}, {0, 0}};
    const char* const formulas[] = {"2,5", "2.5", ",", "2,,5", ",5(x)", ".5(x)", "x*2,", "x+12.5", "sin(7.)"};
    for (const auto& separators : {std::array<char, 2>{',', ','}, std::array<char, 2>{'.', ','}}) {
        SeparatorScope scope{separators[0], separators[1]};
        for (const char* formula : formulas)
            EXPECT_TRUE(sameAsEvaluate(formula, samples));
    }
}

TEST_F(CompiledForm, VariablesAreBoundByNameLikeEvaluate)
{
    // A constant hides a variable, the first of two equal names wins, and a variable "0" is what
    // a leading sign subtracts from.
    const std::vector<const char*> names = {"e", "ab", "ab", "0"};
    const std::vector<Sample> samples = {{5, 6}, {0, -1}};
    for (const char* formula : {"e", "ab", "-1", "0", "ab*e-0", "a", "0/ab"})
        EXPECT_TRUE(sameAsEvaluate(formula, samples, names));
}

} // namespace
