// Nesting and operator chains too deep for the stack are refused with code 7; anything a person
// can type into a formula box (at most 1023 characters) is not.
#include "EvaluatorTestSupport.h"
#include "FormulaStep.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <vector>

namespace {

using surflix::evaluation::maxCallDepth;

std::string nested(int depth)
{
    return repeated("(", depth) + "x" + repeated(")", depth);
}

std::string chain(char op, int terms)
{
    return "x" + repeated(std::string(1, op) + "x", terms - 1);
}

class DepthGuard : public ::testing::Test {
    SeparatorScope dot_{'.', '.'};
};

TEST_F(DepthGuard, RefusesTheFirstCallBeyondTheLimit)
{
    // The whole formula is call 1, so the text inside `depth` pairs is call depth + 1.
    EXPECT_EQ(evaluateXY(nested(maxCallDepth - 1).c_str()).code, 0);
    const Evaluation refused = evaluateXY(nested(maxCallDepth).c_str());
    EXPECT_EQ(refused.code, 7);
    EXPECT_EQ(refused.pos, maxCallDepth);
    EXPECT_EQ(refused.value, 0.0L);
}

TEST_F(DepthGuard, DeepNestingIsRefused)
{
    const Evaluation parentheses = evaluateXY(nested(100000).c_str());
    EXPECT_EQ(parentheses.code, 7);
    EXPECT_EQ(parentheses.pos, maxCallDepth);

    const std::string calls = repeated("sin(", 20000) + "x" + repeated(")", 20000);
    const Evaluation functions = evaluateXY(calls.c_str());
    EXPECT_EQ(functions.code, 7);
    EXPECT_EQ(functions.pos, 4 * maxCallDepth);
}

TEST_F(DepthGuard, LongChainsAreRefusedAtTheirFirstTerm)
{
    for (char op : std::string("+-^")) {
        SCOPED_TRACE(std::string("operator ") + op);
        const Evaluation result = evaluateXY(chain(op, 100000).c_str());
        EXPECT_EQ(result.code, 7);
        EXPECT_EQ(result.pos, 0);
    }
    for (char op : std::string("*/")) {
        SCOPED_TRACE(std::string("operator ") + op);
        EXPECT_EQ(evaluateXY(chain(op, maxCallDepth + 1).c_str()).code, 7);
        EXPECT_EQ(evaluateXY(chain(op, maxCallDepth).c_str()).code, 0);
    }
    // Signs nest on the right: each "-" holds the rest of the formula as its right operand.
    const Evaluation signs = evaluateXY((repeated("-(", 50000) + "x" + repeated(")", 50000)).c_str());
    EXPECT_EQ(signs.code, 7);
}

TEST_F(DepthGuard, FormulasOfAFormulaBoxNeverReachTheLimit)
{
    struct Case {
        std::string text;
        long double value;
    };
    // "+-(" nests three calls per four characters, the most any text can.
    const std::vector<Case> cases = {
        {nested(511), 1},
        {chain('+', 512), 512},
        {chain('^', 512), 1},
        {repeated("+-(", 255) + "x" + repeated(")", 255), -1},
        {repeated("sqrt(", 102) + "x" + repeated(")", 102), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        ASSERT_LE(c.text.size(), 1023u);
        const Evaluation result = evaluateXY(c.text.c_str());
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.value, c.value);
    }
}

// Runs `body` on a thread whose stack is `bytes` large.
void runWithStack(std::size_t bytes, void (*body)())
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    auto trampoline = [](void* function) -> void* {
        reinterpret_cast<void (*)()>(function)();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, trampoline, reinterpret_cast<void*>(body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

Evaluation deepestResults[3];

TEST_F(DepthGuard, DeepestFormulasFitAOneMebibyteStack)
{
    // However long the text, the guard stops the recursion at the same depth.
    runWithStack(1 << 20, [] {
        deepestResults[0] = evaluateXY(nested(2 * maxCallDepth).c_str());
        deepestResults[1] = evaluateXY(chain('+', 2 * maxCallDepth).c_str());
        deepestResults[2] = evaluateXY(nested(maxCallDepth - 1).c_str());
    });
    EXPECT_EQ(deepestResults[0].code, 7);
    EXPECT_EQ(deepestResults[1].code, 7);
    EXPECT_EQ(deepestResults[2].code, 0);
    EXPECT_EQ(deepestResults[2].value, 1.0L);
}

} // namespace
