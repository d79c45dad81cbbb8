#include "DataLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
constexpr std::uint64_t maxGridSide = std::numeric_limits<int>::max();

bool allFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The block's nodes taken in a new order: node i of the result is node order(i) of the block.
template <class Order>
void reorder(DataBlock& block, Order order)
{
    const std::size_t size = block.Size();
    for (std::vector<float>* values : {&block.x, &block.depth, &block.height}) {
        std::vector<float> taken(size);
        for (std::size_t i = 0; i < size; ++i)
            taken[i] = (*values)[order(i)];
        *values = std::move(taken);
    }
}

// Whether x never falls along a row nor depth down a column: the order in which the passes
// walk the nodes front to back is then the grid's own.
bool inOrder(const DataBlock& block, std::uint64_t rows, std::uint64_t columns)
{
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < columns; ++c) {
            const std::uint64_t i = r * columns + c;
            if ((c > 0 && block.x[i] < block.x[i - 1]) || (r > 0 && block.depth[i] < block.depth[i - columns]))
                return false;
        }
    return true;
}

// Turns scans of `length` nodes into a grid whose rows run along x and follow each other in
// depth, as the mesh passes walk them; false, leaving the nodes in some order, when they do not
// lie in such rows.
bool makeGrid(DataBlock& block, std::uint64_t scans, std::uint64_t length)
{
    const auto at = [&](std::uint64_t scan, std::uint64_t node) { return scan * length + node; };
    const float alongX = std::fabs(block.x[at(0, length - 1)] - block.x[at(0, 0)]);
    const float alongDepth = std::fabs(block.depth[at(0, length - 1)] - block.depth[at(0, 0)]);
    std::uint64_t rows = scans, columns = length;
    if (alongDepth > alongX) {
        // Each scan is a line of constant x: the scans become the columns.
        reorder(block, [&](std::size_t i) { return at(i % scans, i / scans); });
        std::swap(rows, columns);
    }
    const auto node = [&](std::uint64_t row, std::uint64_t column) { return row * columns + column; };
    if (block.x[node(0, columns - 1)] < block.x[node(0, 0)])
        reorder(block, [&](std::size_t i) { return node(i / columns, columns - 1 - i % columns); });
    if (block.depth[node(rows - 1, 0)] < block.depth[node(0, 0)])
        reorder(block, [&](std::size_t i) { return node(rows - 1 - i / columns, i % columns); });
    if (!inOrder(block, rows, columns))
        return false;
    block.columns = static_cast<int>(columns);
    block.rows = static_cast<int>(rows);
    return true;
}

// Whether coordinate `a` stays the same through runs of `length` points while `b` repeats the
// first run's values in every run.
bool fallsIntoScans(const std::vector<float>& a, const std::vector<float>& b, std::uint64_t length)
{
    for (std::uint64_t i = 0; i < a.size(); ++i)
        if (a[i] != a[i - i % length] || b[i] != b[i % length])
            return false;
    return true;
}

// The length of the scans that rows without blank lines fall into, or 0.
std::uint64_t scanLengthOf(const DataBlock& block)
{
    const std::uint64_t size = block.Size();
    for (const auto* run : {&block.x, &block.depth}) {
        const auto* other = run == &block.x ? &block.depth : &block.x;
        std::uint64_t length = 1;
        while (length < size && (*run)[length] == (*run)[0])
            ++length;
        if (length >= 2 && size / length >= 2 && size % length == 0 && fallsIntoScans(*run, *other, length))
            return length;
    }
    return 0;
}

// Drops the points that lack a coordinate: they leave holes.
void dropIncomplete(DataBlock& block)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < block.Size(); ++i)
        if (!std::isnan(block.x[i]) && !std::isnan(block.depth[i]) && !std::isnan(block.height[i])) {
            block.x[kept] = block.x[i];
            block.depth[kept] = block.depth[i];
            block.height[kept] = block.height[i];
            ++kept;
        }
    for (std::vector<float>* values : {&block.x, &block.depth, &block.height})
        values->resize(kept);
}

