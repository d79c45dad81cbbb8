// A point file of one gigabyte is plotted in constant memory. The data comes through a named
// pipe from a writer thread, so that nothing of that size touches the disk; a pipe can be read
// once only, hence no automatic sizing.
#include "PointDots.h"
#include "SurflixFixture.h"

#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Kilobytes of the process's memory: "VmRSS" now, "VmHWM" the peak.
std::int64_t StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}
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
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const StreamBlocks blocks;
    std::int64_t written = 0;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::int64_t index = 0; index < streamBlocks; ++index) {
            const std::string& block = blocks[index];
            for (std::size_t at = 0; at < block.size();) {
                const ssize_t n = ::write(fd, block.data() + at, block.size() - at);
                if (n <= 0) {
                    ::close(fd);
                    return;
                }
                at += std::size_t(n);
                written += n;
            }
        }
        ::close(fd);
    });

    // The readout's record of what was drawn where grows with any file to its bound, two
    // entries a pixel of the picture; filled to it first, so that what is measured is what
    // the stream costs.
    for (int i = 0; i < 2 * 105 * 105; ++i)
        surflix.Fpicks.Add({pkPoint, i % 105, i / 105 % 105, {0, 0, 0}});
    const std::int64_t residentBefore = StatusKilobytes("VmRSS");
    // Starts the peak over from the present size, where the kernel allows it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const int result = surflix.slx_drawfrompoints(fifo.c_str());
    const std::int64_t peak = StatusKilobytes("VmHWM");
    // Lets the writer go, should the control not have opened the pipe.
    ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    writer.join();
    std::signal(SIGPIPE, previousPipeHandler);

    ASSERT_EQ(result, 0);
    EXPECT_EQ(written, streamBlocks * mebibyte) << "the reading stopped before the end";
    EXPECT_EQ(DrawnPixels(), expected);
    RecordProperty("PeakGrowthKiB", std::to_string(peak - residentBefore));
    EXPECT_LT(peak - residentBefore, 1024) << "kilobytes of growth while one gigabyte streamed";
}
