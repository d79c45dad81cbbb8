// The chunked point-file reader against formatted extraction itself (StreamPointReader):
// the same triples, bit for bit, and the same place where the reading stops, for hand-made,
// hard-to-round, random and mutated files, with chunk boundaries falling everywhere; and
// the reading of parts of a file, and of its halves at once, against one reading of it.
#include "PointFileHalves.h"
#include "FifoWriter.h"
#include "PeakMemory.h"
#include "PointReader.h"
#include "StreamPointReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
using namespace std::string_literals;
using Triples = std::vector<std::array<float, 3>>;

// Triples as bit patterns, so that -0 differs from 0, and where the reading stopped.
struct Reading {
    std::vector<std::array<std::uint32_t, 3>> triples;
    std::uint64_t stop = 0;
    bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.triples.size() << " triples, stopped at " << reading.stop << ":";
    for (std::size_t i = 0; i < reading.triples.size() && i < 4; ++i)
        for (std::uint32_t bits : reading.triples[i])
            *out << ' ' << std::bit_cast<float>(bits) << " (0x" << std::hex << bits << std::dec << ')';
}

std::array<std::uint32_t, 3> Bits(float t1, float t2, float t3)
{
    return {std::bit_cast<std::uint32_t>(t1), std::bit_cast<std::uint32_t>(t2), std::bit_cast<std::uint32_t>(t3)};
}

template <class Reader>
Reading ReadAll(Reader& reader)
{
    Reading reading;
    PointTriple t;
    while (reader.Next(t))
        reading.triples.push_back(Bits(t.t1, t.t2, t.t3));
    reading.stop = reader.Position();
    return reading;
}

std::string Printable(const std::string& content)
{
    std::string shown;
    for (unsigned char c : content.substr(0, 200)) {
        char code[8];
        std::snprintf(code, sizeof code, c >= 32 && c < 127 && c != '\\' ? "%c" : "\\x%02x", c);
        shown += code;
    }
    return content.size() > 200 ? shown + "... (" + std::to_string(content.size()) + " bytes)" : shown;
}

// The exact decimal value of a double, in scientific or fixed notation.
std::string Exact(double value, bool fixed)
{
    char text[1200];
    std::snprintf(text, sizeof text, fixed ? "%.1000f" : "%.800e", value);
    std::string exact = text;
    const std::size_t exponent = fixed ? exact.size() : exact.find('e');
    const std::size_t lastDigit = exact.find_last_not_of('0', exponent - 1);
    return exact.substr(0, lastDigit + 1) + exact.substr(exponent);
}

// A number just above or just below an exact text, differing from it only after hundreds
// of digits: a last non-zero digit far out, or the last digit lowered and nines after it.
std::string Nudged(const std::string& exact, bool up)
{
    const std::size_t exponent = std::min(exact.find('e'), exact.size());
    std::string mantissa = exact.substr(0, exponent);
    if (mantissa.find('.') == std::string::npos)
        mantissa += '.';
    if (up) {
        mantissa += std::string(300, '0') + '1';
    } else {
        const std::size_t last = mantissa.find_last_of("123456789");
        --mantissa[last];
        for (std::size_t i = last + 1; i < mantissa.size(); ++i)
            mantissa[i] = mantissa[i] == '.' ? '.' : '9';
        mantissa += std::string(300, '9');
    }
    return mantissa + exact.substr(exponent);
}

std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

class PointReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& content)
    {
        // A new file each time: rewriting a truncated one waits for the disk on ext4.
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Whether PointReader, with each chunk size, reads content as the stream does.
    ::testing::AssertionResult ReadsAsTheStream(const std::string& content, const std::vector<std::size_t>& chunkSizes)
    {
        Write(content);
        StreamPointReader stream(path.c_str());
        const Reading expected = ReadAll(stream);
        for (std::size_t chunkSize : chunkSizes) {
            PointReader reader(path.c_str(), chunkSize);
            const Reading actual = ReadAll(reader);
            if (actual != expected)
                return ::testing::AssertionFailure()
                       << "file \"" << Printable(content) << "\", chunk size " << chunkSize << "\n  stream: "
                       << ::testing::PrintToString(expected) << "\n  reader: " << ::testing::PrintToString(actual);
        }
        return ::testing::AssertionSuccess();
    }

    // Every chunk size up to past the end: a chunk boundary at every offset of the file.
    ::testing::AssertionResult ReadsAsTheStreamAtEveryBoundary(const std::string& content)
    {
        std::vector<std::size_t> chunkSizes{PointReader::defaultChunkSize};
        for (std::size_t size = 1; size <= content.size() + 1; ++size)
            chunkSizes.push_back(size);
        return ReadsAsTheStream(content, chunkSizes);
    }

    QTemporaryDir dir;
    const std::string path = dir.filePath("points.txt").toStdString();
};

