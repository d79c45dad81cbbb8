#pragma once
// What a data file holds once read: blocks, each a grid of nodes or a set of points, in the
// data's own units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::datafile {
struct DataBlock {
    // A grid of rows × columns nodes, row-major: each row a line of constant depth along which
    // x grows, the rows in order of growing depth. A node without a height (NaN) is a hole.
    // Points have no rows or columns; each has all three coordinates.
    int columns = 0, rows = 0;
    std::vector<float> x, depth, height;

    bool IsGrid() const { return rows > 0; }
    std::size_t Size() const { return height.size(); }
};

// The least and greatest x, depth and height of the blocks, holes left out.
struct DataExtent {
    float xmin, xmax, depthmin, depthmax, heightmin, heightmax;
};
} // namespace surflix::datafile
using surflix::datafile::DataBlock;
using surflix::datafile::DataExtent;

// Nothing when no block has a node with a height.
bool ExtentOf(const std::vector<DataBlock>& blocks, DataExtent& extent);

// The rows of a file that could not be read.
struct SkippedRows {
    std::uint64_t count = 0;
    std::uint64_t firstLine = 0;
    std::string firstReason;
};

namespace surflix::datafile {
struct DataFile {
    std::vector<DataBlock> blocks;
    SkippedRows skipped;
    // Why nothing can be drawn, completing "The data file NAME ..."; empty when it can.
    std::string error;
};
} // namespace surflix::datafile
using surflix::datafile::DataFile;
