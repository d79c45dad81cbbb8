// The longest formula a plot takes, 1023 characters, nested as deep as that length allows,
// is plotted on the demonstration's settings in bounded time (the test's ctest TIMEOUT) and
// draws the same picture as the short formula it amounts to.
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <string>

namespace {
std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct NestedCase {
    const char* name;
    std::string formula;
    const char* same;
};

void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

const NestedCase nestedCases[] = {
    {"Parentheses", repeated("(", 505) + "sin(x)*sin(y)" + repeated(")", 505), "sin(x)*sin(y)"},
    {"Functions", repeated("abs(", 204) + "x*y" + repeated(")", 204), "abs(x*y)"},
    // An even number of signs, and one more pair of parentheses to fill the length.
    {"Signs", "(" + repeated("-(", 340) + "x" + repeated(")", 341), "x"},
    // Sums of a float's copies are exact in extended precision.
    {"Chain", "x" + repeated("+x", 511), "512*x"},
};
} // namespace

class NestedFormula : public SurflixFixture, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedFormula, IsPlottedAsTheFormulaItAmountsTo)
{
    const NestedCase& c = GetParam();
    ASSERT_EQ(c.formula.size(), 1023u);
    Prepare(400, 300);
    ASSERT_EQ(surflix.slx_drawfromfunction(c.same), 0);
    const QImage expected = surflix.Picture()->Bitmap()->Image();

    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction(c.formula.c_str()), 0);
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), expected);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, c.formula);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NestedFormula, ::testing::ValuesIn(nestedCases),
                         [](const auto& info) { return std::string(info.param.name); });
