// The compiled form against evaluate on many random formulas, well-formed and mutated into
// malformed ones, at random values and at values where the arithmetic is special.
#include "CompiledComparison.h"
#include "EvaluatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Grows formulas of the language from its parts, with a few wrong names among the right ones.
class FormulaGenerator {
public:
    // A fixed seed makes a failing run repeatable, because every draw below comes from this one
    // engine.
    explicit FormulaGenerator(unsigned seed) : random_(seed) {}

    // Recursion ends because each nested call gets depth - 1 and depth 0 yields a leaf. Above
    // that, a quarter of the calls stop early, so lengths vary widely.
    std::string formula(int depth)
    {
        if (depth == 0 || chance(0.25))
            return leaf();
        // Two of the six draws give a binary operator, the other four shapes get one draw each.
        switch (pick(6)) {
        case 0:
        case 1:
            // The operands get no parentheses, so the text may regroup: "x+y" joined by "*" to "x"
            // reads x+(y*x). This puts operator order to the test.
            return formula(depth - 1) + oneOf("+-*/^") + formula(depth - 1);
        case 2:
            // "foo" and "2" are no functions, so even unmutated formulas reach the faults for an
            // unknown name and a missing operator before "(".
            return oneOf({"sin", "cos", "abs", "exp", "ln", "log10", "!", "tg", "ctg", "sqrt", "foo", "2"}) + "("
                   + formula(depth - 1) + ")";
        case 3:
            return "(" + formula(depth - 1) + ")";
        case 4:
            // A sign may land behind another operator or sign, as in "x*-y", which is a missing
            // operand to the evaluator.
            return oneOf("-+") + formula(depth - 1);
        default:
            return formula(depth - 1) + "^2";
        }
    }

    // One to three slips of a typist: a character dropped, added, replaced or swapped.
    std::string mutated(std::string text)
    {
        const std::string alphabet = "xy0123456789.+-*/^()!abcegilnopqrst ,";
        for (int slips = 1 + pick(3); slips > 0; --slips) {
            // An empty text must not reach pick, whose range would then run from 0 to -1.
            const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(text.size())));
            const char typed = alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
            // A one-character formula may lose its character in the first slip, after which
            // insertion is the one edit that still works.
            switch (text.empty() ? 1 : pick(4)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, typed);
                break;
            case 2:
                text[at] = typed;
                break;
            default:
                // The last character has no right neighbour, so this slip then leaves the text as
                // it was.
                if (at + 1 < text.size())
                    std::swap(text[at], text[at + 1]);
            }
        }
        return text;
    }

    double value()
    {
        switch (pick(3)) {
        case 0:
            return std::uniform_real_distribution<double>(-4, 4)(random_);
        case 1: // any magnitude
            // The exponent runs from -1075 to 1024, which spans the doubles from underflow through
            // subnormals to the top of the range.
            return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random_), pick(2100) - 1075);
        default:
            // Quarter turns from -2π to 2π, where sines, cosines and tangents have their zeros and
            // poles. A draw of 4 gives exactly 0.
            return pick(9) * (std::numbers::pi / 2) - 2 * std::numbers::pi;
        }
    }

    // Both bounds of the distribution are inclusive, hence count - 1; count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    std::string oneOf(const std::string& characters)
    {
        return std::string(1, characters[static_cast<std::size_t>(pick(static_cast<int>(characters.size())))]);
    }

    std::string oneOf(const std::vector<std::string>& words)
    {
        return words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))];
    }

    std::string leaf()
    {
        switch (pick(4)) {
        case 0:
        case 1:
            return oneOf("xy");
        case 2:
            return oneOf({"pi", "e", "h", "k", "R"});
        default:
            // "1e3" is refused, as numbers have no exponent form. "1755" is the first whole number
            // whose factorial is infinite, and the longest one exceeds any 64-bit integer.
            return oneOf({"0", "1", "2", "0.5", ".5", "5.", "3.25", "1755", "2.0", "1e3", "00", "10000000000000000000000"});
        }
    }

    std::mt19937 random_;
};

// exp(710) overflows a double, and 1e308 does so on a small multiplication.
const double specialValues[] = {0, -0.0, 1, -1, 2, std::numbers::pi / 2, -std::numbers::pi, 710, 1e308,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::signaling_NaN()};

// Random values and special ones, in pairs of both kinds.
std::vector<Sample> samplesFor(FormulaGenerator& generator)
{
    std::vector<Sample> samples;
    const int specials = static_cast<int>(std::size(specialValues));
    for (int i = 0; i < 8; ++i) {
        const double special = specialValues[generator.pick(specials)];
        // A braced list is evaluated from left to right, so the order of the draws is fixed. Eight
        // rounds of four pairs give 32 samples.
        samples.push_back({generator.value(), generator.value()});
        samples.push_back({special, generator.value()});
        samples.push_back({generator.value(), special});
        samples.push_back({special, specialValues[generator.pick(specials)]});
    }
    return samples;
}

class RandomFormulas : public ::testing::TestWithParam<bool> {
    SeparatorScope dot_{'.', '.'};
};

TEST_P(RandomFormulas, MatchEvaluateAtRandomAndSpecialValues)
{
    const bool mutate = GetParam();
    FormulaGenerator generator(mutate ? 2027 : 1999);
    int faulted = 0;
    constexpr int formulas = 12000;
    for (int n = 0; n < formulas; ++n) {
        std::string formula = generator.formula(1 + generator.pick(6));
        if (mutate)
            formula = generator.mutated(formula);
        const std::vector<Sample> samples = samplesFor(generator);
        // The assertion ends the run at the first formula that differs.
        ASSERT_TRUE(sameAsEvaluate(formula, samples));
        // Counted at the default x and y alone, so faults met just at the sampled values do not
        // enter.
        faulted += evaluateXY(formula.c_str()).code != 0;
    }
    // Both kinds of formula reach both outcomes often.
    EXPECT_GT(faulted, formulas / 10);
    // The count must lie between 1200 and 10800, or one outcome would hardly be compared.
    EXPECT_LT(faulted, formulas * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(WellFormedAndMutated, RandomFormulas, ::testing::Values(false, true));

} // namespace
