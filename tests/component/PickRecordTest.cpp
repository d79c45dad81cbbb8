// The record of what was drawn where: one entry per pixel, the last drawn, found again
// within the radius.
#include "PickRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace {
TPick At(int X, int Y, float tag)
{
    return {pkPoint, X, Y, {tag, 0, 0}};
}
} // namespace

struct NearestCase {
    const char* name;
    int X, Y;            // the pixel asked about
    float expectedTag;   // 0 for nothing found
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

// Entries at (20, 20) tagged 1, (30, 20) tagged 2 and (31, 20) tagged 3 in a 50 x 40 picture.
TEST_P(Nearest, FindsTheClosestEntryWithinTheRadius)
{
    TPickRecord record;
    record.Clear(50, 40);
    record.Add(At(20, 20, 1));
    record.Add(At(30, 20, 2));
    record.Add(At(31, 20, 3));
    const NearestCase& c = GetParam();
    const std::optional<TPick> pick = record.Nearest(c.X, c.Y);
    if (c.expectedTag == 0) {
        EXPECT_FALSE(pick) << "found tag " << pick->Values[0];
        return;
    }
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Values[0], c.expectedTag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Nearest,
    ::testing::Values(NearestCase{"OnThePixel", 20, 20, 1}, NearestCase{"ThreeAcrossFourDownIsFiveAway", 23, 24, 1},
                      NearestCase{"FiveStraightUp", 20, 15, 1}, NearestCase{"FourAndFourIsBeyondFive", 24, 24, 0},
                      NearestCase{"SixAway", 14, 20, 0}, NearestCase{"NearerOfTwo", 29, 21, 2},
                      NearestCase{"NeighbourOfTwo", 32, 20, 3},
                      NearestCase{"EquallyNearFirstInReadingOrder", 25, 20, 1},
                      NearestCase{"LeftOfThePicture", -3, 20, 0}, NearestCase{"FarOff", 2147483647, 20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickRecord, EmptyRecordFindsNothing)
{
    TPickRecord record;
    EXPECT_FALSE(record.Nearest(0, 0));
    record.Clear(10, 10);
    EXPECT_FALSE(record.Nearest(5, 5));
}

TEST(PickRecord, ThePixelKeepsWhatWasDrawnThereLast)
{
    TPickRecord record;
    record.Clear(10, 10);
    record.Add(At(4, 4, 1));
    record.Add(At(4, 4, 2));
    ASSERT_TRUE(record.Nearest(4, 4));
    EXPECT_EQ(record.Nearest(4, 4)->Values[0], 2);
    EXPECT_EQ(record.Size(), 1u) << "the query dropped the first";
}

TEST(PickRecord, PixelsOutsideThePictureAreNotKept)
{
    TPickRecord record;
    record.Clear(10, 8);
    for (auto [X, Y] : {std::pair{-1, 0}, {0, -1}, {10, 0}, {0, 8}, {-2147483647 - 1, 2147483647}})
        record.Add(At(X, Y, 1));
    EXPECT_EQ(record.Size(), 0u);
    record.Add(At(9, 7, 1));
    EXPECT_EQ(record.Size(), 1u);
}

TEST(PickRecord, ClearEmptiesAndTakesTheNewSize)
{
    TPickRecord record;
    record.Clear(10, 10);
    record.Add(At(5, 5, 1));
    record.Clear(20, 20);
    EXPECT_EQ(record.Size(), 0u);
    EXPECT_FALSE(record.Nearest(5, 5));
    record.Add(At(15, 15, 2));
    ASSERT_TRUE(record.Nearest(15, 15));
    EXPECT_EQ(record.Nearest(15, 15)->Values[0], 2);
}

TEST(PickRecord, ARecordNotKeepingTakesNothingInAndKeepsWhatItHeld)
{
    TPickRecord record;
    record.Clear(10, 10);
    record.Add(At(2, 2, 1));
    record.SetKeeping(false);
    record.Add(At(2, 2, 2));
    record.Add(At(7, 7, 3));
    ASSERT_TRUE(record.Nearest(2, 2));
    EXPECT_EQ(record.Nearest(2, 2)->Values[0], 1);
    EXPECT_FALSE(record.Nearest(7, 7));

    record.Clear(10, 10); // the choice outlives clearing
    record.Add(At(5, 5, 4));
    EXPECT_EQ(record.Size(), 0u);
    EXPECT_FALSE(record.Nearest(5, 5));

    record.SetKeeping(true);
    record.Add(At(3, 3, 6));
    ASSERT_TRUE(record.Nearest(3, 3));
    EXPECT_EQ(record.Nearest(3, 3)->Values[0], 6);
    EXPECT_EQ(record.Size(), 1u);
}

// Many more draws than pixels: the record never outgrows two entries per pixel, and each
// pixel answers with the last of its draws, also after duplicates were dropped many times.
TEST(PickRecord, StaysWithinTwoEntriesPerPixel)
{
    constexpr int width = 300, height = 200;
    TPickRecord record;
    record.Clear(width, height);
    std::mt19937 random(18);
    std::uniform_int_distribution<int> column(0, width - 1), row(0, height - 1);
    std::map<std::pair<int, int>, float> last;
    for (int i = 1; i <= 400000; ++i) {
        const TPick pick = At(column(random), row(random), static_cast<float>(i));
        record.Add(pick);
        last[{pick.X, pick.Y}] = pick.Values[0];
        ASSERT_LE(record.Size(), static_cast<std::size_t>(2 * width * height));
    }
    for (const auto& [pixel, tag] : last) {
        const std::optional<TPick> pick = record.Nearest(pixel.first, pixel.second);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->X, pixel.first);
        EXPECT_EQ(pick->Y, pixel.second);
        EXPECT_EQ(pick->Values[0], tag);
    }
    EXPECT_EQ(record.Size(), last.size()) << "a query keeps one entry per pixel";
}

TEST(PickRecord, APictureOfMorePixelsThan31BitsCountKeepsNoRecord)
{
    // Only adds: a query would index all of the pixels.
    for (auto [side, kept] : {std::pair{70000, 0u}, {46341, 0u}, {46340, 1u}}) {
        TPickRecord record;
        record.Clear(side, side);
        record.Add(At(side - 1, side - 1, 1));
        EXPECT_EQ(record.Size(), kept) << side << " x " << side;
    }
}
