// Point data files: reading, automatic sizing and plotting.
#include "ScreenPixel.h"
#include "SurflixFixture.h"

#include "Cursor.h"
#include "MathErrors.h"
#include "PointFileHalves.h"
#include "PointReader.h"
#include "SurflixAccess.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <bit>
#include <clocale>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class PointFiles : public SurflixFixture {
protected:
    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::vector<std::array<float, 3>> ReadAll(const std::string& content)
    {
        PointReader reader(Write("read.txt", content).c_str());
        std::vector<std::array<float, 3>> triples;
        PointTriple t;
        while (reader.Next(t))
            triples.push_back({t.t1, t.t2, t.t3});
        return triples;
    }

    QTemporaryDir dir;
};

using Triples = std::vector<std::array<float, 3>>;

TEST_F(PointFiles, ReaderTakesNumbersThreeAtATime)
{
    EXPECT_EQ(ReadAll("1 2 3"), (Triples{{1, 2, 3}}));
    EXPECT_EQ(ReadAll("1 2 3\n"), (Triples{{1, 2, 3}}));
    EXPECT_EQ(ReadAll("  1\t2\n\n3   4 5 6 \r\n"), (Triples{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(ReadAll("1 2 3 4 5"), (Triples{{1, 2, 3}}));
    EXPECT_EQ(ReadAll("1,5 2,5 3,5"), Triples{});
    EXPECT_EQ(ReadAll("-1.5e1 +2 .5 7 8 x 9"), (Triples{{-15, 2, 0.5f}}));
    EXPECT_EQ(ReadAll(""), Triples{});
}

TEST_F(PointFiles, ReaderIgnoresTheProcessLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(ReadAll("1.5 2 3"), (Triples{{1.5f, 2, 3}}));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(PointFiles, MissingFileChangesNothing)
{
    Prepare(105, 105);
    const QImage before = surflix.Picture()->Bitmap()->Image();
    surflix.Flastdrawn = TSurflix::drawnFormula;
    SurflixAccess(surflix).Flastsource = "x";
    CursorLog log;
    EXPECT_EQ(surflix.slx_drawfrompoints(dir.filePath("missing.txt").toUtf8().constData()), 1);
    EXPECT_EQ(surflix.setminmaxfrompoints(dir.filePath("missing.txt").toUtf8().constData()), 1);
    EXPECT_TRUE(log.changes.empty());
    EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), before);
    EXPECT_EQ(surflix.Flastdrawn, 1);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "x");
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, -3.14f);
}

TEST_F(PointFiles, AutosizingFollowsTheWorkedExample)
{
    Prepare(105, 105);
    ASSERT_EQ(surflix.setminmaxfrompoints(Write("p.txt", "0 0 0\n4 1 2\n").c_str()), 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmax, 1);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawymax, 2);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawymin, -2.0000002f);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawzmin, 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawzmax, 4);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmin, -2);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmax, 1);
}

TEST_F(PointFiles, TrailingWhiteSpaceGivesTheSameRanges)
{
    Prepare(105, 105);
    ASSERT_EQ(surflix.setminmaxfrompoints(Write("a.txt", "1 -2 3 -4 5 6").c_str()), 0);
    SurflixAccess fields(surflix);
    const float ranges[] = {fields.Fslx_drawxmin, fields.Fslx_drawxmax, fields.Fslx_drawymin,
                            fields.Fslx_drawymax, fields.Fslx_drawzmin, fields.Fslx_drawzmax,
                            fields.Fslx_realxmin, fields.Fslx_realxmax};
    ASSERT_EQ(surflix.setminmaxfrompoints(Write("b.txt", "1 -2 3 -4 5 6 \n\n\t").c_str()), 0);
    const float again[] = {fields.Fslx_drawxmin, fields.Fslx_drawxmax, fields.Fslx_drawymin,
                           fields.Fslx_drawymax, fields.Fslx_drawzmin, fields.Fslx_drawzmax,
                           SurflixAccess(surflix).Fslx_realxmin, SurflixAccess(surflix).Fslx_realxmax};
    EXPECT_TRUE(std::equal(std::begin(ranges), std::end(ranges), std::begin(again)));
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, -2);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawzmax, 1);
}

TEST_F(PointFiles, FileWithoutACompleteTripleLeavesTheRanges)
{
    Prepare(105, 105);
    ASSERT_EQ(surflix.setminmaxfrompoints(Write("short.txt", "1 2").c_str()), 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmin, -3.14f);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawymin, -4);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmin, -5);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_realxmax, 5);
}

