// A point file of one gigabyte is plotted in constant memory. The data comes through a named
// pipe from a writer thread, so that nothing of that size touches the disk; a pipe can be read
// once only, hence no automatic sizing.
#include "FifoWriter.h"
#include "PeakMemory.h"
#include "PointDots.h"
#include "SurflixFixture.h"
#include "SurflixAccess.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
constexpr std::int64_t mebibyte = 1 << 20;
constexpr std::int64_t streamBlocks = 1024; // one GiB
// Blocks [longNumberFirst, longNumberEnd) hold one number with 64 MiB of digits.
constexpr std::int64_t longNumberFirst = 512;
constexpr std::int64_t longNumberEnd = longNumberFirst + 64;
constexpr int triplesPerBlock = 1000;

// A thousand triples of a few small values, then white space up to a mebibyte: blanks in
// runs of 4 KiB between line ends. Every block holds whole triples.
std::string TripleBlock()
{
    std::string block;
    for (int i = 0; i < triplesPerBlock; ++i)
        block += "0 " + std::to_string(i % 4) + ' ' + std::to_string(i % 3 - 1) + (i % 2 ? "\n" : "\t ");
    while (static_cast<std::int64_t>(block.size()) < mebibyte)
        block += block.size() % 4096 ? ' ' : '\n';
    return block;
}

// The stream's blocks, made once: the writer allocates nothing while the plot is measured.
struct StreamBlocks {
    std::string triples = TripleBlock();
    // The long number: "1." and zeros, blocks of zeros, and at its end " 2 3" to complete
    // the triple (1, 2, 3) before the usual triples go on.
    std::string numberStart = "1." + std::string(mebibyte - 2, '0');
    std::string zeros = std::string(mebibyte, '0');
    std::string numberEnd = (" 2 3\n" + triples).substr(0, mebibyte);
    // The last block ends with a triple of its own.
    std::string last = triples.substr(0, mebibyte - 9) + "\n0 -4 -3\n";

    const std::string& operator[](std::int64_t index) const
    {
        if (index == longNumberFirst)
            return numberStart;
        if (index > longNumberFirst && index < longNumberEnd)
            return zeros;
        if (index == longNumberEnd)
            return numberEnd;
        return index == streamBlocks - 1 ? last : triples;
    }
};

} // namespace

TEST_F(SurflixFixture, GigabytePointFileIsPlottedInConstantMemory)
{
    Prepare(105, 105);
    DotsOnly(surflix);
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("points.fifo").toStdString();
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        GTEST_SKIP() << "cannot make a named pipe in " << dir.path().toStdString() << ": " << std::strerror(errno);

    // Rows and columns of the usual triples, the long number's triple, and the last one.
    PixelSet expected{DotOf(surflix, 1, 2, 3), DotOf(surflix, 0, -4, -3)};
    for (int t2 = 0; t2 < 4; ++t2)
        for (int t3 = -1; t3 <= 1; ++t3)
            expected.insert(DotOf(surflix, 0, float(t2), float(t3)));

    // A reader that stops early closes the pipe, and the writer's next write fails.
    const StreamBlocks blocks;
    std::int64_t written = 0;
    FifoWriter writer(fifo, [&](int descriptor) {
        for (std::int64_t index = 0; index < streamBlocks; ++index) {
            const std::string& block = blocks[index];
            const std::size_t put = FifoWriter::Put(descriptor, block);
            written += std::int64_t(put);
            if (put < block.size())
                return;
        }
    });

    // The readout's record of what was drawn where grows with any file to its bound, two
    // entries a pixel of the picture; filled to it first, so that what is measured is what
    // the stream costs.
    for (int i = 0; i < 2 * 105 * 105; ++i)
        SurflixAccess(surflix).Fpicks.Add({pkPoint, i % 105, i / 105 % 105, {0, 0, 0}});
    PeakMemoryGrowth peak;
    const bool measured = peak.Start();
    const int result = surflix.slx_drawfrompoints(fifo.c_str());
    const std::int64_t growth = peak.KiB();
    EXPECT_TRUE(writer.Finish()) << "the control waited on the pipe after reading it";

    ASSERT_EQ(result, 0);
    EXPECT_EQ(written, streamBlocks * mebibyte) << "the reading stopped before the end";
    EXPECT_EQ(DrawnPixels(), expected);
    if (!measured)
        GTEST_SKIP() << "the kernel does not let the peak of resident memory start over (/proc/self/clear_refs)";
    RecordProperty("PeakGrowthKiB", std::to_string(growth));
    EXPECT_LT(growth, 1024) << "kilobytes of growth while one gigabyte streamed";
}
