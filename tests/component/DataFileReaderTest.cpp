// The data-file reader: the layouts it finds, the forms of numbers and fields it reads, the rows
// it skips and the files it refuses, in bounded memory.
#include "DataFileReader.h"
#include "DataLines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
class DataFileReading : public ::testing::Test {
protected:
    std::string Write(const std::string& content, const char* name = "data.txt")
    {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    DataFile Read(const std::string& content, const DataFileOptions& options = {})
    {
        return ReadDataFile(Write(content).c_str(), options);
    }

    QTemporaryDir dir;
};

// The nodes of a block as (x, depth, height) triples, in its order.
std::vector<std::vector<float>> NodesOf(const DataBlock& block)
{
    std::vector<std::vector<float>> nodes;
    for (std::size_t i = 0; i < block.Size(); ++i)
        nodes.push_back({block.x[i], block.depth[i], block.height[i]});
    return nodes;
}

using Nodes = std::vector<std::vector<float>>;

struct LayoutCase {
    const char* name;
    std::string content;
    DataFileOptions options;
    // Per block: its columns and rows (0, 0 for points) and its nodes in order.
    struct Block {
        int columns, rows;
        Nodes nodes;
    };
    std::vector<Block> blocks;
};

const LayoutCase layoutCases[] = {
    {"scans of x make the rows of a grid, comments anywhere",
     "# two scans\n# of three\n0 0 1\n1 0 2 # a note\n2 0 3\n\n0 1 4\n1 1 5\n# between\n2 1 6\n",
     {},
     {{3, 2, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}}}}},
    {"scans of depth become the columns",
     "0 0 1\n0 1 2\n\n1 0 3\n1 1 4\n\n2 0 5\n2 1 6\n",
     {},
     {{3, 2, {{0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {0, 1, 2}, {1, 1, 4}, {2, 1, 6}}}}},
    {"scans that run backwards are turned to grow",
     "2 1 6\n1 1 5\n0 1 4\n\n2 0 3\n1 0 2\n0 0 1\n",
     {},
     {{3, 2, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}}}}},
    {"rows in a regular order without blank lines are a grid",
     "0 0 1\n0 1 2\n1 0 3\n1 1 4\n",
     {},
     {{2, 2, {{0, 0, 1}, {1, 0, 3}, {0, 1, 2}, {1, 1, 4}}}}},
    {"scans whose nodes do not lie in rows and columns are points", "0 0 1\n1 0 2\n\n1 1 3\n0 1 4\n", {},
     {{0, 0, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}}}},
    {"scattered rows are points", "0 0 1\n5 2 2\n1 7 3\n", {}, {{0, 0, {{0, 0, 1}, {5, 2, 2}, {1, 7, 3}}}}},
    {"scans of different lengths are points", "0 0 1\n1 0 2\n\n0 1 3\n", {}, {{0, 0, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}}}},
    {"two blank lines part blocks", "0 0 1\n1 1 2\n\n\n5 5 5\n\n\n\n6 6 6\n", {},
     {{0, 0, {{0, 0, 1}, {1, 1, 2}}}, {0, 0, {{5, 5, 5}}}, {0, 0, {{6, 6, 6}}}}},
    {"a missing height is a hole in a grid", "0 0 1\n1 0 ?\n\n0 1 NaN\n1 1 4\n", {},
     {{2, 2, {{0, 0, 1}, {1, 0, NAN}, {0, 1, NAN}, {1, 1, 4}}}}},
    {"points without a coordinate are left out", "0 0 1\nnan 1 2\n3 ? 4\n5 5 5\n", {},
     {{0, 0, {{0, 0, 1}, {5, 5, 5}}}}},
    {"a CSV header names the columns", "name,h,x,d\na,1,2,3\nb,4,5,6\nc,7,8,9\n", {"x:d:h"},
     {{0, 0, {{2, 3, 1}, {5, 6, 4}, {8, 9, 7}}}}},
    {"columns by number, quoted header", "\"t\";\"h\";\"x\";\"d\"\n0;1;2;3\n0;4;5;6\n0;7;8;1\n", {"3:4:2"},
     {{0, 0, {{2, 3, 1}, {5, 6, 4}, {8, 1, 7}}}}},
    {"tabs part fields and an empty field is missing", "1\t2\t3\n4\t\t6\n7\t8\t9\n", {},
     {{0, 0, {{1, 2, 3}, {7, 8, 9}}}}},
    {"C and Fortran exponents, signs, CRLF", "1.5e3 +2 -3.25E-1\r\n1.5D+03 2d0 -.5\r\n0 0 0\r\n", {},
     {{0, 0, {{1500, 2, -0.325f}, {1500, 2, -0.5f}, {0, 0, 0}}}}},
    {"a matrix is evenly spaced", "1 2 3\n4 5 6\n", {"", true},
     {{3, 2, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}}}}},
    {"a nonuniform matrix has its coordinates", "3 10 20 40\n5 1 2 3\n7 4 ? 6\n", {"", true},
     {{3, 2, {{10, 5, 1}, {20, 5, 2}, {40, 5, 3}, {10, 7, 4}, {20, 7, NAN}, {40, 7, 6}}}}},
    {"a comma matrix", "1,2\n3,4\n", {"", true}, {{2, 2, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}}}},
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class Layouts : public DataFileReading, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, GiveTheBlocksTheirRowsMean)
{
    const LayoutCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const DataFile data = Read(c.content, c.options);
    ASSERT_EQ(data.error, "");
    EXPECT_EQ(data.skipped.count, 0u) << data.skipped.firstReason;
    ASSERT_EQ(data.blocks.size(), c.blocks.size());
    for (std::size_t b = 0; b < c.blocks.size(); ++b) {
        EXPECT_EQ(data.blocks[b].columns, c.blocks[b].columns) << "block " << b;
        EXPECT_EQ(data.blocks[b].rows, c.blocks[b].rows) << "block " << b;
        const Nodes nodes = NodesOf(data.blocks[b]);
        ASSERT_EQ(nodes.size(), c.blocks[b].nodes.size()) << "block " << b;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const float want = c.blocks[b].nodes[i][k];
                if (std::isnan(want))
                    EXPECT_TRUE(std::isnan(nodes[i][k])) << "block " << b << " node " << i;
                else
                    EXPECT_EQ(nodes[i][k], want) << "block " << b << " node " << i << " coordinate " << k;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(DataFileReader, Layouts, ::testing::ValuesIn(layoutCases));

struct RefusalCase {
    const char* name;
    std::string content;
    DataFileOptions options;
    const char* errorStart;
};

const RefusalCase refusalCases[] = {
    {"only comments", "# nothing\n# here\n", {}, "holds no rows of numbers that can be drawn"},
    {"empty", "", {}, "holds no rows of numbers that can be drawn"},
    {"no row readable", "a b c\n1 x 2\n1 2 y\n", {}, "holds no rows of numbers that can be drawn; skipped 2 rows"},
    {"a NUL byte", std::string("1 2 3\n4 5\0 6\n", 12), {}, "holds a NUL byte"},
    {"a name no header has", "x y z\n1 2 3\n", {"x:y:w"}, "has no column named 'w'"},
    {"a name without a header", "1 2 3\n", {"1:2:h"}, "has no header row"},
    {"columns that are not three", "1 2 3\n", {"1:2"}, "the columns '1:2' are not three"},
    {"column 0", "1 2 3\n", {"0:1:2"}, "column 0 is not from 1"},
    {"only holes", "0 0 ?\n1 0 ?\n\n0 1 ?\n1 1 ?\n", {}, "holds no rows of numbers that can be drawn"},
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusals : public DataFileReading, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, SayWhy)
{
    const RefusalCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const DataFile data = Read(c.content, c.options);
    EXPECT_EQ(data.error.rfind(c.errorStart, 0), 0u) << data.error;
}

INSTANTIATE_TEST_SUITE_P(DataFileReader, Refusals, ::testing::ValuesIn(refusalCases));

TEST_F(DataFileReading, AMissingFileCannotBeOpened)
{
    EXPECT_EQ(ReadDataFile(dir.filePath("absent").toStdString().c_str(), {}).error, "cannot be opened");
}

TEST_F(DataFileReading, UnreadableRowsAreCountedFromTheFirst)
{
    std::string content = "# header comment\nx y z\n";
    for (int i = 0; i < 100; ++i) {
        if (i == 10 || i == 40 || i == 41)
            content += "1 two 3\n";
        content += std::to_string(i) + " " + std::to_string(i * 7 % 13) + " " + std::to_string(i % 5) + "\n";
    }
    const DataFile data = Read(content);
    ASSERT_EQ(data.error, "");
    EXPECT_EQ(data.skipped.count, 3u);
    EXPECT_EQ(data.skipped.firstLine, 13u); // two lines of header, then ten rows
    EXPECT_EQ(SkippedNote(data.skipped),
              "skipped 3 rows that cannot be read; the first, line 13: 'two' is not a number (column 2)");
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].Size(), 100u);
}

