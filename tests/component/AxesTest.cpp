// Axes, base frame and value labels with the demonstration's ranges.
#include "SurflixFixture.h"

#include "LabelText.h"
#include "SurflixAccess.h"

#include <clocale>

struct LabelCase {
    float value;
    const char* text;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, UseGeneralNotationWithSixDigits)
{
    EXPECT_STREQ(FormatLabel(GetParam().value).data(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, Labels,
                         ::testing::Values(LabelCase{3.14f, "3.14"}, LabelCase{-4, "-4"}, LabelCase{5, "5"},
                                           LabelCase{0.1f, "0.1"}, LabelCase{0.0001f, "0.0001"},
                                           LabelCase{0.00001f, "1e-05"}, LabelCase{100000, "100000"},
                                           LabelCase{1000000, "1e+06"}, LabelCase{1234567, "1.23457e+06"},
                                           LabelCase{-3.14f, "-3.14"}, LabelCase{-2.0000002f, "-2"}));

TEST(Labels, KeepAFullStopInACommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_STREQ(FormatLabel(3.14f).data(), "3.14");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(SurflixFixture, AxesAndFrameLeaveOutTheSecondEndOfEachLine)
{
    Prepare(105, 105);
    surflix.axises();
    const PixelSet gray = PixelsOf(clGray);
    const auto isGray = [&](int x, int y) { return gray.count({x, y}) == 1; };
    for (int x = 12; x <= 92; ++x)
        EXPECT_TRUE(isGray(x, 52)) << x; // horizontal axis across the plot area
    for (int y = 13; y <= 93; ++y)
        EXPECT_TRUE(isGray(52, y)) << y; // vertical axis, drawn upward
    EXPECT_FALSE(isGray(52, 12));
    for (int x = 15; x <= 65; ++x)
        EXPECT_TRUE(isGray(x, 68)) << x; // front edge of the frame
    EXPECT_TRUE(isGray(65, 68));  // first end of two frame lines
    EXPECT_TRUE(isGray(39, 36));
    EXPECT_FALSE(isGray(14, 68)); // second end of two frame lines: never drawn
    EXPECT_FALSE(isGray(90, 36));
    EXPECT_TRUE(isGray(65, 36));  // first end of the depth axis
    EXPECT_EQ(DrawnPixels(), gray);
}

TEST_F(SurflixFixture, NoAxesWhenSwitchedOff)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_drawaxises = false;
    surflix.axises();
    EXPECT_TRUE(DrawnPixels().empty());
}

TEST_F(SurflixFixture, LabelsStandAtTheirPointsInTableOrder)
{
    Prepare(105, 105);
    surflix.numbers();
    const QImage labels = surflix.Picture()->Bitmap()->Image();

    TSurflix reference;
    reference.resize(105, 105);
    reference.slx_cleargraph();
    TCanvas* canvas = reference.Canvas();
    canvas->Font.Color = clOlive;
    canvas->Brush.Style = bsClear;
    const struct {
        int x, y;
        const char* text;
    } expected[] = {{52, 52, "0"},  {77, 52, "3.14"}, {27, 52, "-3.14"}, {52, 12, "4"},
                    {52, 93, "-4"}, {39, 68, "3.14"}, {65, 36, "-3.14"}};
    for (const auto& e : expected)
        canvas->TextOut(e.x, e.y, e.text);
    EXPECT_EQ(labels, reference.Picture()->Bitmap()->Image());
}