struct HandMadeCase {
    std::string content;
    Triples triples; // what extraction reads, found by experiment
};

const std::string longDigits = Repeated("1234567890", 300);

const HandMadeCase handMadeCases[] = {
    {"", {}},
    {" \t\n\v\f\r", {}},
    {"1 2 3", {{1, 2, 3}}},
    {"1 2 3\n", {{1, 2, 3}}},
    {"1\r\n2\r\n3\r\n4\t5\v6\f", {{1, 2, 3}, {4, 5, 6}}},
    {"1 2 3 4 5", {{1, 2, 3}}},
    {"+1 -2 +0 -0 -.5 +.5", {{1, -2, 0}, {-0.0f, -0.5f, 0.5f}}},
    {"1. .5 -1.", {{1, 0.5f, -1}}},
    {"1e5 1E5 1e+5 1e-5 1.e5 .5e1", {{1e5f, 1e5f, 1e5f}, {1e-5f, 1e5f, 5}}},
    {"00000001 0.000 -000.0e000", {{1, 0, -0.0f}}},
    {"1.2.3 4", {{1.2f, 0.3f, 4}}},                // a second point starts a new number
    {"1e5.5 2", {{1e5f, 0.5f, 2}}},                // so does a point after the exponent
    {"1e5e5 2 3", {}},
    {"1 2 --1", {}},
    {"1 2 +-1", {}},
    {"1 2 3 - 4 5 6", {{1, 2, 3}}},
    {"1 2 3 . 4 5 6", {{1, 2, 3}}},
    {"1 2 3 e5 4 5", {{1, 2, 3}}},
    {"1 2 3 4 5 6e", {{1, 2, 3}}},
    {"1 2 3 4 5 6e+", {{1, 2, 3}}},
    {"1 2 3 4 5 6e+x", {{1, 2, 3}}},
    {"1 2 3 4 5 6E-", {{1, 2, 3}}},
    {"1 2 3 4 5 6x", {{1, 2, 3}, {4, 5, 6}}},     // a number ends at any other character
    {"1 2 3x4 5 6", {{1, 2, 3}}},
    {"1,5 2,5 3,5", {}},
    {"1 2 3 inf 4 5", {{1, 2, 3}}},
    {"1 2 3 nan 4 5", {{1, 2, 3}}},
    {"1 2 3 -inf", {{1, 2, 3}}},
    {"0x1p3 1 2", {}},                             // 0, then x cannot begin a number
    {"1 2 0x10", {{1, 2, 0}}},
    {"3.4028235e38 -3.4028235e38 3.40282356e38", {{FLT_MAX, -FLT_MAX, FLT_MAX}}},
    {"1 2 3 1 2 3.4028236e38", {{1, 2, 3}}},       // overflow ends the reading
    {"1 2 3 1 2 -1e39", {{1, 2, 3}}},
    {"1 2 3 1 2 1e99999999999999999999", {{1, 2, 3}}},
    {"1e-38 1e-45 1e-46", {{1e-38f, 1e-45f, 0}}},  // underflow reads as it rounds
    {"-1e-50 7.0064924e-46 7.006492321624085e-46", {{-0.0f, 1e-45f, 0}}},
    {"1e-99999999999999999999 0e99999999999999999999 1", {{0, 0, 1}}},
    {"1 2 3\0 4 5 6"s, {{1, 2, 3}}},
    {"\xef\xbb\xbf" "1 2 3", {}},
    {"1 2 3 \xa0" "4 5 6", {{1, 2, 3}}},
    {"1 2 " + longDigits, {}},
    {"1 2 -0." + longDigits, {{1, 2, -0.123456789f}}},
    {"1 2 0." + Repeated("0", 3000) + "1", {{1, 2, 0}}},
    {"1 2 0." + Repeated("0", 30) + longDigits + "e30", {{1, 2, 0.123456789f}}},
    {"1 2 " + Repeated("0", 3000) + "1.5", {{1, 2, 1.5f}}},
    {"1 2 1e" + Repeated("0", 3000) + "5", {{1, 2, 1e5f}}},
    {"1 2 1" + Repeated("0", 3000) + "e-3000", {{1, 2, 1}}},
    {"1 2 1" + Repeated("0", 3000) + "e-2961", {}},
    {"1 2 3" + Repeated(" ", 3000) + "4 5 6" + Repeated("\n", 3000), {{1, 2, 3}, {4, 5, 6}}},
};