TEST_F(DataFileReading, ShortRowsInfinitiesAndStrayCharactersAreSkipped)
{
    // A carriage return inside a row is no blank: "3\r4" is no number.
    const DataFile data = Read("1 2 3\n1 2\n1 inf 3\n1 2 1e39\n1 2 3\r4\n4 5 6\n");
    EXPECT_EQ(data.skipped.count, 4u);
    EXPECT_EQ(data.skipped.firstLine, 2u);
    EXPECT_EQ(data.skipped.firstReason, "it has 2 fields, not the 3 that the columns need");
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].Size(), 2u);
}

// Numbers are read with a full stop in any locale, as C's own locale reads them.
TEST_F(DataFileReading, NumbersIgnoreTheLocale)
{
    const std::string path = Write("0.5 1.25 2.75\n1,5 2 3\n");
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "pl_PL.UTF-8"), nullptr) << "the test locale pl_PL.UTF-8 is missing";
    const DataFile data = ReadDataFile(path.c_str(), {"", false, ' '});
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(NodesOf(data.blocks[0]), (Nodes{{0.5f, 1.25f, 2.75f}}));
    EXPECT_EQ(data.skipped.count, 1u);
}

// Every number text the reader converts as strtof converts it in the C locale.
TEST_F(DataFileReading, NumbersAreReadAsStrtofReadsThem)
{
    std::mt19937 random(7);
    std::ostringstream content;
    content.imbue(std::locale::classic());
    std::vector<float> written;
    std::uniform_real_distribution<double> exponent(-44, 38);
    for (int i = 0; i < 3000; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", 1 + i % 12, std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1));
        written.push_back(std::strtof(text, nullptr));
        content << text << (i % 3 == 2 ? "\n" : " ");
    }
    const DataFile data = Read(content.str());
    ASSERT_EQ(data.error, "");
    ASSERT_EQ(data.skipped.count, 0u) << data.skipped.firstReason;
    std::vector<float> read;
    for (const auto& node : NodesOf(data.blocks.at(0)))
        read.insert(read.end(), node.begin(), node.end());
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], written[i]) << "number " << i;
}