bool strictlyMonotonic(const float* first, std::size_t count, std::size_t stride)
{
    if (count < 2)
        return false;
    const bool up = first[stride] > first[0];
    for (std::size_t i = 1; i < count; ++i) {
        const float step = first[i * stride] - first[(i - 1) * stride];
        if (!(up ? step > 0 : step < 0))
            return false;
    }
    return true;
}

// A matrix of heights whose first row is its column count and the columns' x, and whose
// first column is the rows' depth.
bool isNonuniform(const std::vector<float>& values, std::uint64_t rows, std::uint64_t columns)
{
    return rows >= 3 && columns >= 3 && values[0] == static_cast<float>(columns - 1)
           && strictlyMonotonic(&values[1], columns - 1, 1) && strictlyMonotonic(&values[columns], rows - 1, columns);
}

// A matrix's heights with their x and depth: evenly spaced by index, or from its first row and
// column.
void placeMatrix(DataBlock& block, std::uint64_t columns)
{
    std::uint64_t rows = block.Size() / columns;
    const std::vector<float> values = std::move(block.height);
    const bool nonuniform = isNonuniform(values, rows, columns);
    const std::uint64_t first = nonuniform ? 1 : 0;
    const std::uint64_t heightColumns = columns - first;
    rows -= first;
    block.x.clear();
    block.depth.clear();
    block.height.clear();
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < heightColumns; ++c) {
            block.x.push_back(nonuniform ? values[1 + c] : static_cast<float>(c));
            block.depth.push_back(nonuniform ? values[(r + 1) * columns] : static_cast<float>(r));
            block.height.push_back(values[(r + first) * columns + c + first]);
        }
    if (rows < 2 || heightColumns < 2 || !makeGrid(block, rows, heightColumns))
        dropIncomplete(block);
}
} // namespace

bool DataLayout::AddPoint(float x, float depth, float height)
{
    if (!roomForNodes(1))
        return false;
    if (!scanOpen_) {
        scans_.push_back(0);
        scanOpen_ = true;
    }
    current_.x.push_back(x);
    current_.depth.push_back(depth);
    current_.height.push_back(height);
    ++scans_.back();
    ++kept_;
    return true;
}

bool DataLayout::AddMatrixRow(std::span<const float> heights, bool& wrongLength)
{
    wrongLength = matrixColumns_ != 0 && heights.size() != static_cast<std::size_t>(matrixColumns_);
    if (wrongLength || heights.size() > maxGridSide || !roomForNodes(heights.size()))
        return false;
    matrixColumns_ = static_cast<int>(heights.size());
    current_.height.insert(current_.height.end(), heights.begin(), heights.end());
    kept_ += heights.size();
    return true;
}

void DataLayout::EndScan()
{
    scanOpen_ = false;
}

void DataLayout::EndBlock()
{
    completeBlock();
}

void DataLayout::completeBlock()
{
    scanOpen_ = false;
    DataBlock block = std::move(current_);
    current_ = {};
    std::vector<std::uint64_t> scans = std::move(scans_);
    scans_.clear();
    const int matrixColumns = std::exchange(matrixColumns_, 0);
    if (block.Size() == 0)
        return;
    if (matrixColumns > 0) {
        placeMatrix(block, static_cast<std::uint64_t>(matrixColumns));
    } else {
        const bool placed = allFinite(block.x) && allFinite(block.depth);
        const bool evenScans = scans.size() >= 2 && scans.front() >= 2
                               && std::all_of(scans.begin(), scans.end(), [&](std::uint64_t n) { return n == scans.front(); });
        const std::uint64_t length = !placed ? 0 : evenScans ? scans.front() : scans.size() == 1 ? scanLengthOf(block) : 0;
        const bool grid = length >= 2 && length <= maxGridSide && block.Size() / length <= maxGridSide
                          && makeGrid(block, block.Size() / length, length);
        if (!grid)
            dropIncomplete(block);
    }
    if (block.Size() > 0)
        blocks_.push_back(std::move(block));
}

std::vector<DataBlock> DataLayout::Finish()
{
    completeBlock();
    return std::move(blocks_);
}