TEST_F(PointReaderTest, HandMadeFilesReadAsExtractionReadsThem)
{
    for (const HandMadeCase& c : handMadeCases) {
        SCOPED_TRACE(Printable(c.content));
        std::vector<std::array<std::uint32_t, 3>> expected;
        for (const auto& t : c.triples)
            expected.push_back(Bits(t[0], t[1], t[2]));
        Write(c.content);
        StreamPointReader stream(path.c_str());
        EXPECT_EQ(ReadAll(stream).triples, expected) << "the stream";
        PointReader reader(path.c_str());
        EXPECT_EQ(ReadAll(reader).triples, expected) << "the reader";
        EXPECT_TRUE(ReadsAsTheStreamAtEveryBoundary(c.content));
    }
}

// Midpoints between neighbouring floats, written out exactly and just above and below,
// long enough to need more than the quick conversion's digits.
TEST_F(PointReaderTest, HardRoundingCasesReadAsExtractionReadsThem)
{
    std::vector<float> floats{1, 1.5f, 1677721.6f, 16777216 * 3, 0.16777216f, 0.1f, 3.14159f, 1e10f, 16777216, 33554432, FLT_MIN, FLT_MAX,
                              std::nextafter(FLT_MAX, 0.0f), std::nextafter(FLT_MIN, 0.0f), FLT_TRUE_MIN,
                              0, 2 * FLT_TRUE_MIN, 1e-40f, 1e38f};
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i)
        floats.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7f800000u)));
    for (float f : floats) {
        const float next = f == FLT_MAX ? INFINITY : std::nextafter(f, INFINITY);
        const double midpoint = f == FLT_MAX ? (FLT_MAX + std::ldexp(1.0, 128)) / 2 : (double(f) + next) / 2;
        for (bool fixed : {false, true}) {
            const std::string exact = Exact(midpoint, fixed);
            for (const std::string& text : {exact, Nudged(exact, true), Nudged(exact, false),
                                            Exact(std::nextafter(midpoint, 0.0), fixed),
                                            Exact(std::nextafter(midpoint, INFINITY), fixed)})
                EXPECT_TRUE(ReadsAsTheStream("1 -" + text + " " + text + "\n",
                                             {PointReader::defaultChunkSize, 1, 7, 64}));
        }
    }
}

std::string RandomFloatText(std::mt19937& random)
{
    static const char* const formats[] = {"%.9g", "%.6g", "%.17g", "%.40e", "%a", "%f", "%+.3e", "%.0f"};
    const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-160, 135)(random));
    char text[512];
    std::snprintf(text, sizeof text, formats[random() % std::size(formats)], value);
    return text;
}

// Pieces of numbers, near-numbers and separators, strung together at random.
std::string RandomPointFile(std::mt19937& random)
{
    static const char* const pieces[] = {" ", " ", "\n", "\t", "\r\n", "\v", "\f", "+", "-", ".", "e", "E",
                                         "0", "00", "1", "7", "9", "e+", "e-", "inf", "nan", "x", ",", "0x",
                                         "1e39", "1e-46", "3.4028236e38", "1.4e-45"};
    std::string content;
    const int count = std::uniform_int_distribution<int>(1, 30)(random);
    for (int i = 0; i < count; ++i) {
        switch (random() % 4) {
        case 0: content += RandomFloatText(random); break;
        case 1: content += static_cast<char>(random()); break;
        default: content += pieces[random() % std::size(pieces)];
        }
    }
    return content;
}