// The lines come out as a whole-file split gives them, wherever the chunks end; a line over the
// limit is skipped, the ones around it kept.
TEST_F(DataFileReading, LinesCrossChunksAndTooLongOnesAreSkipped)
{
    std::mt19937 random(3);
    std::string content;
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        const std::size_t length = i == 200 ? DataLines::maxLineLength + 10 : random() % (i % 50 == 0 ? 300000 : 200);
        std::string line(length, 'a' + i % 26);
        lines.push_back(line);
        content += line + (i % 7 == 0 ? "\r\n" : "\n");
    }
    const std::string path = Write(content);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    DataLines reader(file);
    std::string_view line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DataLines::Outcome outcome = reader.Next(line);
        EXPECT_EQ(reader.LineNumber(), i + 1);
        if (i == 200) {
            EXPECT_EQ(outcome, DataLines::Outcome::tooLong);
            continue;
        }
        ASSERT_EQ(outcome, DataLines::Outcome::line) << "line " << i + 1;
        EXPECT_EQ(line, lines[i]) << "line " << i + 1;
    }
    EXPECT_EQ(reader.Next(line), DataLines::Outcome::end);
    std::fclose(file);
}

// A row of a million heights is a row like any other.
TEST_F(DataFileReading, AMatrixRowOfAMillionColumnsIsRead)
{
    std::string row;
    for (int i = 0; i < 1000000; ++i)
        row += i % 2 ? "1 " : "0 ";
    const DataFile data = Read(row + "\n" + row + "\n", {"", true});
    ASSERT_EQ(data.error, "");
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].columns, 1000000);
    EXPECT_EQ(data.blocks[0].rows, 2);
}

// Past the limit of values kept, the reading stops with a message rather than growing.
TEST_F(DataFileReading, DataBeyondTheLimitAreRefused)
{
    std::string content;
    for (int i = 0; i < 100; ++i)
        content += std::to_string(i) + " 1 2\n";
    const std::string path = Write(content);
    EXPECT_EQ(ReadDataFile(path.c_str(), {}, 300).error, "");
    EXPECT_EQ(ReadDataFile(path.c_str(), {}, 299).error, "holds more than 99 points, more than a plot keeps in memory");
    EXPECT_EQ(ReadDataFile(Write("1 2 3 4 5 6 7 8 9 10 11\n", "wide").c_str(), {"", true}, 30).error,
              "holds more than 10 points, more than a plot keeps in memory");
}
} // namespace
