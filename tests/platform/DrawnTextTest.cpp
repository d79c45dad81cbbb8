// The characters of a text that a canvas draws: what shows, every other character left out.
#include "DrawnText.h"

#include <gtest/gtest.h>

namespace {
struct TextCase {
    QString given, drawn;
};

class DrawnTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(DrawnTexts, KeepWhatShows)
{
    EXPECT_EQ(DrawnText(GetParam().given), GetParam().drawn);
}

const char16_t high = 0xD83D, low = 0xDE00; // U+1F600 as a pair

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnTexts,
    ::testing::Values(TextCase{"plain text 1.5e+06", "plain text 1.5e+06"},
                      TextCase{QString::fromUtf8("Oś wartości żółć"), QString::fromUtf8("Oś wartości żółć")},
                      TextCase{"a\tb\nc\rd", "abcd"}, TextCase{QString("a") + QChar(0) + "b", "ab"},
                      TextCase{QString("a") + QChar(0x9F) + QChar(0x7F) + "b", "ab"},
                      TextCase{QString("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFDD0) + "b", "ab"},
                      // A pair stands for one character; a half alone for none.
                      TextCase{QString("a") + QChar(high) + QChar(low) + "b", QString("a") + QChar(high) + QChar(low) + "b"},
                      TextCase{QString("a") + QChar(high) + "b" + QChar(low), "ab"},
                      TextCase{QString(QChar(low)) + QChar(high), ""},
                      TextCase{QString("a") + QChar(0xDBFF) + QChar(0xDFFF) + "b", "ab"}, // U+10FFFF
                      TextCase{QString(QChar(0x00A0)) + QChar(0x200B) + "x", QString(QChar(0x00A0)) + QChar(0x200B) + "x"}));
} // namespace
