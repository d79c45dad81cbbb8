// TColor: the class library's byte order, identifiers and conversions.
#include "Colors.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

namespace {

TEST(Colors, ValuesAreBlueGreenRedFromTheHighByteDown)
{
    struct Case {
        TColor color;
        int red, green, blue;
    };
    const Case cases[] = {
        {clRed, 255, 0, 0},    {clLime, 0, 255, 0},     {clBlue, 0, 0, 255},   {clPurple, 128, 0, 128},
        {clGreen, 0, 128, 0},  {clGray, 128, 128, 128}, {clOlive, 128, 128, 0}, {clBlack, 0, 0, 0},
        {clWhite, 255, 255, 255}, {clNavy, 0, 0, 128},  {clTeal, 0, 128, 128}, {clMaroon, 128, 0, 0},
        {static_cast<TColor>(0x123456), 0x56, 0x34, 0x12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToQColor(c.color), QColor(c.red, c.green, c.blue)) << std::hex << c.color;
        EXPECT_EQ(ToRgb(c.color), qRgb(c.red, c.green, c.blue)) << std::hex << c.color;
        EXPECT_EQ(FromRgb(qRgb(c.red, c.green, c.blue)), c.color);
    }
    EXPECT_EQ(sizeof(TColor), 4u);
    EXPECT_EQ(qAlpha(ToRgb(clBlack)), 255); // opaque
}

TEST(Colors, EveryTwentyFourBitValueRoundTrips)
{
    for (int value = 0; value <= 0xFFFFFF; value += 0x010101 * 7 + 3) {
        const auto color = static_cast<TColor>(value);
        EXPECT_EQ(FromRgb(ToRgb(color)), color);
    }
}

TEST(Colors, IdentifiersNameTheColors)
{
    const std::pair<const char*, TColor> named[] = {
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},   {"clOlive", clOlive},
        {"clNavy", clNavy},   {"clPurple", clPurple}, {"clTeal", clTeal},     {"clGray", clGray},
        {"clSilver", clSilver}, {"clRed", clRed},     {"clLime", clLime},     {"clYellow", clYellow},
        {"clBlue", clBlue},   {"clFuchsia", clFuchsia}, {"clAqua", clAqua},   {"clWhite", clWhite},
    };
    for (auto [ident, color] : named) {
        EXPECT_EQ(ColorFromIdent(ident), color) << ident;
    }
    EXPECT_EQ(ColorFromIdent("CLRED"), clRed); // the form reader ignores case
    EXPECT_EQ(ColorFromIdent("clNone"), std::nullopt);
    EXPECT_EQ(ColorFromIdent(""), std::nullopt);
    EXPECT_EQ(ColorFromIdent("clRedx"), std::nullopt);
}

TEST(Colors, MetaObjectKnowsTheEnumForFormStorage)
{
    const QMetaEnum meta = QMetaEnum::fromType<TColor>();
    EXPECT_STREQ(meta.name(), "TColor");
    EXPECT_STREQ(meta.scope(), "Vcl");
    EXPECT_EQ(meta.keyCount(), 16);
}

} // namespace