TEST_F(PointFiles, DrawpointNegatesTheDepth)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointtype = 0;
    surflix.slx_drawpoint(1, 2, 3);
    const QPoint at = ScreenPixelOf(surflix, 1, 2, -3);
    EXPECT_EQ(DrawnPixels(), (PixelSet{{at.x(), at.y()}}));
    EXPECT_EQ(PixelsOf(clRed).size(), 1u);
}

TEST_F(PointFiles, PlotMarksCompleteTriplesAndRecordsTheFile)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    SurflixAccess(surflix).Fslx_pointtype = 0;
    const std::string path = Write("pts.txt", "0 0 0\n1 2 3\n2 -1\n");
    CursorLog log;
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    EXPECT_EQ(log.changes, (std::vector<TCursor>{crHourGlass, crDefault}));
    // (t1 t2 t3) = (1 2 3) is the world point x 2, y 3, depth 1.
    const QPoint at = ScreenPixelOf(surflix, 2, 3, 1);
    const PixelSet expected{{52, 52}, {at.x(), at.y()}};
    EXPECT_EQ(DrawnPixels(), expected);
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
}

TEST_F(PointFiles, CommaDecimalsDrawNoPointButFinishThePlot)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawaxises = false;
    ASSERT_EQ(surflix.slx_drawfrompoints(Write("comma.txt", "1,5 2,5 3,5").c_str()), 0);
    EXPECT_TRUE(PixelsOf(clRed).empty());
    EXPECT_FALSE(PixelsOf(clOlive).empty()); // the labels
    EXPECT_EQ(surflix.Flastdrawn, 2);
}

TEST_F(PointFiles, AxesGoUnderTheMarkersOrOverThem)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_drawnumbers = false;
    const std::string path = Write("origin.txt", "0 0 0"); // a plus on the crossing of the axes
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    EXPECT_EQ(PixelAt(52, 52), clRed);
    surflix.slx_cleargraph();
    SurflixAccess(surflix).Fslx_axisesoverdraw = true;
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    EXPECT_EQ(PixelAt(52, 52), clGray);
}

TEST_F(PointFiles, LabelsAreWrittenOverTheOverdrawnAxes)
{
    Prepare(105, 105);
    SurflixAccess(surflix).Fslx_pointfun_autosize = false;
    SurflixAccess(surflix).Fslx_axisesoverdraw = true;
    // Where the labels alone and the axes alone both colour a pixel.
    surflix.numbers();
    const PixelSet labels = PixelsOf(clOlive);
    surflix.slx_cleargraph();
    surflix.axises();
    const PixelSet axes = PixelsOf(clGray);
    PixelSet crossings;
    std::set_intersection(labels.begin(), labels.end(), axes.begin(), axes.end(),
                          std::inserter(crossings, crossings.end()));
    ASSERT_FALSE(crossings.empty());

    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfrompoints(Write("origin.txt", "0 0 0").c_str()), 0);
    PixelSet covered;
    for (const auto& [x, y] : crossings)
        if (PixelAt(x, y) != clOlive)
            covered.insert({x, y});
    EXPECT_EQ(covered, PixelSet{});
}

namespace {
// Bytes read from files and pipes so far, as /proc/self/io (the whole process, threads that
// have ended included) or /proc/thread-self/io (the calling thread) counts them; -1 without.
long long BytesRead(const char* counter)
{
    std::ifstream io(counter);
    std::string field;
    long long value = -1;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    return -1;
}

// Every range the automatic sizing sets.
std::array<float, 8> Ranges(const TSurflix& s)
{
    SurflixAccess fields(s);
    return {fields.Fslx_drawxmin, fields.Fslx_drawxmax, fields.Fslx_drawymin, fields.Fslx_drawymax,
            fields.Fslx_drawzmin, fields.Fslx_drawzmax, fields.Fslx_realxmin,  fields.Fslx_realxmax};
}
} // namespace

