// Arbitrary bytes as a data file, read by the data-file reader with options the first byte
// chooses. What it gives must hold together (grids whole and in order, points complete, an
// error exactly when there is nothing to draw), and a comment added to every row must change
// nothing: rows then end at a "#", which takes them off the quick reading of short decimals
// onto the general one.
#include "DataFileReader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "data file reader: %s\n", what);
        std::abort();
    }
}

class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("data", 0)), path_("/proc/self/fd/" + std::to_string(fd_))
    {
        if (fd_ < 0)
            std::abort();
    }

    const char* Hold(std::string_view content)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size()))
            std::abort();
        return path_.c_str();
    }

private:
    int fd_;
    std::string path_;
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return false;
    return true;
}

bool same(const DataFile& a, const DataFile& b)
{
    if (a.error != b.error || a.skipped.count != b.skipped.count || a.skipped.firstLine != b.skipped.firstLine
        || a.skipped.firstReason != b.skipped.firstReason || a.blocks.size() != b.blocks.size())
        return false;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const DataBlock &p = a.blocks[i], &q = b.blocks[i];
        if (p.columns != q.columns || p.rows != q.rows || !sameBits(p.x, q.x) || !sameBits(p.depth, q.depth)
            || !sameBits(p.height, q.height))
            return false;
    }
    return true;
}

void checkConsistent(const DataFile& data)
{
    DataExtent extent;
    require(data.error.empty() == ExtentOf(data.blocks, extent), "an error exactly when nothing can be drawn");
    require((data.skipped.count == 0) == (data.skipped.firstLine == 0), "the first skipped row's line");
    for (const DataBlock& block : data.blocks) {
        require(block.x.size() == block.Size() && block.depth.size() == block.Size(), "three coordinates a node");
        require(block.Size() > 0, "no empty block");
        for (std::size_t i = 0; i < block.Size(); ++i) {
            require(std::isfinite(block.x[i]) && std::isfinite(block.depth[i]), "places are finite");
            require(!std::isinf(block.height[i]), "heights are finite or holes");
            require(block.IsGrid() || !std::isnan(block.height[i]), "points are complete");
        }
        if (!block.IsGrid())
            continue;
        require(block.columns >= 2 && block.rows >= 2, "a grid has two rows and columns");
        require(static_cast<std::size_t>(block.columns) * block.rows == block.Size(), "a grid is whole");
        for (std::size_t i = 0; i < block.Size(); ++i) {
            const std::size_t columns = block.columns;
            require(i % columns == 0 || block.x[i - 1] <= block.x[i], "x never falls along a row");
            require(i < columns || block.depth[i - columns] <= block.depth[i], "depth never falls down a column");
        }
    }
}

// Every row with something before its comment gets a comment of its own at its end.
std::string withComments(std::string_view content)
{
    std::string result;
    for (std::size_t start = 0; start <= content.size();) {
        std::size_t end = content.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = content.size();
        std::string_view line = content.substr(start, end - start);
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.remove_suffix(1);
        const std::string_view row = line.substr(0, line.find('#'));
        result += line;
        if (row.find_first_not_of(" \t\v\f") != std::string_view::npos)
            result += " #c";
        if (crlf)
            result += '\r';
        if (!lastLine)
            result += '\n';
        start = end + 1;
    }
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static MemoryFile file;
    static const char* const columns[] = {"", "3:1:2", "2:2:2", "x:y:z", "1:2:40"};
    static const char separators[] = {0, ' ', ',', '\t', ';', 0, 0, 0};
    DataFileOptions options;
    options.matrix = data[0] & 1;
    options.separator = separators[(data[0] >> 1) & 7];
    options.columns = columns[(data[0] >> 4) % std::size(columns)];
    const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A small limit, so that refusing data beyond it is reached too.
    const std::uint64_t maxValues = (data[0] & 0x80) ? 60 : defaultMaxDataValues;
    const DataFile plain = ReadDataFile(file.Hold(content), options, maxValues);
    checkConsistent(plain);
    const std::string commented = withComments(content);
    require(same(plain, ReadDataFile(file.Hold(commented), options, maxValues)), "a comment on every row changes nothing");
    return 0;
}
