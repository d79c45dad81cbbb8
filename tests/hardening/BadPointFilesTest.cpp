// Point data files that are not what a user meant to plot: whatever the name points at, the
// plot either draws what the file holds up to the first thing that is not a number, or draws
// nothing and answers 1, or ends with one of the floating-point errors.
#include "PointDots.h"
#include "SurflixFixture.h"

#include "Cursor.h"
#include "MathErrors.h"

#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

class BadPointFiles : public SurflixFixture {
protected:
    void SetUp() override
    {
        Prepare(105, 105);
        // A formula plotted before: the record that a refused file must leave alone.
        ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
        surflix.slx_cleargraph();
        surflix.Flastdrawn = 1;
    }

    std::string Write(const char* name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path.toStdString();
    }

    // The documented answer to a file that cannot be opened: 1, nothing drawn, the cursor
    // never touched, the ranges and the record of the last plot as they were.
    void ExpectRefused(const std::string& path)
    {
        CursorLog log;
        EXPECT_EQ(surflix.slx_drawfrompoints(path.c_str()), 1);
        EXPECT_EQ(surflix.setminmaxfrompoints(path.c_str()), 1);
        EXPECT_TRUE(DrawnPixels().empty());
        EXPECT_TRUE(log.changes.empty());
        EXPECT_EQ(surflix.Fslx_drawxmin, -3.14f);
        EXPECT_EQ(surflix.Fslx_realxmin, -5);
        EXPECT_EQ(surflix.Flastdrawn, 1);
        EXPECT_EQ(surflix.Flastsource, "x");
    }

    QTemporaryDir dir;
};

// A directory holds no text to read: it cannot be opened as a point file.
TEST_F(BadPointFiles, DirectoryIsRefusedAndNothingIsDrawn)
{
    ExpectRefused(dir.path().toStdString());
}

TEST_F(BadPointFiles, FileWithoutReadPermissionIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "read permission does not bind root, who can read any file";
    const std::string path = Write("secret.txt", "1 2 3\n");
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::WriteOwner));
    ExpectRefused(path);
}

// Binary data ends the reading at its first byte that cannot begin a number; the triples
// before it are drawn and the plot finishes as usual.
struct BinaryCase {
    const char* name;
    QByteArray content;
    std::vector<std::array<float, 3>> drawn;
};

void PrintTo(const BinaryCase& c, std::ostream* out) { *out << c.name; }

class BinaryPointFiles : public BadPointFiles, public ::testing::WithParamInterface<BinaryCase> {};

TEST_P(BinaryPointFiles, DrawTheTriplesBeforeTheFirstByteThatIsNoNumber)
{
    DotsOnly(surflix);
    const std::string path = Write("binary.dat", GetParam().content);
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    PixelSet expected;
    for (const auto& [t1, t2, t3] : GetParam().drawn)
        expected.insert(DotOf(surflix, t1, t2, t3));
    EXPECT_EQ(DrawnPixels(), expected);
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(surflix.Flastsource, path);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BinaryPointFiles,
    ::testing::Values(
        BinaryCase{"Picture", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"), {}},
        BinaryCase{"ZeroBytesAfterTwoTriples", QByteArray("1 1 1\n-1 2 -2\n\0\0\0 3 3 3", 23), {{1, 1, 1}, {-1, 2, -2}}},
        // The zero ends the number that it follows, so its triple is complete.
        BinaryCase{"ZeroByteInsideATriple", QByteArray("1 2 3\0 4 5 6", 12), {{1, 2, 3}}},
        BinaryCase{"ProgramAfterATriple", QByteArray("0 0 0 ") + QByteArray::fromHex("7f454c46020101"), {{0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values too large for the screen mapping or for a float end the plot with the documented
// floating-point error; what was drawn before stays, the record does not change.
struct HugeCase {
    const char* name;
    const char* content;
    bool autosize;
};

void PrintTo(const HugeCase& c, std::ostream* out) { *out << c.name; }

class HugePointValues : public BadPointFiles, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugePointValues, EndThePlotWithAFloatingPointError)
{
    DotsOnly(surflix);
    surflix.Fslx_pointfun_autosize = GetParam().autosize;
    const std::string path = Write("huge.txt", GetParam().content);
    EXPECT_THROW(surflix.slx_drawfrompoints(path.c_str()), EMathError);
    EXPECT_EQ(surflix.Flastdrawn, 1);
    EXPECT_EQ(surflix.Flastsource, "x");
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, HugePointValues,
    ::testing::Values(
        // 1e30 world units are far beyond the 64-bit pixel positions.
        HugeCase{"BeyondSixtyFourBitPixels", "0 0 0\n0 1e30 0\n", false},
        // Sizing lowers the bottom of the range by half the largest depth, beyond the float range.
        HugeCase{"SizingBeyondTheFloatRange", "3e38 0 -3e38\n-3e38 1 3e38\n", true}),
    [](const auto& info) { return std::string(info.param.name); });