// Automatic sizing keeps the triples of a regular file that fit 64 MiB and draws from them,
// reading the file once; a file of 1 MiB or more is read by two threads, half each. A file
// whose triples exceed the budget is read a second time.
TEST_F(PointFiles, AutosizedPlotReadsARegularFileOnceUnlessItsTriplesExceedTheBudget)
{
    const auto lines = [](int count, const auto& line) {
        std::string content;
        for (int i = 0; i < count; ++i)
            content += line(i);
        return content;
    };
    const struct {
        const char* name;
        std::string content;
        int reads;
        bool twoThreads;
    } cases[] = {
        {"small", lines(20000, [](int i) { return "1.25 -2.5 " + std::to_string(i % 9) + '\n'; }), 1, false},
        {"over 1 MiB", lines(150000, [](int i) { return "1.25 -2.5 " + std::to_string(i % 9) + '\n'; }), 1, true},
        // 5,600,000 triples of 12 bytes, more than 64 MiB.
        {"beyond the budget", lines(5600000, [](int i) { return "1 2 " + std::to_string(i % 9) + '\n'; }), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("read.txt", c.content);
        Prepare(105, 105);
        SurflixAccess(surflix).Fslx_drawnumbers = false; // the first labels may read font files
        const long long before = BytesRead("/proc/self/io"), beforeHere = BytesRead("/proc/thread-self/io");
        if (before < 0 || beforeHere < 0)
            GTEST_SKIP() << "no /proc/self/io or /proc/thread-self/io to count the bytes read (a kernel without task I/O accounting)";
        ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
        const long long read = BytesRead("/proc/self/io") - before, readHere = BytesRead("/proc/thread-self/io") - beforeHere;
        const auto size = static_cast<long long>(c.content.size());
        EXPECT_GE(read, c.reads * size);
        EXPECT_LT(read, c.reads * size + size / 2);
        if (c.twoThreads) {
            EXPECT_GT(readHere, size / 4) << "this thread reads the first half";
            EXPECT_LT(readHere, size * 3 / 4) << "another thread reads the second half";
        } else {
            EXPECT_GT(readHere, read - size / 4) << "read on this thread alone";
        }
    }
}

namespace {
// Numbers of five bytes with the white space after them, for the bulk of a big file.
const std::vector<std::string> fillerNumbers{"1.25 ", "-2.5\n", "0.75 ", "-3.0 ", "2.00\n"};
// Zeros of both signs as the least and as the greatest numbers: which sign a range takes
// depends on the order the numbers are compared in.
const std::vector<std::string> zerosLeast{"0.00 ", "-0.0 ", "1.25\n", "-0   ", "2.5  "};
const std::vector<std::string> zerosGreatest{"0.00 ", "-0.0 ", "-1.5\n", "-0   ", "-2.5 "};

// A file of more than 1 MiB, which an automatically sized plot reads in halves, cut at the
// first white space from the middle byte on. The middle byte is middle[at]; `numbersBefore`
// filler numbers come before `middle`, and filler follows it up to the size that puts the
// middle there.
std::string AroundTheMiddle(std::size_t numbersBefore, const std::string& middle, std::size_t at,
                            const std::vector<std::string>& filler = fillerNumbers)
{
    std::string content;
    for (std::size_t i = 0; i < numbersBefore; ++i)
        content += filler[i % filler.size()];
    const std::size_t size = 2 * (content.size() + at);
    content += middle;
    for (std::size_t i = 0; content.size() + 5 <= size; ++i)
        content += filler[i % filler.size()];
    return content + std::string(size - content.size(), '\n');
}

// With a token that is not a number in place of the filler number starting at `offset`.
std::string WithBadTokenAt(std::string content, std::size_t offset)
{
    return content.replace(offset, 4, "oops");
}

// Triples as bit patterns, so that -0 differs from 0.
std::vector<std::array<std::uint32_t, 3>> Bits(const std::vector<PointTriple>& triples)
{
    std::vector<std::array<std::uint32_t, 3>> bits;
    for (const PointTriple& t : triples)
        bits.push_back({std::bit_cast<std::uint32_t>(t.t1), std::bit_cast<std::uint32_t>(t.t2), std::bit_cast<std::uint32_t>(t.t3)});
    return bits;
}

std::array<std::uint32_t, 8> Bits(const std::array<float, 8>& ranges)
{
    std::array<std::uint32_t, 8> bits;
    std::transform(ranges.begin(), ranges.end(), bits.begin(), [](float f) { return std::bit_cast<std::uint32_t>(f); });
    return bits;
}
} // namespace

// An automatically sized plot draws from the triples its sizing pass read: the same picture and
// ranges, bit for bit, as sizing first and then plotting the file without sizing, which reads
// it again. A file of over 1 MiB is read in halves at once, and gives the triples of one
// reading wherever the cut falls among bad tokens, incomplete triples, white space and long
// numbers.
TEST_F(PointFiles, AutosizedPlotDrawsWhatSizingAndASecondReadDraw)
{
    constexpr std::size_t n = 105000; // numbers before the middle: some 525,000 bytes
    const std::string quickPathSkips = " 1.5e-3 +7E+2 123456789 0.000000001234 .5 -.25e1 1e-50 4294967296.5 ";
    const struct {
        const char* name;
        std::string content;
        // A big file: whether it is cut (false: no white space near the middle, so one
        // thread reads it). None: a small file, read whole.
        std::optional<bool> cut;
    } cases[] = {
        {"one triple", "4 1 2", std::nullopt},
        {"incomplete last triple", "0 0 0\n4 1 2\n-3 2", std::nullopt},
        {"stops at a word", "1 1 1  -2 0.5 3 stop 2 2 2", std::nullopt},
        {"trailing white space", "-1 -2 -3\n2 3 4\n\n\t ", std::nullopt},
        {"no triple", "1 2", std::nullopt},
        {"empty", "", std::nullopt},
        {"many", [] {
             std::string many;
             for (int i = 0; i < 3000; ++i)
                 many += std::to_string(i % 7 - 3) + ' ' + std::to_string(i % 11 * 0.5) + ' ' + std::to_string(i % 5) + '\n';
             return many;
         }(), std::nullopt},
        {"bad token just before the middle", AroundTheMiddle(n, "x 4.5 ", 1), true},
        {"bad token just after the middle", AroundTheMiddle(n, " x 4.5 ", 0), true},
        {"bad token across the middle", AroundTheMiddle(n, "abc 4.5 ", 1), true},
        {"bad token far before the middle", WithBadTokenAt(AroundTheMiddle(n, " ", 0), 5 * 1000), true},
        {"bad token far after the middle", WithBadTokenAt(AroundTheMiddle(n, " ", 0), 5 * (n + 90000)), true},
        {"overflow just after the middle", AroundTheMiddle(n, " 1e39 4.5 ", 0), true},
        {"triples whole at the cut", AroundTheMiddle(n, "7.5 -8.5 9.5 ", 3), true},
        {"one number of a triple before the cut", AroundTheMiddle(n + 1, "7.5 -8.5 9.5 ", 3), true},
        {"two numbers of a triple before the cut", AroundTheMiddle(n + 2, "7.5 -8.5 9.5 ", 3), true},
        {"incomplete triple across the cut at the end", AroundTheMiddle(n + 1, " 7.5 oops", 0), true},
        {"last triple completed across the cut", AroundTheMiddle(n + 2, " 7.5 oops", 0), true},
        {"long white space around the middle", AroundTheMiddle(n + 1, std::string(100000, ' ') + "\t\n6.5 ", 50000), true},
        {"white space up to the middle", AroundTheMiddle(n + 2, std::string(300, '\n') + "6.5 ", 299), true},
        {"number right after the middle", AroundTheMiddle(n, "6.5 ", 0), true},
        {"huge token across the middle", AroundTheMiddle(n, "1" + std::string(2000, '0') + "e-1990 ", 1000), false},
        {"long token across the middle", AroundTheMiddle(n, "-" + std::string(150, '1') + "e-140 ", 10), true},
        {"numbers the quick reading skips", AroundTheMiddle(n + 1, quickPathSkips, 30), true},
        {"signed zeros least", AroundTheMiddle(n, "-0 0 -0.0 0 ", 2, zerosLeast), true},
        {"signed zeros greatest", AroundTheMiddle(n + 1, "0 -0 0.0 -0 ", 2, zerosGreatest), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("cloud.txt", c.content);
        if (c.cut) {
            ASSERT_GE(c.content.size(), std::size_t{1} << 20);
            std::vector<PointTriple> halves;
            ASSERT_EQ(ReadInHalves(path.c_str(), c.content.size(), halves), *c.cut);
            if (*c.cut) {
                std::vector<PointTriple> once;
                PointReader reader(path.c_str());
                PointTriple t;
                while (reader.Next(t))
                    once.push_back(t);
                EXPECT_EQ(Bits(halves), Bits(once));
            }
        }

        Prepare(105, 105);
        ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
        const QImage inHalves = surflix.Picture()->Bitmap()->Image();
        const std::array<float, 8> rangesInHalves = Ranges(surflix);

        Prepare(105, 105);
        ASSERT_EQ(surflix.setminmaxfrompoints(path.c_str()), 0);
        SurflixAccess(surflix).Fslx_pointfun_autosize = false;
        ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
        EXPECT_EQ(Bits(Ranges(surflix)), Bits(rangesInHalves));
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), inHalves);
    }
}
