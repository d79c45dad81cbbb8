// The classification of one text, which evaluate and any compiled form of a formula share.
#include "FormulaOperations.h"
#include "FormulaStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace surflix::evaluation;

const char* const names[] = {"x", "y"};
const double values[] = {1, 2};
// Names and values run in parallel, so the step for "y" carries index 1.
const Variables xy{2, values, names};

// The defaults describe a step without fault, operator or supplied zero, so a row names only what
// differs.
struct Expected {
    const char* text;
    StepKind kind;
    int code = 0;
    int position = 0;
    int index = 0;
    int at = 0;
    bool suppliedZero = false;
};

TEST(FormulaStep, ClassifiesEachKindOfText)
{
    // Equal operators split at the last one, which groups them to the left: "3-2-1" splits at 3
    // into 3-2 and 1, and "2^3^2" into 2^3 and 2. "2*3/4" splits at the multiplication, leaving
    // 3/4 whole on the right. A leading sign splits at 0 with a supplied zero, so "-x^2" is
    // 0-(x^2). An unknown name before a parenthesis stays a Function that carries its error code.
    // A fault position may equal the length, as in "x*" with 2, when something is missing at the
    // end.
    const std::vector<Expected> cases = {
        {"x+y*2", StepKind::Split, 0, 0, Add, 1},
        {"1-2+3", StepKind::Split, 0, 0, Add, 3},
        {"3-2-1", StepKind::Split, 0, 0, Subtract, 3},
        {"-x^2", StepKind::Split, 0, 0, Subtract, 0, true},
        {"+x", StepKind::Split, 0, 0, Add, 0, true},
        {"2*3/4", StepKind::Split, 0, 0, Multiply, 1},
        {"8/2/2", StepKind::Split, 0, 0, Divide, 3},
        {"2^3^2", StepKind::Split, 0, 0, Power, 3},
        {"(x+1)*sin(y-1)", StepKind::Split, 0, 0, Multiply, 5},
        {"(x+1)", StepKind::Parentheses},
        {"sin(x)", StepKind::Function, 0, 0, Sin, 3},
        {"!(x+1)", StepKind::Function, 0, 0, Factorial, 1},
        {"sqrt(x)", StepKind::Function, 0, 0, Sqrt, 4},
        {"foo(1/0)", StepKind::Function, 6, 0, unknownFunction, 3},
        {".5(x)", StepKind::Function, 4, 2, unknownFunction, 2},
        {"pi", StepKind::Constant, 0, 0, 0},
        {"R", StepKind::Constant, 0, 0, 4},
        {"y", StepKind::Variable, 0, 0, 1},
        {"", StepKind::Fault, 10, 0},
        {".", StepKind::Fault, 3, 0},
        {"x)", StepKind::Fault, 2, 1},
        {"(x", StepKind::Fault, 1, 2},
        {"*x", StepKind::Fault, 5, 0},
        {"x*", StepKind::Fault, 9, 2},
        {"sin(x)y", StepKind::Fault, 11, 6},
        {"2..5", StepKind::Fault, 8, 2},
        {"2x", StepKind::Fault, 3, 1},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(std::string("text: ") + e.text);
        const Step step = classify(e.text, '.', xy);
        EXPECT_EQ(step.kind, e.kind);
        EXPECT_EQ(step.code, e.code);
        EXPECT_EQ(step.position, e.position);
        // The rows for faults give no index, so it is not compared for them.
        if (e.kind != StepKind::Fault) {
            EXPECT_EQ(step.index, e.index);
        }
        EXPECT_EQ(step.at, e.at);
        EXPECT_EQ(step.suppliedZero, e.suppliedZero);
    }
}

TEST(FormulaStep, NumbersCarryTheirConvertedValue)
{
    const Step number = classify("12.25", '.', xy);
    EXPECT_EQ(number.kind, StepKind::Number);
    // 12.25 is 49/4 and exact in binary, so no rounding enters the comparison.
    EXPECT_EQ(number.value, 12.25L);
}

TEST(FormulaStep, OperandsAndInsideAreSpansOfTheText)
{
    const std::string_view sum = "x*2+sin(y)";
    const Step split = classify(sum, '.', xy);
    // The split is at 3: the left operand is characters 0 to 2, the right one starts at 4.
    EXPECT_EQ(leftOperand(sum, split), "x*2");
    EXPECT_EQ(rightOperand(sum, split), "sin(y)");
    // The operand points into the original text instead of a copy, so that text must outlive it.
    EXPECT_EQ(rightOperand(sum, split).data(), sum.data() + split.at + 1);

    const std::string_view sign = "-x^2";
    const Step negation = classify(sign, '.', xy);
    // Nothing stands before the sign, so the supplied zero appears as the text "0".
    EXPECT_EQ(leftOperand(sign, negation), "0");
    EXPECT_EQ(rightOperand(sign, negation), "x^2");

    const std::string_view call = "log10(x+(y))";
    const Step function = classify(call, '.', xy);
    // The step's at is 5, the opening parenthesis; the inside runs from 6 to just before the last
    // character and keeps its own parentheses.
    EXPECT_EQ(insideParentheses(call, function), "x+(y)");
    const std::string_view parentheses = "((x))";
    EXPECT_EQ(insideParentheses(parentheses, classify(parentheses, '.', xy)), "(x)");
}

TEST(FormulaStep, ReadsNothingBeyondItsSpan)
{
    // A span inside a longer text: the characters after it must not change the decision.
    const std::string_view formula = "sin(x)+1";
    // The span is "sin(x)". Reading one character further would meet the plus and turn the
    // function into a split.
    const Step step = classify(formula.substr(0, 6), '.', xy);
    EXPECT_EQ(step.kind, StepKind::Function);
    const std::string_view name = "pi(2)";
    // A look at the parenthesis behind "pi" would make the constant a function name.
    EXPECT_EQ(classify(name.substr(0, 2), '.', xy).kind, StepKind::Constant);
}

} // namespace