// A well-formed file with a few bytes changed, inserted, removed or repeated.
std::string MutatedPointFile(std::mt19937& random)
{
    std::string content;
    const int triples = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < triples * 3; ++i)
        content += RandomFloatText(random) + (i % 3 == 2 ? "\n" : " ");
    static const char bytes[] = "+-.eE0123456789 \n\tx,";
    const int mutations = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < mutations && !content.empty(); ++i) {
        const std::size_t at = random() % content.size();
        const char byte = random() % 4 == 0 ? static_cast<char>(random()) : bytes[random() % (sizeof bytes - 1)];
        switch (random() % 4) {
        case 0: content[at] = byte; break;
        case 1: content.insert(at, 1, byte); break;
        case 2: content.erase(at, 1); break;
        default: content.insert(at, content.substr(at, random() % 20)); break;
        }
    }
    return content;
}

TEST_F(PointReaderTest, RandomAndMutatedFilesReadAsExtractionReadsThem)
{
    std::mt19937 random(2024);
    const std::vector<std::size_t> chunkSizes{1, 2, 3, 5, 16, PointReader::defaultChunkSize};
    for (int i = 0; i < 40000; ++i) {
        const std::string content = i % 2 ? RandomPointFile(random) : MutatedPointFile(random);
        const std::size_t chunkSize = chunkSizes[random() % chunkSizes.size()];
        ASSERT_TRUE(ReadsAsTheStream(content, {chunkSize, PointReader::defaultChunkSize})) << "case " << i;
    }
}

// A number shaped like the ones read without a scan, or just beyond them: up to ten
// digits with leading zeros, a point anywhere or none, digits near 2^24, any sign.
std::string ShortNumberText(std::mt19937& random)
{
    static const char* const nearLimit[] = {"16777215", "16777216", "16777217", "99999999", "10000000", "00000000"};
    std::string digits;
    if (random() % 5 == 0) {
        digits = nearLimit[random() % std::size(nearLimit)];
    } else {
        const int count = std::uniform_int_distribution<int>(1, 10)(random);
        const int zeros = random() % 3 == 0 ? std::uniform_int_distribution<int>(0, count)(random) : 0;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + (i < zeros ? 0 : random() % 10));
    }
    if (random() % 4 != 0)
        digits.insert(random() % (digits.size() + 1), 1, '.');
    static const char* const signs[] = {"", "", "-", "+"};
    return signs[random() % std::size(signs)] + digits;
}

// What follows a number: white space of every kind and width, runs longer than the reader's
// blocks, and characters that end a number without white space or that continue it.
std::string Separator(std::mt19937& random)
{
    static const char* const separators[] = {" ", " ", "\n", "\r\n", "\t", "\v\f", "", ".", "-", "+", "e", "E",
                                             "e5 ", "e-3\n", "x", ",", "\xa0"};
    if (random() % 8 == 0)
        return std::string(std::uniform_int_distribution<int>(2, 140)(random), random() % 2 ? ' ' : '\n');
    return separators[random() % std::size(separators)];
}

