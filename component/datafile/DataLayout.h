#pragma once
// Gathers the rows of a data file into blocks. Rows of x, depth and height come in scans (a
// blank line between) and blocks (two blank lines between): scans of one length make the rows
// of a grid, and so do rows that, without blank lines, fall into such scans by themselves;
// anything else is a set of points. Rows of a matrix are rows of heights.
#include "DataBlocks.h"

#include <cstdint>
#include <span>
#include <vector>

class DataLayout {
public:
    // At most `maxValues` coordinates kept, three to a point or node.
    explicit DataLayout(std::uint64_t maxValues) : maxValues_(maxValues) {}

    // False when the point would pass the limit.
    bool AddPoint(float x, float depth, float height);
    // A row of a matrix; false when it would pass the limit. A row of another length than
    // the block's first is refused with false too, and `wrongLength` set.
    bool AddMatrixRow(std::span<const float> heights, bool& wrongLength);
    // A blank line: the end of a scan.
    void EndScan();
    // Two blank lines: the end of a block.
    void EndBlock();
    // The blocks, the last one completed.
    std::vector<DataBlock> Finish();

    // The most points or nodes the limit allows.
    std::uint64_t MaxNodes() const { return maxValues_ / 3; }

private:
    bool roomForNodes(std::uint64_t count) const { return kept_ + count <= MaxNodes(); }
    void completeBlock();

    std::uint64_t maxValues_;
    std::uint64_t kept_ = 0; // points and nodes in all blocks
    std::vector<DataBlock> blocks_;
    // The block being read: its points and the lengths of its scans, or its matrix rows.
    DataBlock current_;
    std::vector<std::uint64_t> scans_;
    bool scanOpen_ = false;
    int matrixColumns_ = 0;
};
