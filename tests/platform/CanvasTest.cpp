// FillRect and TextOut rules, and the change notification.
#include "Bitmap.h"
#include "PixelSet.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(FillRect, RightAndBottomEdgesAreExclusive)
{
    TBitmap bitmap(10, 8);
    Fill(bitmap, clWhite);
    bitmap.Canvas()->Brush.Color = clNavy;
    bitmap.Canvas()->FillRect({2, 3, 5, 5});
    EXPECT_EQ(PixelsNotOf(bitmap, clWhite), (PixelSet{{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(PixelsOf(bitmap, clNavy).size(), 6u);
}

TEST(FillRect, ClipsToTheBitmapAndIgnoresEmptyOrClearFills)
{
    TBitmap bitmap(6, 4);
    Fill(bitmap, clWhite);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush.Color = clGreen;
    canvas->FillRect({4, -100, 1000, 2}); // columns 4..5, rows 0..1
    EXPECT_EQ(PixelsNotOf(bitmap, clWhite), (PixelSet{{4, 0}, {5, 0}, {4, 1}, {5, 1}}));

    Fill(bitmap, clWhite);
    canvas->FillRect({3, 3, 3, 4});   // zero width
    canvas->FillRect({5, 3, 2, 4});   // right before left
    canvas->FillRect({-9, -9, 0, 0}); // wholly outside
    canvas->Brush.Style = bsClear;
    canvas->FillRect({0, 0, 6, 4});
    EXPECT_EQ(PixelsNotOf(bitmap, clWhite), PixelSet{});
}

TEST(Canvas, OnChangeFollowsEachDrawingOperation)
{
    TBitmap bitmap(10, 10);
    TCanvas* canvas = bitmap.Canvas();
    int changes = 0;
    canvas->OnChange = [&] { ++changes; };
    canvas->MoveTo(1, 1);
    EXPECT_EQ(changes, 0);
    canvas->LineTo(5, 5);
    EXPECT_EQ(changes, 1);
    canvas->FillRect({0, 0, 3, 3});
    EXPECT_EQ(changes, 2);
    canvas->TextOut(0, 0, "1");
    EXPECT_EQ(changes, 3);
}

TEST(Canvas, DefaultFontIsDejaVuSansOfElevenPixelsUnantialiasedWithFixedHinting)
{
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "the font DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
    TBitmap bitmap(1, 1);
    const QFont& font = bitmap.Canvas()->TextFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
    EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);
    // Left at the default, the desktop's settings would choose the glyph shapes.
    EXPECT_NE(font.hintingPreference(), QFont::PreferDefaultHinting);
}

// A bitmap striped in two colours, so that any touched background pixel shows.
void FillStriped(TBitmap& bitmap)
{
    TCanvas* canvas = bitmap.Canvas();
    const TBrush saved = canvas->Brush;
    for (int y = 0; y < bitmap.Height(); ++y) {
        canvas->Brush = {y % 2 ? clSilver : clAqua, bsSolid};
        canvas->FillRect({0, y, bitmap.Width(), y + 1});
    }
    canvas->Brush = saved;
}

class TextOutTest : public testing::Test {
protected:
    TextOutTest()
        : bitmap(80, 40)
    {
        FillStriped(bitmap);
        background = PixelsNotOf(bitmap, clBlack); // every pixel, none black
        canvas = bitmap.Canvas();
        canvas->Font.Color = clRed;
        canvas->Brush.Color = clBlue;
        canvas->Brush.Style = bsClear;
    }

    PixelSet Ink() const { return PixelsOf(bitmap, clRed); }

    TBitmap bitmap;
    TCanvas* canvas;
    PixelSet background;
};

TEST_F(TextOutTest, ClearBrushSetsOnlyFontColoredPixelsAndKeepsTheBackground)
{
    canvas->TextOut(5, 5, "-3.14");
    EXPECT_FALSE(Ink().empty());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Pixel(x, y);
            // Unantialiased: a pixel is either untouched or exactly the font colour.
            ASSERT_TRUE(c == clRed || c == (y % 2 ? clSilver : clAqua)) << x << "," << y << " is " << std::hex << c;
        }
}

TEST_F(TextOutTest, TextIsAnchoredAtItsTopLeftCorner)
{
    canvas->TextOut(0, 0, "Wg8");
    const PixelSet atOrigin = Ink();
    ASSERT_FALSE(atOrigin.empty());
    FillStriped(bitmap);
    canvas->TextOut(13, 17, "Wg8");
    // The same glyphs, moved; at (0, 0) nothing was cut off above or to the left.
    EXPECT_EQ(Ink(), Translated(atOrigin, 13, 17));
    const QSize extent = canvas->TextExtent("Wg8");
    for (auto [x, y] : atOrigin) {
        EXPECT_LT(x, extent.width());
        EXPECT_LT(y, extent.height());
    }
    // The ink reaches near the top of the box: a capital starts within the ascent's top third.
    int top = extent.height();
    for (auto [x, y] : atOrigin)
        top = std::min(top, y);
    EXPECT_LE(top, extent.height() / 3);
}

TEST_F(TextOutTest, SolidBrushFillsTheTextBoxFirst)
{
    canvas->Brush.Style = bsSolid;
    canvas->TextOut(10, 10, "42");
    const QSize extent = canvas->TextExtent("42");
    ASSERT_GT(extent.width(), 0);
    PixelSet box;
    for (int y = 10; y < 10 + extent.height(); ++y)
        for (int x = 10; x < 10 + extent.width(); ++x)
            box.insert({x, y});
    PixelSet painted = PixelsOf(bitmap, clBlue);
    const PixelSet ink = Ink();
    EXPECT_FALSE(ink.empty());
    painted.insert(ink.begin(), ink.end());
    EXPECT_EQ(painted, box);
}

TEST_F(TextOutTest, EmptyTextDrawsNothing)
{
    int changes = 0;
    canvas->OnChange = [&] { ++changes; };
    canvas->Brush.Style = bsSolid;
    canvas->TextOut(10, 10, "");
    canvas->TextOut(10, 10, nullptr);
    EXPECT_EQ(PixelsNotOf(bitmap, clBlack), background);
    EXPECT_TRUE(PixelsOf(bitmap, clBlue).empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(TextOutTest, TextIsReadAsUtf8)
{
    canvas->TextOut(0, 0, "\xC5\xBC"); // one glyph, "ż"
    const PixelSet utf8 = Ink();
    FillStriped(bitmap);
    canvas->TextOut(0, 0, "z");
    const PixelSet plain = Ink();
    // The dot above adds ink to the plain letter; read as Latin-1 it would be two glyphs.
    EXPECT_GT(utf8.size(), plain.size());
    EXPECT_LT(canvas->TextExtent("\xC5\xBC").width(), 2 * canvas->TextExtent("z").width());
}

} // namespace