// printf's %.Ng for every N, as point data is written, with tiny and huge values now and then.
std::string PrintedNumberText(std::mt19937& random)
{
    const double value = std::ldexp(std::uniform_real_distribution<double>(-4, 4)(random),
                                    random() % 10 == 0 ? std::uniform_int_distribution<int>(-140, 130)(random) : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", std::uniform_int_distribution<int>(1, 12)(random), value);
    return text;
}

TEST_F(PointReaderTest, ShortNumbersReadAsExtractionReadsThemAtAnyChunkSize)
{
    std::mt19937 random(4711);
    for (int i = 0; i < 3000; ++i) {
        std::string content;
        const int numbers = std::uniform_int_distribution<int>(1, 40)(random);
        for (int n = 0; n < numbers; ++n) {
            content += random() % 3 == 0 ? PrintedNumberText(random) : ShortNumberText(random);
            // Mostly well-formed, so that the reading goes on past the first oddity.
            content += random() % 4 == 0 ? Separator(random) : (n % 3 == 2 ? "\n" : " ");
        }
        const std::size_t smallChunk = std::uniform_int_distribution<std::size_t>(1, 80)(random);
        ASSERT_TRUE(ReadsAsTheStream(content, {smallChunk, PointReader::defaultChunkSize})) << "case " << i;
    }
}

TEST_F(PointReaderTest, FilesThatCannotBeReadGiveNoTriples)
{
    for (const std::string& name : {dir.filePath("missing.txt").toStdString(), dir.path().toStdString()}) {
        SCOPED_TRACE(name);
        StreamPointReader stream(name.c_str());
        PointReader reader(name.c_str());
        EXPECT_FALSE(reader.IsOpen()); // a directory opens as a stream, but holds no text
        PointTriple t{7, 8, 9};
        EXPECT_FALSE(reader.Next(t));
        EXPECT_EQ(t.t1, 7);
        EXPECT_FALSE(stream.Next(t));
    }
}

TEST_F(PointReaderTest, NumbersReadTheSameInACommaLocale)
{
    struct NumericLocale {
        const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    // Chunk size 1 takes every number the long way, and tiny values go it at any size.
    EXPECT_TRUE(ReadsAsTheStream("1.5 -2.5e-1 1.5e-50 0.75", {1, PointReader::defaultChunkSize}));
    PointReader reader(path.c_str(), 1);
    PointTriple t;
    ASSERT_TRUE(reader.Next(t));
    EXPECT_EQ(t.t1, 1.5f);
    EXPECT_EQ(t.t2, -0.25f);
}

// Hundreds of megabytes through a pipe: a number of 128 MiB digits, a run of 128 MiB of
// white space and an overflowing number of 64 MiB digits, read without keeping them.
TEST_F(PointReaderTest, EnormousNumbersAndWhiteSpaceReadInConstantMemory)
{
    const std::string pipe = dir.filePath("pipe").toStdString();
    if (mkfifo(pipe.c_str(), 0600) != 0)
        GTEST_SKIP() << "cannot make a named pipe in " << dir.path().toStdString() << ": " << std::strerror(errno);
    // The writer's blocks are made before the measuring starts.
    constexpr std::size_t block = 1 << 20;
    const std::string zeros(block, '0');
    const std::string whiteSpace = std::string(block / 2, ' ') + std::string(block / 2, '\n');
    const std::string nines(block, '9');
    std::uint64_t written = 0;
    FifoWriter writer(pipe, [&](int descriptor) {
        auto put = [&](const std::string& text, std::size_t times = 1) {
            for (std::size_t i = 0; i < times; ++i)
                written += FifoWriter::Put(descriptor, text);
        };
        put("-1.");
        put(zeros, 128);
        put("5 2 3");
        put(whiteSpace, 128);
        put("4 5 6 7 8 9");
        put(nines, 64);
    });
    PeakMemoryGrowth peak;
    if (!peak.Start())
        GTEST_SKIP() << "the kernel does not let the peak of resident memory start over (/proc/self/clear_refs)";
    Triples triples;
    std::uint64_t stop;
    {
        PointReader reader(pipe.c_str());
        PointTriple t;
        while (reader.Next(t))
            triples.push_back({t.t1, t.t2, t.t3});
        stop = reader.Position();
    } // closing the pipe lets the writer finish, should the reader have stopped early
    EXPECT_TRUE(writer.Finish()) << "the reader waited on the pipe after its end";
    EXPECT_EQ(triples, (Triples{{-1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(stop, written);
    const std::int64_t growth = peak.KiB();
    RecordProperty("PeakGrowthKiB", std::to_string(growth));
    EXPECT_LT(growth, 1024) << "kilobytes of growth while hundreds of megabytes streamed";
}

TEST_F(PointReaderTest, PartsOfAFileReadAsIfTheyWereTheWholeFile)
{
    const struct {
        const char* content;
        ByteRange part;
        Triples triples;
        std::vector<float> unfinished;
        bool badToken;
        std::uint64_t stop;
    } cases[] = {
        {"1 2 3 4 5", {0, 9}, {{1, 2, 3}}, {4, 5}, false, 9},
        {"1 2 3 4 5", {1, 5}, {}, {2, 3}, false, 5},
        {"1 2 3 4 5 6 7", {3, 11}, {{3, 4, 5}}, {6}, false, 11}, // the 7 lies past the end
        {"1 2 3 4 5 6 7", {1, 13}, {{2, 3, 4}, {5, 6, 7}}, {}, false, 13},
        {"1 2 3 4 5 6 7", {5, 5}, {}, {}, false, 5},
        {"1 2 x 4 5 6", {0, 11}, {}, {1, 2}, true, 4},
        {"1 2 3 4e 5", {0, 8}, {{1, 2, 3}}, {}, true, 8}, // a bad token may end at the end
        {"1 2 3 4e5 5", {0, 9}, {{1, 2, 3}}, {4e5f}, false, 9},
        {"9 -0 1e-50 ", {1, 11}, {}, {-0.0f, 0}, false, 11},
    };
    for (const auto& c : cases) {
        Write(c.content);
        for (std::size_t chunkSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, PointReader::defaultChunkSize}) {
            SCOPED_TRACE(std::string(c.content) + " from " + std::to_string(c.part.begin) + " to " +
                         std::to_string(c.part.end) + ", chunk size " + std::to_string(chunkSize));
            PointReader reader(path.c_str(), c.part, chunkSize);
            const Reading reading = ReadAll(reader);
            std::vector<std::array<std::uint32_t, 3>> expected;
            for (const auto& t : c.triples)
                expected.push_back(Bits(t[0], t[1], t[2]));
            EXPECT_EQ(reading.triples, expected);
            EXPECT_EQ(reading.stop, c.stop);
            EXPECT_EQ(reader.StoppedAtBadToken(), c.badToken);
            float numbers[2];
            const unsigned count = reader.Unfinished(numbers);
            std::vector<std::uint32_t> unfinished, expectedUnfinished;
            for (unsigned i = 0; i < count; ++i)
                unfinished.push_back(std::bit_cast<std::uint32_t>(numbers[i]));
            for (float number : c.unfinished)
                expectedUnfinished.push_back(std::bit_cast<std::uint32_t>(number));
            EXPECT_EQ(unfinished, expectedUnfinished);
        }
    }
}

TEST_F(PointReaderTest, FilesAreCutAtTheFirstWhiteSpaceFromTheMiddleOn)
{
    const struct {
        std::string content;
        std::optional<std::uint64_t> cut;
    } cases[] = {
        {"12 34", 2},
        {"1234 5678", 4},
        {"12345678 9", 8},
        {"1234\t5678", 4},
        {"12345\n5678", 5},
        {"1234567\r\v\f", 7},
        {"1 2 3     ", 5},
        {"1234 ", 4},
        {"12 3456", std::nullopt},                            // white space before the middle only
        {"1 " + Repeated("5", 600), std::nullopt},            // a long number across the middle
        {Repeated("5", 300) + " 1", 300},
        {Repeated("5", 900) + " " + Repeated("5", 300), std::nullopt}, // too far from it
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(c.content));
        Write(c.content);
        EXPECT_EQ(WhiteSpaceNearMiddle(path.c_str(), c.content.size()), c.cut);
    }
}

class HalvesTest : public PointReaderTest {
protected:
    // Whether the halves of content, read at once, give the triples of one reading of it.
    ::testing::AssertionResult ReadInHalvesAsInOne(const std::string& content)
    {
        Write(content);
        PointReader whole(path.c_str());
        const Reading expected = ReadAll(whole);
        std::vector<PointTriple> triples;
        if (!ReadInHalves(path.c_str(), content.size(), triples))
            return triples.empty() ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "triples from a file not cut: \"" << Printable(content) << '"';
        // Where the reading stopped is not told for halves: only the triples are compared.
        Reading halves{{}, expected.stop};
        for (const PointTriple& t : triples)
            halves.triples.push_back(Bits(t.t1, t.t2, t.t3));
        if (halves == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "file \"" << Printable(content) << "\"\n  one reading: "
                                             << ::testing::PrintToString(expected)
                                             << "\n  halves:      " << ::testing::PrintToString(halves);
    }
};

// White space before or after the text moves the middle, where the file is cut, over each of
// its bytes (every few bytes for the long ones).
TEST_F(HalvesTest, HandMadeFilesCutAnywhereReadAsInOneReading)
{
    for (const HandMadeCase& c : handMadeCases) {
        const std::size_t step = c.content.size() / 100 + 1;
        for (std::size_t padding = 0; padding <= c.content.size(); padding += step) {
            EXPECT_TRUE(ReadInHalvesAsInOne(std::string(padding, ' ') + c.content));
            EXPECT_TRUE(ReadInHalvesAsInOne(c.content + std::string(padding, '\n')));
        }
    }
}

TEST_F(HalvesTest, RandomAndMutatedFilesReadAsInOneReading)
{
    std::mt19937 random(1789);
    for (int i = 0; i < 3000; ++i) {
        const std::string content = i % 2 ? RandomPointFile(random) : MutatedPointFile(random);
        ASSERT_TRUE(ReadInHalvesAsInOne(content)) << "case " << i;
    }
}
} // namespace
